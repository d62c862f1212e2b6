// Qt key events as Windows virtual-key codes.

#include "keys/KeyChoiceTable.h"
#include "keys/KeyboardInput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace quibbler {
namespace {

// Builds Qt key events from a table and checks the Windows code that virtualKeyOf gives for each.
// A KeyCase row holds the arguments of a QKeyEvent, the kind of native codes that come with it and
// the code wanted; the parameterized test sends every row through as a press and as a release. A
// second test goes the other way: it gathers the codes that plain Qt keys give and looks up each
// entry of KeyChoiceTable among them.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 nativeKey;
    NativeKeys native;
    std::uint16_t code;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(VirtualKeyTest, MapsTheEventToItsCode)
{
    const KeyCase& c = GetParam();
    const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, c.nativeKey, 0);
    EXPECT_EQ(virtualKeyOf(press, c.native), c.code);
    // The release has to give the same code as the press, or a key that went down could not be
    // matched when it comes up.
    const QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers, c.scanCode, c.nativeKey, 0);
    EXPECT_EQ(virtualKeyOf(release, c.native), c.code);
}

constexpr auto X11 = NativeKeys::X11;
constexpr auto Win = NativeKeys::Windows;
constexpr auto None = NativeKeys::None;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// With Shift held, Qt reports the character and not the digit: Shift+1 arrives as Key_Exclam. The
// digit then comes from the native codes, scan code 10 on X11 or virtual key 0x31 on Windows, both
// giving 49; with neither the result is 0. The keypad modifier moves digits to 96 and up, so
// keypad 9 is 96 + 9 = 105, but leaves arrows alone. Key_Meta gives 18 in the X11 row with Shift
// and Alt held, and 0 on its own.
INSTANTIATE_TEST_SUITE_P(
    Keys, VirtualKeyTest,
    ::testing::Values(
        KeyCase{"digit 1", Qt::Key_1, kNone, 10, 0, X11, 49},
        KeyCase{"digit 0", Qt::Key_0, kNone, 0, 0, None, 48},
        KeyCase{"Shift+1 on X11", Qt::Key_Exclam, kShift, 10, 0, X11, 49},
        KeyCase{"Shift+0 on X11", Qt::Key_ParenRight, kShift, 19, 0, X11, 48},
        KeyCase{"Shift+1 on Windows", Qt::Key_Exclam, kShift, 2, 0x31, Win, 49},
        KeyCase{"Shift+1 with no native codes", Qt::Key_Exclam, kShift, 0, 0, None, 0},
        KeyCase{"keypad 1", Qt::Key_1, kPad, 87, 0, X11, 97},
        KeyCase{"keypad 0", Qt::Key_0, kPad, 90, 0x60, Win, 96},
        KeyCase{"keypad 9", Qt::Key_9, kPad, 0, 0, None, 105},
        KeyCase{"letter A", Qt::Key_A, kNone, 38, 0, X11, 65},
        KeyCase{"Shift+Z", Qt::Key_Z, kShift, 52, 0, X11, 90},
        KeyCase{"Shift+Ctrl+Q", Qt::Key_Q, Qt::ShiftModifier | Qt::ControlModifier, 24, 0, X11, 81},
        KeyCase{"up arrow", Qt::Key_Up, kNone, 111, 0, X11, 38},
        KeyCase{"down arrow", Qt::Key_Down, kNone, 0, 0, None, 40},
        KeyCase{"left arrow", Qt::Key_Left, kNone, 0, 0, None, 37},
        KeyCase{"right arrow", Qt::Key_Right, kNone, 0, 0, None, 39},
        KeyCase{"keypad left arrow", Qt::Key_Left, kPad, 83, 0, X11, 37},
        KeyCase{"space bar", Qt::Key_Space, kNone, 65, 0, X11, 32},
        KeyCase{"Shift", Qt::Key_Shift, kShift, 50, 0, X11, 16},
        KeyCase{"Ctrl", Qt::Key_Control, Qt::ControlModifier, 37, 0, X11, 17},
        KeyCase{"Alt", Qt::Key_Alt, Qt::AltModifier, 64, 0, X11, 18},
        KeyCase{"AltGr", Qt::Key_AltGr, kNone, 108, 0, X11, 18},
        KeyCase{"Shift+Alt on X11", Qt::Key_Meta, Qt::ShiftModifier | Qt::AltModifier, 64, 0, X11, 18},
        KeyCase{"Meta", Qt::Key_Meta, kNone, 0, 0, None, 0},
        KeyCase{"Escape", Qt::Key_Escape, kNone, 9, 0, X11, 27},
        KeyCase{"Enter", Qt::Key_Return, kNone, 36, 0, X11, 13},
        KeyCase{"keypad Enter", Qt::Key_Enter, kPad, 104, 0, X11, 13},
        KeyCase{"F1", Qt::Key_F1, kNone, 67, 0, X11, 112},
        KeyCase{"F4", Qt::Key_F4, kNone, 0, 0, None, 115},
        KeyCase{"F5", Qt::Key_F5, kNone, 0, 0, None, 0},
        KeyCase{"F12", Qt::Key_F12, kNone, 96, 0, X11, 123},
        KeyCase{"Tab", Qt::Key_Tab, kNone, 23, 0, X11, 0}));

// Every one of the 44 choices can be pressed: some Qt key gives its code.
TEST(VirtualKeyTest, EveryChoiceHasAKey)
{
    std::set<std::uint16_t> reachable;
    const auto add = [&](int key) {
        // No native codes are passed, so a choice counts as reachable only if the Qt key alone
        // gives its code.
        reachable.insert(virtualKeyOf(QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier), NativeKeys::None));
    };
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key)
        add(key);
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        add(key);
    // 10 digits, 26 letters and these 8 keys make 44, one for each choice. A new choice in the
    // table needs its key added here.
    for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Alt, Qt::Key_Control,
                          Qt::Key_Shift, Qt::Key_Space})
        add(key);
    for (const KeyChoice& choice : KeyChoiceTable)
        EXPECT_TRUE(reachable.count(choice.code)) << choice.listText;
}

} // namespace
} // namespace quibbler
