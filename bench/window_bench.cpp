// The real main window, started as the program starts it (main window, about
// window, key settings, manual viewer, start dialog confirming itself from the
// stored settings) and driven in-process; prints the figures the window benchmark
// reads. Everything the program does runs unchanged: its device timers on the
// real-time pump's one alarm, its skin, its painting, its sound on whatever SDL_AUDIODRIVER names.
//
//   bench_window --scenario time|game [--seconds S] [--app-dir DIR]
//
// time: Time is pressed on the all-segments test, and the process's CPU is measured
//       over S seconds of the time face, from one second after the press.
// game: Game A is started and played by a perfect player for S seconds from its
//       first tick; every tick of Timer_Game is timed against the interval in force.
//
// Ticks are watched from the application's event dispatch: an event to the pump's
// alarm (its timer file's activation, or its Qt timer's event), delivered while
// Timer_Game is enabled, that moves the game on (the served lane advances, or a miss
// is counted) is a game tick. The player acts after every device timer event, as a
// quick human would: it steps the hero under any item that has reached the last step.

#include "BenchSupport.h"

#include "windows/KeySettingsDialog.h"
#include "shell/MainWindow.h"
#include "shell/Simulator.h"
#include "windows/StartDialog.h"
#include "windows/AboutWindow.h"
#include "windows/ManualWindow.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

using namespace quibbler;
using namespace quibbler::bench;

namespace {

struct Dispatch {
    Steady::time_point at;
    bool gameTickCandidate = false;
    unsigned interval = 0;
    int activeLane = 0;
    int missCount = 0;
};

// Sees every event the application dispatches, before and after its handler.
class Watch {
public:
    virtual ~Watch() = default;
    virtual Dispatch before(QObject* receiver, QEvent* event) = 0;
    virtual void after(QObject* receiver, QEvent* event, const Dispatch& d) = 0;
};

class BenchApplication final : public QApplication {
public:
    using QApplication::QApplication;
    void setWatch(Watch* watch) { watch_ = watch; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!watch_)
            return QApplication::notify(receiver, event);
        const Dispatch d = watch_->before(receiver, event);
        const bool result = QApplication::notify(receiver, event);
        watch_->after(receiver, event, d);
        return result;
    }

private:
    Watch* watch_ = nullptr;
};

enum class Scenario { Time, Game };

class WindowBench final : public Watch {
public:
    WindowBench(Simulator& sim, MainWindow& form, Scenario scenario, double seconds, Steady::time_point entry)
        : sim_(sim), form_(form), scenario_(scenario), seconds_(seconds), entry_(entry)
    {
    }

    Dispatch before(QObject* receiver, QEvent* event) override
    {
        Dispatch d{Steady::now()};
        if (!measuring_ && !awaitingFirstTick_)
            return d;
        const DeviceState& s = sim_.state();
        const TimerBank& bank = sim_.timers();
        if (isDeviceTimerEvent(receiver, event) && bank.enabled(TimerId::Game) &&
            (s.DeviceMode == 8 || s.DeviceMode == 9)) {
            d.gameTickCandidate = true;
            d.interval = bank.interval(TimerId::Game);
            d.activeLane = s.ActiveLane;
            d.missCount = s.MissCount;
        }
        return d;
    }

    void after(QObject* receiver, QEvent* event, const Dispatch& d) override
    {
        if (receiver == &form_ && event->type() == QEvent::Paint && firstPaintMs_ < 0) {
            firstPaintMs_ = millisBetween(entry_, Steady::now());
            firstPaintClock_ = monotonicSeconds(Steady::now());
            QTimer::singleShot(300, &form_, [this] { startScenario(); });
        }
        if (measuring_)
            ++events_;
        if (d.gameTickCandidate)
            recordIfGameTick(d);
        const TimerBank& bank = sim_.timers();
        if (!bank.enabled(TimerId::Game) || bank.interval(TimerId::Game) != intervalAfterTick_)
            countBroken_ = true;
        if (scenario_ == Scenario::Game && isDeviceTimerEvent(receiver, event))
            play();
    }

