// Every stored value as the program reads it through the table of stored values: what a
// first run reads, the values at each end of a range, and the ones just past them or
// no number at all, which read as the first run's.

#include "settings/SettingsStore.h"
#include "settings/settings_sandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

namespace quibbler {
namespace {

struct Values {
    bool fullscreen = false;
    bool splash = false;
    std::int32_t soundMode = 0;
    std::int32_t hiScore1 = 0;
    std::int32_t hiScore2 = 0;
    std::int32_t zoom = 0;
    std::array<std::int32_t, 5> keys{};
    friend bool operator==(const Values&, const Values&) = default;
};

void PrintTo(const Values& v, std::ostream* out)
{
    *out << "fullscreen " << v.fullscreen << ", splash " << v.splash << ", sound " << v.soundMode
         << ", high scores " << v.hiScore1 << ' ' << v.hiScore2 << ", zoom " << v.zoom << ", keys";
    for (const auto k : v.keys)
        *out << ' ' << k;
}

Values readAll(Settings& store)
{
    Values v;
    v.fullscreen = store.read(setting::FullscreenMode);
    v.splash = store.read(setting::SplashScreen);
    v.soundMode = store.read(setting::SoundMode);
    v.hiScore1 = store.read(setting::HiScore1);
    v.hiScore2 = store.read(setting::HiScore2);
    v.zoom = store.read(setting::Zoom);
    for (std::size_t n = 1; n <= v.keys.size(); ++n)
        v.keys[n - 1] = store.read(setting::Key[n]);
    return v;
}

// A first run: fullscreen, the splash screen shown, no sound driver chosen yet, no high
// scores, the device's own size, and the keys "1", "2", "3", left and right arrows.
constexpr Values kFirstRun{true, true, -1, 0, 0, 100, {2, 3, 4, 39, 40}};

struct SchemaCase {
    const char* name;
    const char* lines;  // the [General] section; nullptr: no settings file
    Values read;
};

void PrintTo(const SchemaCase& c, std::ostream* out) { *out << c.name; }

class SchemaRead : public ::testing::TestWithParam<SchemaCase> {
protected:
    test::SettingsSandbox sandbox;
};

TEST_P(SchemaRead, GivesTheStoredValueWithinItsRangeElseTheFirstRunsValue)
{
    const SchemaCase& c = GetParam();
    if (c.lines != nullptr)
        sandbox.writeByHand(QByteArray("[General]\n") + c.lines);
    SettingsStore store;
    EXPECT_EQ(readAll(store), c.read);
    EXPECT_EQ(store.status(), SettingsStatus::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SchemaRead,
    ::testing::Values(
        SchemaCase{"NoFile", nullptr, kFirstRun},
        SchemaCase{"EmptySection", "", kFirstRun},
        SchemaCase{"LowestEnds",
                   "FullscreenMode=0\nSplashScreen=0\nSoundMode=-1\nHiScore1=0\nHiScore2=0\nZoom=100\n"
                   "Key1=1\nKey2=1\nKey3=1\nKey4=1\nKey5=1\n",
                   {false, false, -1, 0, 0, 100, {1, 1, 1, 1, 1}}},
        SchemaCase{"HighestEnds",
                   "FullscreenMode=1\nSplashScreen=1\nSoundMode=2\nHiScore1=9999\nHiScore2=9999\nZoom=400\n"
                   "Key1=44\nKey2=44\nKey3=44\nKey4=44\nKey5=44\n",
                   {true, true, 2, 9999, 9999, 400, {44, 44, 44, 44, 44}}},
        SchemaCase{"InsideTheRanges",
                   "FullscreenMode=false\nSplashScreen=7\nSoundMode=0\nHiScore1=120\nHiScore2=4321\nZoom=125\n"
                   "Key1=11\nKey2=12\nKey3=37\nKey4=38\nKey5=43\n",
                   {false, true, 0, 120, 4321, 125, {11, 12, 37, 38, 43}}},
        SchemaCase{"JustBelow",
                   "SoundMode=-2\nHiScore1=-1\nHiScore2=-1\nZoom=99\nKey1=0\nKey2=0\nKey3=0\nKey4=0\nKey5=0\n",
                   kFirstRun},
        SchemaCase{"JustAbove",
                   "SoundMode=3\nHiScore1=10000\nHiScore2=10000\nZoom=401\nKey1=45\nKey2=45\nKey3=45\nKey4=45\n"
                   "Key5=45\n",
                   kFirstRun},
        SchemaCase{"FarOutside",
                   "SoundMode=2147483647\nHiScore1=-2147483648\nHiScore2=2147483647\nZoom=-100\n"
                   "Key1=-2147483648\nKey2=2147483647\nKey3=-44\nKey4=440\nKey5=-1\n",
                   kFirstRun},
        SchemaCase{"NoNumbers",
                   "FullscreenMode=yes\nSplashScreen=off\nSoundMode=none\nHiScore1=lots\nHiScore2=\nZoom=big\n"
                   "Key1=A\nKey2=\nKey3=three\nKey4=left\nKey5=right\n",
                   kFirstRun}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quibbler
