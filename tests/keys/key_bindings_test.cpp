// The bindings' start-up from the settings store, their key codes and the button hints.

#include "keys/ButtonHints.h"
#include "keys/KeyBindings.h"
#include "keys/KeyChoiceTable.h"
#include "settings/SettingsStore.h"
#include "settings/settings_sandbox.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace quibbler {
namespace {

using Five = std::array<int, 5>;

// One start-up: the settings lines found, and the choice and key code that each of the five
// bindings must end with. Choices and codes are different numbers: choice 39 is the left arrow
// with code 37, while code 39 belongs to the right arrow, choice 40.
struct StartCase {
    const char* name;
    const char* stored;  // the [General] lines found at start-up
    Five choices;        // bindings 1..5 after start-up, and in the store
    Five codes;
};

// GoogleTest finds this function by its name and uses it to print the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyStartTest : public ::testing::TestWithParam<StartCase> {
protected:
    // A member of the fixture, so it exists before the test body writes settings or opens a store.
    test::SettingsSandbox sandbox;
};

TEST_P(KeyStartTest, ReadsWritesBackAndDerivesTheCodes)
{
    const StartCase& c = GetParam();
    // Written before the store is opened, so loading meets these lines as it would at a real
    // start.
    sandbox.writeByHand(QByteArray("[General]\n") + c.stored);
    SettingsStore store;

    const KeyBindings bindings = loadKeyBindings(store);

    // Reading through a second store shows that defaults and repaired choices were written back,
    // not only put right in the returned bindings.
    SettingsStore later;
    for (int n = 1; n <= kBindingCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bindings[n].choice, c.choices[n - 1]);
        EXPECT_EQ(bindings[n].code, c.codes[n - 1]);
        // The fallback -99 is no expected choice, so a key missing from the store shows up as a
        // mismatch.
        EXPECT_EQ(later.readInteger(keySettingName(n), -99), c.choices[n - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, KeyStartTest,
    ::testing::Values(
        StartCase{"first run", "", {2, 3, 4, 39, 40}, {49, 50, 51, 37, 39}},
        StartCase{"space bar for Left", "Key4=44\n", {2, 3, 4, 44, 40}, {49, 50, 51, 32, 39}},
        StartCase{"Alt, Ctrl, Shift, up, down", "Key1=41\nKey2=42\nKey3=43\nKey4=37\nKey5=38\n",
                  {41, 42, 43, 37, 38}, {18, 17, 16, 38, 40}},
        StartCase{"letters and digit 0", "Key1=11\nKey2=36\nKey3=1\n", {11, 36, 1, 39, 40}, {65, 90, 48, 37, 39}},
        // A choice that names no key is repaired to that function's default.
        StartCase{"no key", "Key1=0\nKey3=-1\nKey5=45\n", {2, 3, 4, 39, 40}, {49, 50, 51, 37, 39}},
        StartCase{"not a number", "Key2=two\nKey4=\n", {2, 3, 4, 39, 40}, {49, 50, 51, 37, 39}},
        // Only an edited store can hold one key twice; it stays so.
        StartCase{"duplicate", "Key1=11\nKey3=11\n", {11, 3, 11, 39, 40}, {65, 50, 65, 37, 39}}));

TEST(KeyBindingTest, AssignWordLeavesTheCodeForAChoiceThatNamesNoKey)
{
    // 0 and 45 lie just outside the valid choices 1 to 44. The code 50 set beforehand must
    // survive, whereas the valid choice 44 below replaces it with 32.
    for (const int choice : {0, 45, -1}) {
        KeyBinding binding{choice, 50};
        AssignWord(2, binding);
        EXPECT_EQ(binding.code, 50) << choice;
    }
    KeyBinding binding{44, 50};
    AssignWord(2, binding);
    EXPECT_EQ(binding.code, 32);
}

// Sets only the codes, since the lookup under test goes from a key code to a button. Bindings
// count from 1 and the array from 0.
KeyBindings withCodes(const Five& codes)
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n)
        bindings[n].code = static_cast<std::uint16_t>(codes[n - 1]);
    return bindings;
}

