#include "keys/KeyBindings.h"

#include "base/SettingNames.h"
#include "base/Settings.h"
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

void storeKeyBindings(KeyBindings& bindings, SettingsWriter& store)
{
    std::array<std::string, kBindingCount> names;
    std::array<NamedInteger, kBindingCount> values{};
    for (int n = 1; n <= kBindingCount; ++n) {
        if (keyChoice(bindings[n].choice) == nullptr)
            bindings[n].choice = kDefaultChoices[static_cast<std::size_t>(n)];
        const auto i = static_cast<std::size_t>(n - 1);
        names[i] = keySettingName(n);
        values[i] = {names[i], bindings[n].choice};
        AssignWord(n, bindings[n]);
    }
    store.writeIntegers(values);
}

KeyBindings loadKeyBindings(Settings& store)
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n)
        bindings[n].choice = store.readInteger(keySettingName(n), kDefaultChoices[static_cast<std::size_t>(n)]);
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
