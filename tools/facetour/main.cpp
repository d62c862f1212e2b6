// quibbler-facetour: renders a skin's device face at the moments a player sees it
// (the all-segments test, the clock faces, a busy game, the reprise, the bonus and
// the game-over face), playing the real device in virtual time. For skin makers:
// every face of the device without playing for it.
//
//   quibbler-facetour <Config.ini> <output folder>

#include "device/Device.h"
#include "device/VirtualTimers.h"
#include "skin/FacePainter.h"
#include "skin/SkinLoader.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <random>

using namespace quibbler;

namespace {

// Drives a device through a fixed script and saves a picture of its face at seven points. Tour
// owns the panel, the look, the virtual timers and the device, while main enters modes, presses
// buttons, writes some state directly and steps the timers until a condition holds. The stages
// depend on their order, since each starts from the state the one before left behind. The fixed
// clock time and the fixed random seed keep the real time and chance out of the pictures.
struct FixedClock final : Clock {
    LocalTime now() const override { return {22, 8, 12, 31}; }
};
// The constant seed gives the same sequence of bits on every run; each call takes the lowest bit
// of the next engine value.
struct Coin final : RandomBit {
    std::mt19937 engine{5};
    int next() override { return static_cast<int>(engine() & 1U); }
};
struct Silence final : SoundEffects {
    void play(SoundSample) override {}
};

class Tour {
public:
    Tour(const QString& config, QString out) : out_(std::move(out))
    {
        // The members are constructed before this body runs, so the skin is loaded into a panel
        // that device_ was already given.
        const SkinLoadOutcome outcome = LoadGameSkin(panel_, look_, false, {config, QSize(1920, 1080)});
        for (const QString& problem : outcome.problems)
            std::fprintf(stderr, "%s\n", qPrintable(problem));
        // Other problems are only printed; a missing config alone stops the tour, by an exception
        // that main catches.
        if (outcome.configMissing)
            throw std::runtime_error("no Config.ini at " + config.toStdString());
    }

    Device& device() { return device_; }
    DeviceState& s() { return device_.state(); }
    VirtualTimers& timers() { return timers_; }

    void save(const char* name)
    {
        QImage face(look_.clientWidth, look_.clientHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&face);
        paintFace(painter, panel_, face.rect(), look_.colour, look_.unlitSegments);
        // The painter is still in scope when the image is saved, so painting is ended explicitly
        // first.
        painter.end();
        const QString path = QDir(out_).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!face.save(path))
            throw std::runtime_error("cannot write " + path.toStdString());
        std::printf("%s\n", qPrintable(path));
    }

    // Steps the device until the condition holds, the player catching every item.
    void playUntil(const std::function<bool()>& done, int limit = 200000)
    {
        // The condition is tested before each step, so one that already holds costs no step; the
        // limit bounds the loop if it is never met.
        for (int i = 0; i < limit && !done(); ++i) {
            // Comes before the step so that the hero is in place when the next timer runs.
            catchWaitingItem();
            timers_.step();
        }
    }

    // Presses and releases with no virtual time passing in between.
    void press(void (Device::*down)(), void (Device::*up)())
    {
        (device_.*down)();
        (device_.*up)();
    }

private:
    void catchWaitingItem()
    {
        // The loops below end only when HeroPos reaches the lane, so no press is tried while the
        // hero cannot be controlled.
        if (!s().HeroControl)
            return;
        // Lanes count from 1, and cell 6 is the one where an item waits to be caught. With HeroPos
        // 1 and an item waiting in lane 3, two right presses are made.
        for (int lane = 1; lane <= 3; ++lane) {
            if (s().ItemField[static_cast<std::size_t>(lane)][6] != 1)
                continue;
            while (s().HeroPos < lane)
                press(&Device::Inp_right_down, &Device::Inp_right_up);
            while (s().HeroPos > lane)
                press(&Device::Inp_left_down, &Device::Inp_left_up);
        }
    }

    QString out_;
    Panel panel_;
    WindowLook look_;
    VirtualTimers timers_;
    FixedClock clock_;
    Coin coin_;
    Silence sound_;
    NoHighScores highScores_;
    // Declared last because its initializer uses the panel and the edge objects above, and members
    // are constructed in declaration order.
    Device device_{panel_, DeviceEdges{timers_, clock_, coin_, sound_, highScores_}};
};

// Counts the cells that hold exactly 1 over the whole field; other values add nothing.
int coming(const DeviceState& s)
{
    int n = 0;
    for (const auto& lane : s.ItemField)
        for (int cell : lane)
            n += cell == 1;
    return n;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quibbler-facetour <Config.ini> <output folder>\n");
        return 2;
    }
    try {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        Tour tour(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        Device& d = tour.device();
        d.enterMode(0);
        tour.save("01-all-segments");
        d.enterMode(1);
        tour.timers().advance(1);
        tour.save("02-time");
        d.enterMode(4);
        tour.timers().advance(1);
        tour.save("03-date");

        // Game B from 500 points: five items at once.
        tour.press(&Device::Inp_game_b_down, &Device::Inp_game_b_up);
        tour.timers().advance(3100);
        tour.s().Score = 500;
        // Waits for four or more items and for control of the hero at the same moment.
        tour.playUntil([&] { return coming(tour.s()) >= 4 && tour.s().HeroControl; });
        tour.save("04-game-busy");

        // A miss: the hero steps out of the waiting item's way, then the reprise dances.
        tour.playUntil([&] {
            // Stops with an item still waiting in the hero's own lane, so that a single sidestep
            // leaves it uncaught.
            for (int lane = 1; lane <= 3; ++lane)
                if (tour.s().ItemField[static_cast<std::size_t>(lane)][6] == 1 && tour.s().HeroPos == lane)
                    return true;
            return false;
        });
        const auto dodge = tour.s().HeroPos == 1 ? &Device::Inp_right_down : &Device::Inp_left_down;
        // Chosen before the press, because the press changes HeroPos: after a step from lane 1 to
        // 2, this test would pick the left release for a right press.
        const auto release = tour.s().HeroPos == 1 ? &Device::Inp_right_up : &Device::Inp_left_up;
        tour.press(dodge, release);
        // Moves exactly to the next due time, which needs a timer to be pending; the next line
        // then goes 716 further.
        tour.timers().advance(*tour.timers().nextDue() - tour.timers().now());
        tour.timers().advance(1 + 140 + 375 + 200);
        tour.save("05-reprise");

        // The bonus at 1000 points.
        tour.playUntil([&] { return tour.s().HeroControl; });
        // Set just short of 1000 so that the mark is crossed by catching items.
        tour.s().Score = 990;
        tour.playUntil([&] { return tour.timers().enabled(TimerId::Bonus) && tour.s().BonusStep >= 5; });
        tour.save("06-bonus");

        // Three misses: the final face.
        tour.playUntil([&] { return tour.s().HeroControl; });
        // Steps the timers directly instead of through playUntil, so no item is caught; the loop
        // ends at mode 10 or when step() returns false.
        while (tour.s().DeviceMode != 10 && tour.timers().step()) {
            // nobody plays now
        }
        tour.save("07-game-over");
    } catch (const std::exception& e) {
        // Failures from loading the skin and from saving both end here; pictures already saved are
        // kept.
        std::fprintf(stderr, "quibbler-facetour: %s\n", e.what());
        return 1;
    }
    return 0;
}
