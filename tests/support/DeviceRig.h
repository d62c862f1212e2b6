#pragma once
// A whole device in virtual time: panel, timers, a settable clock, a scripted coin,
// and recorders for the effects played and the settings written, with the high scores
// kept in those settings as the program keeps them in its store. Every number
// glyph gets a picture of its own, so a test can read which digit a cell shows.

#include "device/Device.h"
#include "device/VirtualTimers.h"
#include "settings/StoredHighScores.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace quibbler::test {

struct FakeClock final : Clock {
    LocalTime time{10, 30, 6, 15};
    LocalTime now() const override { return time; }
};

// Plays back queued draws, then a fixed value; or a seeded generator when asked.
struct ScriptedRandom final : RandomBit {
    std::deque<int> queued;
    int fallback = 0;
    bool seeded = false;
    std::uint64_t state = 0;
    int next() override;
    void seed(std::uint64_t s)
    {
        seeded = true;
        state = s;
    }
};

struct PlayedSound {
    std::uint64_t at;
    SoundSample sample;
};

struct RecordingSound final : SoundEffects {
    const VirtualTimers* timers = nullptr;
    std::vector<PlayedSound> played;
    void play(SoundSample sample) override { played.push_back({timers->now(), sample}); }
    int count(SoundSample sample) const;
};

struct RecordingSettings final : Settings {
    std::map<std::string, std::int32_t, std::less<>> values;
    std::vector<std::string> writes;
    void writeInteger(std::string_view name, std::int32_t value) override
    {
        values[std::string(name)] = value;
        writes.emplace_back(name);
    }
    void writeBool(std::string_view name, bool value) override { writeInteger(name, value ? 1 : 0); }
    void remove(std::string_view name) override
    {
        if (const auto it = values.find(name); it != values.end())
            values.erase(it);
        writes.emplace_back(name);
    }
    std::int32_t readInteger(std::string_view name, std::int32_t fallback) override
    {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    bool readBool(std::string_view name, bool fallback) override { return readInteger(name, fallback ? 1 : 0) != 0; }
};

class DeviceRig {
public:
    DeviceRig();

    Panel panel;
    VirtualTimers timers;
    FakeClock clock;
    ScriptedRandom random;
    RecordingSound sound;
    RecordingSettings settings;
    StoredHighScores highScores{settings};
    Device device;

    DeviceState& s() { return device.state(); }
    bool shown(Id id) const { return panel.visible(id); }
    // -1 blank, 0..9 a big digit, 10..19 a small digit; -2 a picture of no glyph.
    int glyphIn(int cell) const;
    // The big digits of cells 1-4 as text, blanks as spaces.
    std::string digits() const;

    // Switches the device on as the start dialog's Play does.
    void switchOn(bool soundEnabled = true);
    void advance(std::uint64_t ms) { timers.advance(ms); }

    void press(void (Device::*down)(), void (Device::*up)())
    {
        (device.*down)();
        (device.*up)();
    }
};

} // namespace quibbler::test
