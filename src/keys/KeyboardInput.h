#pragma once
// Keyboard events as Windows virtual-key codes, the codes the key bindings and the
// windows' key handlers compare.
//
// Besides the 44 keys a binding can choose, the table knows the keys the windows use
// themselves: Escape 27, Enter 13 (main and keypad), F1-F4 112-115 and F12 123.
// Letters count whatever the Shift and Caps Lock state. The digits 48-57 are the
// main keyboard's; keypad digits are the keypad's own codes 96-105. Shift, Ctrl and
// Alt (AltGr too, as on Windows) are the generic codes 16, 17, 18. The Windows and
// Meta keys are no choice and give 0, as does every key not in the table.

#include <QKeyEvent>

#include <cstdint>

namespace quibbler {

// Where the key's native codes come from. They recover the key itself when the
// character it produced depends on the modifiers: Shift+1 arrives as "!" on X11 and
// Windows, and Shift+Alt as Meta on X11.
enum class NativeKeys : std::uint8_t { None, X11, Windows };

// The kind of native codes the running platform delivers.
NativeKeys nativeKeysOfPlatform();

// The virtual-key code of the key, or 0 for a key no window uses.
std::uint16_t virtualKeyOf(const QKeyEvent& event, NativeKeys native);
std::uint16_t virtualKeyOf(const QKeyEvent& event); // with nativeKeysOfPlatform()

} // namespace quibbler
