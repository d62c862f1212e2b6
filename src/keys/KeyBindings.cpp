#include "keys/KeyBindings.h"

#include "base/SettingNames.h"
#include "base/Settings.h"
#include "keys/KeyChoiceTable.h"

#include <cassert>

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

void storeKeyBinding(int n, KeyBinding& binding, SettingsWriter& store)
{
    store.writeInteger(keySettingName(n), binding.choice);
    AssignWord(n, binding);
}

KeyBindings loadKeyBindings(Settings& store)
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n)
        bindings[n].choice = store.readInteger(keySettingName(n), kDefaultChoices[static_cast<std::size_t>(n)]);
    for (int n = 1; n <= kBindingCount; ++n) {
        if (keyChoice(bindings[n].choice) == nullptr)
            bindings[n].choice = kDefaultChoices[static_cast<std::size_t>(n)];
        storeKeyBinding(n, bindings[n], store);
    }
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