    void report() const
    {
        const DeviceState& s = sim_.state();
        bench::report("main_to_first_paint_ms", firstPaintMs_);
        bench::report("first_paint_clock_s", firstPaintClock_);
        bench::report("cpu_percent", cpu_.percent());
        bench::report("cpu_wall_s", cpu_.wallSeconds());
        bench::report("events_per_s", static_cast<double>(events_) / cpu_.wallSeconds());
        bench::report("device_mode", s.DeviceMode);
        if (scenario_ == Scenario::Game) {
            reportTicks("tick", ticks_);
            bench::report("tick_handler_p50_us", percentile(handlerUs_, 50));
            bench::report("tick_handler_max_us", percentile(handlerUs_, 100));
            bench::report("unconfirmed_candidates", static_cast<double>(unconfirmed_));
            bench::report("score", s.Score);
            bench::report("misses", s.MissCount);
            bench::report("final_interval_ms", sim_.timers().interval(TimerId::Game));
        }
    }

private:
    bool isDeviceTimerEvent(const QObject* receiver, const QEvent* event) const
    {
        const bool ring = event->type() == QEvent::Timer || event->type() == QEvent::SockAct;
        return ring && receiver == &sim_.alarm().ringer();
    }

    void startScenario()
    {
        // A device that never reaches its measured phase (not switched on, no game
        // tick) ends the run with a failure instead of hanging it.
        QTimer::singleShot(20000, &form_, [this] {
            if (!measuring_) {
                std::fprintf(stderr, "bench_window: the scenario never began (device mode %d)\n", sim_.state().DeviceMode);
                QCoreApplication::exit(1);
            }
        });
        sim_.press(DeviceButton::Time);  // the all-segments test gives way to the time face
        sim_.release(DeviceButton::Time);
        if (scenario_ == Scenario::Time) {
            QTimer::singleShot(1000, &form_, [this] { beginMeasuring(); });
            return;
        }
        QTimer::singleShot(500, &form_, [this] {
            awaitingFirstTick_ = true;
            sim_.press(DeviceButton::GameA);
            sim_.release(DeviceButton::GameA);
        });
    }

    void beginMeasuring()
    {
        measuring_ = true;
        awaitingFirstTick_ = false;
        cpu_.start();
        QTimer::singleShot(static_cast<int>(seconds_ * 1000), Qt::PreciseTimer, &form_, [] { QCoreApplication::quit(); });
    }

    void recordIfGameTick(const Dispatch& d)
    {
        const DeviceState& s = sim_.state();
        if (s.ActiveLane == d.activeLane && s.MissCount == d.missCount) {
            ++unconfirmed_;
            return;
        }
        if (!measuring_)
            beginMeasuring();
        handlerUs_.push_back(millisBetween(d.at, Steady::now()) * 1000.0);
        ticks_.tick(d.at, d.interval, !countBroken_ && d.interval == intervalAfterTick_);
        const TimerBank& bank = sim_.timers();
        intervalAfterTick_ = bank.interval(TimerId::Game);
        countBroken_ = !bank.enabled(TimerId::Game) || intervalAfterTick_ != d.interval;
    }

    // Steps the hero under an item waiting at the last step before the next tick
    // settles it. Two presses reach any lane; a press that moves nothing stops it.
    void play()
    {
        DeviceState& s = sim_.state();
        if (!s.HeroControl || (s.DeviceMode != 8 && s.DeviceMode != 9))
            return;
        for (int lane = 1; lane <= 3; ++lane) {
            if (s.ItemField[static_cast<std::size_t>(lane)][6] != 1)
                continue;
            for (int press = 0; press < 2 && s.HeroControl && s.HeroPos != lane; ++press) {
                const DeviceButton side = s.HeroPos < lane ? DeviceButton::Right : DeviceButton::Left;
                sim_.press(side);
                sim_.release(side);
            }
        }
    }

