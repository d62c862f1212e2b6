// The floor of the window benchmark: the least a Qt program showing the device here
// costs, one picture in a frameless window and nothing else. The program's own
// figures are read against it.
//
//   bench_floor --picture FILE [--seconds S] [--tick-ms N]
//
// Shows FILE at the top of the screen, centred, as the windowed device is placed.
// With --seconds it ends by itself S seconds after its first paint and prints its
// figures: CPU over those seconds, peak memory, time from main() to the first paint.
// With --tick-ms it also runs one precise timer of N ms that does nothing, the floor
// of how evenly a device timer can tick.

#include "BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <utility>

using namespace quibbler::bench;

namespace {

class Picture final : public QWidget {
public:
    Picture(QImage image, std::function<void()> firstPainted)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), image_(std::move(image)),
          firstPainted_(std::move(firstPainted))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowTitle(QStringLiteral("Floor"));
        setFixedSize(image_.size());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), image_, r);
        painter.end();
        if (firstPainted_)
            std::exchange(firstPainted_, {})();
    }

private:
    QImage image_;
    std::function<void()> firstPainted_;
};

} // namespace

int main(int argc, char* argv[])
{
    const Steady::time_point entry = Steady::now();
    const Options options(argc, argv);
    QApplication app(argc, argv);

    QImage image(QString::fromStdString(options.text("picture", "")));
    if (image.isNull()) {
        std::fprintf(stderr, "bench_floor: --picture names no readable picture\n");
        return 2;
    }
    const double seconds = options.number("seconds", 0);
    const auto tickMs = static_cast<int>(options.number("tick-ms", 0));

    CpuMeter cpu;
    TickRecorder ticks;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { ticks.tick(Steady::now(), static_cast<unsigned>(tickMs), true); });

    double firstPaintMs = 0;
    double firstPaintClock = 0;
    Picture window(std::move(image), [&] {
        firstPaintMs = millisBetween(entry, Steady::now());
        firstPaintClock = monotonicSeconds(Steady::now());
        cpu.start();
        if (tickMs > 0)
            ticker.start(tickMs);
        if (seconds > 0)
            QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, &QCoreApplication::quit);
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move((screen->geometry().width() - window.width()) / 2, 0);
    window.show();
    const int result = QApplication::exec();

    report("main_to_first_paint_ms", firstPaintMs);
    report("first_paint_clock_s", firstPaintClock);
    report("cpu_percent", cpu.percent());
    report("cpu_wall_s", cpu.wallSeconds());
    report("vmhwm_kib", static_cast<double>(peakResidentKiB()));
    if (tickMs > 0)
        reportTicks("tick", ticks);
    return result;
}