TEST(KeyBindingTest, KeyWorksTheFirstBindingWithItsCode)
{
    using B = DeviceButton;
    const std::optional<B> none;
    const KeyBindings defaults = withCodes({49, 50, 51, 37, 39});
    EXPECT_EQ(buttonFor(49, defaults), B::GameA);
    EXPECT_EQ(buttonFor(39, defaults), B::Right);
    EXPECT_EQ(buttonFor(65, defaults), none);

    // Code 65 sits on bindings 1, 3 and 5, and the lowest number wins, so the key works GameA.
    const KeyBindings twice = withCodes({65, 50, 65, 18, 65});
    EXPECT_EQ(buttonFor(65, twice), B::GameA);
    EXPECT_EQ(buttonFor(18, twice), B::Left);

    // A binding whose code was never derived reacts to no key.
    EXPECT_EQ(buttonFor(0, withCodes({0, 50, 51, 37, 39})), none);
}

// Sets only the choices: the hint texts come from the choice, so no code has to be derived first.
KeyBindings withChoices(const Five& choices)
{
    KeyBindings bindings;
    for (int n = 1; n <= kBindingCount; ++n)
        bindings[n].choice = choices[n - 1];
    return bindings;
}

TEST(ButtonHintsTest, NameTheBoundKeys)
{
    const ButtonHints defaults = UpdateButtonHints(withChoices({2, 3, 4, 39, 40}));
    // Six hints for five bindings: the entry at index 3 is the set button, which has no key.
    // Indexes 0 to 2 therefore belong to bindings 1 to 3, but indexes 4 and 5 to bindings 4 and 5.
    const std::array<ButtonHint, 6> expected{{
        {Id::btn_game_a_top, "click or press '1' to start game A"},
        {Id::btn_game_b_top, "click or press '2' to start game B"},
        {Id::btn_time_top, "click or press '3' to switch mode"},
        {Id::btn_set_top, "button disabled"},
        {Id::btn_left_top, "click or press 'left arrow' key"},
        {Id::btn_right_top, "click or press 'right arrow' key"},
    }};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(defaults[i].button, expected[i].button);
        EXPECT_EQ(defaults[i].text, expected[i].text);
    }

    // The wording depends on the key: arrows and shift are followed by the word "key", while the
    // spacebar and single characters are not. Choice 44 is used twice, and both hints name it.
    const ButtonHints other = UpdateButtonHints(withChoices({44, 11, 37, 44, 43}));
    EXPECT_EQ(other[0].text, "click or press 'spacebar' to start game A");
    EXPECT_EQ(other[1].text, "click or press 'A' to start game B");
    EXPECT_EQ(other[2].text, "click or press 'up arrow' key to switch mode");
    EXPECT_EQ(other[4].text, "click or press 'spacebar'");
    EXPECT_EQ(other[5].text, "click or press 'shift' key");

    // A choice naming no key has nothing to describe and reads nothing outside the table.
    EXPECT_EQ(UpdateButtonHints(withChoices({0, 45, 4, 39, 40}))[1].text, "click or press  to start game B");
}

TEST(KeyChoiceTableTest, ListsEveryKeyOnce)
{
    for (std::size_t i = 0; i < KeyChoiceTable.size(); ++i) {
        // Starting at i + 1 compares each pair once and no entry with itself. The messages add 1
        // because choices count from 1 and the table from 0.
        for (std::size_t j = i + 1; j < KeyChoiceTable.size(); ++j) {
            EXPECT_NE(KeyChoiceTable[i].code, KeyChoiceTable[j].code) << i + 1 << " " << j + 1;
            EXPECT_NE(KeyChoiceTable[i].listText, KeyChoiceTable[j].listText) << i + 1 << " " << j + 1;
        }
    }
    // The choices on either side of 1 to 44 give a null pointer, so a caller must check the result
    // before using it.
    EXPECT_EQ(keyChoice(0), nullptr);
    EXPECT_EQ(keyChoice(45), nullptr);
    EXPECT_EQ(keyChoice(1)->listText, "0");
    EXPECT_EQ(keyChoice(44)->listText, "<SPACEBAR>");
}

} // namespace
} // namespace quibbler