    Simulator& sim_;
    MainWindow& form_;
    const Scenario scenario_;
    const double seconds_;
    const Steady::time_point entry_;

    double firstPaintMs_ = -1;
    double firstPaintClock_ = 0;
    bool awaitingFirstTick_ = false;
    bool measuring_ = false;
    CpuMeter cpu_;
    long events_ = 0;

    TickRecorder ticks_;
    unsigned intervalAfterTick_ = 0;
    bool countBroken_ = true;
    std::vector<double> handlerUs_;
    long unconfirmed_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    const Steady::time_point entry = Steady::now();
    const Options options(argc, argv);
    const std::string scenarioName = options.text("scenario", "time");
    if (scenarioName != "time" && scenarioName != "game") {
        std::fprintf(stderr, "bench_window: --scenario is time or game\n");
        return 2;
    }
    const Scenario scenario = scenarioName == "game" ? Scenario::Game : Scenario::Time;
    const double seconds = options.number("seconds", 20);
    const QString appDir = QString::fromStdString(options.text("app-dir", QUIBBLER_BENCH_APP_DIR));

    // Where the time to switch-on goes: each step of the start-up, in its order.
    std::vector<std::pair<const char*, double>> steps;
    Steady::time_point stepStart = entry;
    const auto step = [&](const char* name) {
        const Steady::time_point now = Steady::now();
        steps.emplace_back(name, millisBetween(stepStart, now));
        stepStart = now;
    };

    BenchApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("quibbler-sim"));
    // The program runs in its own folder, with "Config.ini" beside it.
    QDir::setCurrent(appDir);
    step("start_application_ms");

    Simulator simulator;
    MainWindow form1(simulator, QDir(appDir).filePath(QStringLiteral("Config.ini")));
    simulator.loadStoredChoices();
    form1.applyButtonHints(UpdateButtonHints(simulator.bindings()));
    step("start_main_window_ms");
    AboutWindow about;
    step("start_about_ms");
    KeySettingsDialog keys(simulator.bindings(), simulator.store(), &form1,
                   [&form1](const ButtonHints& hints) { form1.applyButtonHints(hints); });
    step("start_keys_ms");
    ManualWindow manual(form1.configPath());
    step("start_manual_ms");
    form1.attachWindows(&about, &keys, &manual);
    StartDialog startDialog(simulator, [&form1](bool ticked) {
        form1.setStartDialogMenuTick(ticked);
        form1.showPlaced();
    });
    step("start_splash_ms");
    form1.setStartDialogTickSource([&startDialog] { return startDialog.splashTicked(); });
    form1.setStartDialogShower([&startDialog] { startDialog.showAgain(); });
    // The start dialog's Play ends by switching the device on (mode 0, whose
    // all-segments test arms Timer_Startup).
    const double deviceOnMs = millisBetween(entry, Steady::now());
    const bool switchedOn = simulator.state().DeviceMode == 0 && simulator.timers().enabled(TimerId::Startup);
    const std::string backEnd = simulator.sound().backEnd();

    WindowBench bench(simulator, form1, scenario, seconds, entry);
    app.setWatch(&bench);
    form1.show();
    form1.activateWindow();
    const int result = QApplication::exec();
    app.setWatch(nullptr);
    if (result != 0)
        return result;

    report("scenario", scenarioName);
    report("switched_on", switchedOn ? 1.0 : 0.0);
    report("sound_back_end", backEnd.empty() ? std::string("none") : backEnd);
    report("main_to_device_on_ms", deviceOnMs);
    for (const auto& [name, ms] : steps)
        report(name, ms);
    bench.report();
    report("vmhwm_kib", static_cast<double>(peakResidentKiB()));
    return switchedOn ? result : 1;
}
