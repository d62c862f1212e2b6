#pragma once
// The five device functions that keys can work, and the key bound to each.
// Bindings count from 1, in the order a key press is matched: Game A, Game B, Time,
// Left, Right. Binding n is stored in the settings value setting::Key[n].

#include "device/DeviceButton.h"
#include "settings/SettingsSchema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quibbler {

class Settings;
class SettingsWriter;

struct KeyBinding {
    std::int32_t choice = 0;  // row of KeyChoiceTable, 1..44
    std::uint16_t code = 0;   // its virtual-key code; 0 until derived
};

inline constexpr int kBindingCount = 5;

// The button binding n works: [n - 1].
inline constexpr std::array<DeviceButton, kBindingCount> kBindingButtons{
    DeviceButton::GameA, DeviceButton::GameB, DeviceButton::Time, DeviceButton::Left, DeviceButton::Right};

static_assert(setting::Key.size() == kBindingCount + 1);

// Choice numbers of a first run, [1]..[5]: the keys "1", "2", "3" and the left and right arrows.
inline constexpr std::array<std::int32_t, kBindingCount + 1> kDefaultChoices{
    0, setting::Key[1].byDefault, setting::Key[2].byDefault, setting::Key[3].byDefault, setting::Key[4].byDefault,
    setting::Key[5].byDefault};

struct KeyBindings {
    std::array<KeyBinding, kBindingCount + 1> binding{}; // [1]..[5]; [0] is not used

    KeyBinding& operator[](int n) { return binding[static_cast<std::size_t>(n)]; }
    const KeyBinding& operator[](int n) const { return binding[static_cast<std::size_t>(n)]; }
};

// The stored name of binding n, 1..5.
std::string keySettingName(int n);

// Sets binding n's code from its choice; a choice that names no key leaves the code
// as it was.
void AssignWord(int n, KeyBinding& binding);

// Start-up: reads the five bindings' values, then writes each back and derives its code, so all
// five values exist in the store after every start. A stored choice that names no key
// is replaced by that function's default first, which repairs the store and keeps
// every binding working. The same key stored for two functions stays so.
KeyBindings loadKeyBindings(Settings& store);

// The reading half of loadKeyBindings: the bindings it returns, with nothing written;
// storeKeyBindings then completes the start-up.
KeyBindings readKeyBindings(Settings& store);

// Writes the five bindings' choices to their settings values, in one write, and
// derives their codes; a choice that names no key takes its binding's default first.
void storeKeyBindings(KeyBindings& bindings, SettingsWriter& store);

// The button a key code works: the first binding in binding order whose code
// matches; none for a code no binding has.
std::optional<DeviceButton> buttonFor(std::uint16_t code, const KeyBindings& bindings);

} // namespace quibbler
