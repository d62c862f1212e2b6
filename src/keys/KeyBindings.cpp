/*
 * Moves the key bindings between the settings store and memory, and finds the device button for a
 * key code. Codes are not stored: reading and storing both derive them from the choices through
 * KeyChoiceTable, and buttonFor relies on that having happened.
 */
#include "keys/KeyBindings.h"

#include "settings/Settings.h"
#include "keys/KeyChoiceTable.h"

#include <array>
#include <cassert>
#include <string>

namespace quibbler {

namespace {

// Every stored choice the settings table lets through names a key, and so does each default.
constexpr bool tableMatchesChoices()
{
    // Runs at compile time, so changing the number of keys without the settings ranges stops the
    // build.
    for (int n = 1; n <= kBindingCount; ++n) {
        const setting::Number& entry = setting::Key[static_cast<std::size_t>(n)];
        if (entry.lowest != 1 || entry.highest != kKeyChoiceCount || !entry.holds(entry.byDefault))
            return false;
    }
    return true;
}
static_assert(tableMatchesChoices());

// at() throws for a number beyond the table instead of reading past it.
const setting::Number& entryOf(int n) { return setting::Key.at(static_cast<std::size_t>(n)); }

} // namespace

std::string keySettingName(int n) { return std::string(entryOf(n).name); }

void AssignWord([[maybe_unused]] int n, KeyBinding& binding)
{
    assert(n >= 1 && n <= kBindingCount);
    if (const KeyChoice* row = keyChoice(binding.choice))
        binding.code = row->code;
}

namespace {

// A choice that names no key takes its binding's default; then the code follows it.
void settle(int n, KeyBinding& binding)
{
    // The choice is settled first: for a choice of 99, AssignWord alone would leave the old code
    // in place.
    binding.choice = entryOf(n).orDefault(binding.choice);
    AssignWord(n, binding);
}

} // namespace

void storeKeyBindings(KeyBindings& bindings, SettingsWriter& store)
{
    std::array<NamedInteger, kBindingCount> values{};
    for (int n = 1; n <= kBindingCount; ++n) {
        settle(n, bindings[n]);
        // Bindings count from 1 and the array from 0, so binding 5 fills slot 4.
        values[static_cast<std::size_t>(n - 1)] = {entryOf(n).name, bindings[n].choice};
    }
    store.writeIntegers(values);
}

KeyBindings readKeyBindings(Settings& store)
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n) {
        bindings[n].choice = store.read(entryOf(n));
        AssignWord(n, bindings[n]);
    }
    return bindings;
}

KeyBindings loadKeyBindings(Settings& store)
{
    KeyBindings bindings = readKeyBindings(store);
    storeKeyBindings(bindings, store);
    return bindings;
}

std::optional<DeviceButton> buttonFor(std::uint16_t code, const KeyBindings& bindings)
{
    // A binding whose code is not yet derived holds 0 and would otherwise match here.
    if (code == 0)
        return std::nullopt;
    // With the same key on bindings 1 and 4, the loop stops at 1 and the key works Game A only.
    for (int n = 1; n <= kBindingCount; ++n) {
        if (bindings[n].code == code)
            return kBindingButtons[static_cast<std::size_t>(n - 1)];
    }
    return std::nullopt;
}

} // namespace quibbler
