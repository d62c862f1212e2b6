#pragma once
// The settings every part of the program may read and write: integers and Booleans stored as text
// under the names of base/SettingNames.h. The device core only writes (high scores);
// the key bindings and the windows also read. The store behind it is shell's
// SettingsStore; tests put a map behind it.

#include <cstdint>
#include <span>
#include <string_view>

namespace quibbler {

struct NamedInteger {
    std::string_view name;
    std::int32_t value;
};

class SettingsWriter {
public:
    virtual ~SettingsWriter();
    // Stores the value as decimal text before returning.
    virtual void writeInteger(std::string_view name, std::int32_t value) = 0;
    // Stores every value before returning, in one go where the store can.
    virtual void writeIntegers(std::span<const NamedInteger> values)
    {
        for (const NamedInteger& v : values)
            writeInteger(v.name, v.value);
    }
    // Stores a high score, unless the store holds a greater one already.
    virtual void writeHighScore(std::string_view name, std::int32_t value) { writeInteger(name, value); }
};

class Settings : public SettingsWriter {
public:
    // The stored integer, or the fallback when the value is missing or its text is
    // not an integer.
    virtual std::int32_t readInteger(std::string_view name, std::int32_t fallback) = 0;
    // The stored integer where it lies in lowest..highest, else the fallback.
    std::int32_t readInRange(std::string_view name, std::int32_t fallback, std::int32_t lowest, std::int32_t highest)
    {
        const std::int32_t value = readInteger(name, fallback);
        return value >= lowest && value <= highest ? value : fallback;
    }
    // True when the integer read (fallback 1 for true, 0 for false) is not 0.
    virtual bool readBool(std::string_view name, bool fallback) = 0;
    // Stores "1" or "0" before returning.
    virtual void writeBool(std::string_view name, bool value) = 0;
};

} // namespace quibbler
