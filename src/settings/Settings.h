#pragma once
// The settings every part of the program may read and write: integers and Booleans stored
// as text under the names of settings/SettingsSchema.h. Callers read and write through the
// table's entries (read, write), which apply each value's default and range; the
// name-based operations below them are what a store implements. The key bindings and
// the windows read and write; the high scores go through settings/HighScores.h. The
// store behind it is SettingsStore; tests put a map behind it.

#include "settings/SettingsSchema.h"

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
    // Stores a high score, unless the store holds a greater one already (one outside the
    // entry's range is none).
    virtual void writeHighScore(const setting::Number& entry, std::int32_t value) { writeInteger(entry.name, value); }
};

class Settings : public SettingsWriter {
public:
    // The stored integer, or the fallback when the value is missing or its text is
    // not an integer.
    virtual std::int32_t readInteger(std::string_view name, std::int32_t fallback) = 0;
    // True when the integer read (fallback 1 for true, 0 for false) is not 0.
    virtual bool readBool(std::string_view name, bool fallback) = 0;
    // Stores "1" or "0" before returning.
    virtual void writeBool(std::string_view name, bool value) = 0;
    // Removes the value before returning, so that it reads as its default.
    virtual void remove(std::string_view name) = 0;

    // The stored value, or the entry's default where none is stored or the stored one
    // is not one the entry may take.
    bool read(const setting::Flag& entry) { return readBool(entry.name, entry.byDefault); }
    std::int32_t read(const setting::Number& entry)
    {
        return entry.orDefault(readInteger(entry.name, entry.byDefault));
    }
    // The stored value, or the one given where the store cannot tell (nothing stored,
    // text that is no Boolean, a store that cannot be read).
    bool read(const setting::Flag& entry, bool unknown) { return readBool(entry.name, unknown); }

    void write(const setting::Flag& entry, bool value) { writeBool(entry.name, value); }
    void write(const setting::Number& entry, std::int32_t value)
    {
        if (entry.absentAtDefault && value == entry.byDefault)
            remove(entry.name);
        else
            writeInteger(entry.name, value);
    }
    // Stores the value a first run has.
    template <typename Entry>
    void writeDefault(const Entry& entry)
    {
        write(entry, entry.byDefault);
    }
};

} // namespace quibbler
