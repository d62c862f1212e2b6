#include "keys/KeyBindings.h"

#include "settings/SettingNames.h"
#include "settings/Settings.h"
#include "keys/KeyChoiceTable.h"

#include <array>
#include <cassert>
#include <string>

namespace quibbler {

std::string keySettingName(int n)
{
    return std::string(setting::kKey.at(static_cast<std::size_t>(n)));
}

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
    if (keyChoice(binding.choice) == nullptr)
        binding.choice = kDefaultChoices[static_cast<std::size_t>(n)];
    AssignWord(n, binding);
}

} // namespace

void storeKeyBindings(KeyBindings& bindings, SettingsWriter& store)
{
    std::array<std::string, kBindingCount> names;
    std::array<NamedInteger, kBindingCount> values{};
    for (int n = 1; n <= kBindingCount; ++n) {
        settle(n, bindings[n]);
        const auto i = static_cast<std::size_t>(n - 1);
        names[i] = keySettingName(n);
        values[i] = {names[i], bindings[n].choice};
    }
    store.writeIntegers(values);
}

KeyBindings readKeyBindings(Settings& store)
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n) {
        bindings[n].choice = store.readInteger(keySettingName(n), kDefaultChoices[static_cast<std::size_t>(n)]);
        settle(n, bindings[n]);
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
    if (code == 0)
        return std::nullopt;
    for (int n = 1; n <= kBindingCount; ++n) {
        if (bindings[n].code == code)
            return kBindingButtons[static_cast<std::size_t>(n - 1)];
    }
    return std::nullopt;
}

} // namespace quibbler
