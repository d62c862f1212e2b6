#include "keys/KeyboardInput.h"

#include "keys/VirtualKeys.h"

#include <QGuiApplication>

#include <array>

namespace quibbler {

namespace {

enum class Pad : std::uint8_t { Any, Main, Keypad };

// A run of Qt keys that maps onto a run of virtual-key codes. Only the digits tell
// the keypad from the main keyboard; the keypad's other keys (Enter, the arrows with
// Num Lock off) have the main keyboard's codes, as on Windows.
struct KeyRun {
    int firstKey;
    int lastKey;
    std::uint16_t firstCode;
    Pad pad = Pad::Any;
};

constexpr std::array<KeyRun, 14> kKeyRuns{{
    {Qt::Key_0, Qt::Key_9, vk::kDigit0, Pad::Main},
    {Qt::Key_0, Qt::Key_9, vk::kKeypad0, Pad::Keypad},
    {Qt::Key_A, Qt::Key_Z, vk::kLetterA},
    {Qt::Key_Left, Qt::Key_Down, vk::kLeft}, // left, up, right, down: 37..40 in both
    {Qt::Key_Space, Qt::Key_Space, vk::kSpace},
    {Qt::Key_Shift, Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, Qt::Key_Control, vk::kControl},
    {Qt::Key_Alt, Qt::Key_Alt, vk::kAlt},
    {Qt::Key_AltGr, Qt::Key_AltGr, vk::kAlt},
    {Qt::Key_Escape, Qt::Key_Escape, vk::kEscape},
    {Qt::Key_Return, Qt::Key_Return, vk::kEnter},
    {Qt::Key_Enter, Qt::Key_Enter, vk::kEnter},
    {Qt::Key_F1, Qt::Key_F4, vk::kF1},
    {Qt::Key_F12, Qt::Key_F12, vk::kF12},
}};

// X11 key codes (evdev + 8) of keys whose Qt key depends on the modifiers held.
struct X11Key {
    quint32 scanCode;
    std::uint16_t code;
};

constexpr std::array<X11Key, 12> kX11Keys{{
    {10, 49}, {11, 50}, {12, 51}, {13, 52}, {14, 53}, // main keyboard 1..5
    {15, 54}, {16, 55}, {17, 56}, {18, 57}, {19, 48}, // 6..9, 0
    {64, vk::kAlt}, {108, vk::kAlt},                               // left Alt, right Alt (AltGr)
}};

std::uint16_t fromNativeCodes(const QKeyEvent& event, NativeKeys native)
{
    switch (native) {
    case NativeKeys::X11:
        for (const X11Key& key : kX11Keys) {
            if (key.scanCode == event.nativeScanCode())
                return key.code;
        }
        return 0;
    case NativeKeys::Windows: {
        // Windows says which digit key it was in the event's own virtual-key code.
        const quint32 code = event.nativeVirtualKey();
        return code >= 48 && code <= 57 ? static_cast<std::uint16_t>(code) : 0;
    }
    case NativeKeys::None:
        break;
    }
    return 0;
}

} // namespace

NativeKeys nativeKeysOfPlatform()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return NativeKeys::X11;
    if (platform == QLatin1String("windows"))
        return NativeKeys::Windows;
    return NativeKeys::None;
}

std::uint16_t virtualKeyOf(const QKeyEvent& event, NativeKeys native)
{
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (!keypad) {
        if (const std::uint16_t code = fromNativeCodes(event, native))
            return code;
    }
    const int key = event.key();
    for (const KeyRun& run : kKeyRuns) {
        const bool padMatches = run.pad == Pad::Any || (run.pad == Pad::Keypad) == keypad;
        if (padMatches && key >= run.firstKey && key <= run.lastKey)
            return static_cast<std::uint16_t>(run.firstCode + (key - run.firstKey));
    }
    return 0;
}

std::uint16_t virtualKeyOf(const QKeyEvent& event)
{
    return virtualKeyOf(event, nativeKeysOfPlatform());
}

} // namespace quibbler

