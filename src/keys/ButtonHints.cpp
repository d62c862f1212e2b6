/*
 * Builds the hint texts from a fixed table that pairs each pictured button with a binding number
 * and a tail. The binding's choice, not its key code, selects the row of KeyChoiceTable whose
 * description goes into the sentence.
 */
#include "keys/ButtonHints.h"

#include "keys/KeyChoiceTable.h"

#include <string_view>

namespace quibbler {

namespace {

struct HintRow {
    Id button;
    int binding;           // 0: the button has no key
    std::string_view tail; // said after the key's description
};

constexpr std::array<HintRow, 6> kHintRows{{
    {Id::btn_game_a_top, 1, "to start game A"},
    {Id::btn_game_b_top, 2, "to start game B"},
    {Id::btn_time_top, 3, "to switch mode"},
    {Id::btn_set_top, 0, {}},
    {Id::btn_left_top, 4, {}},
    {Id::btn_right_top, 5, {}},
}};

QString fromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString hintText(const HintRow& row, const KeyBindings& bindings)
{
    if (row.binding == 0)
        return QStringLiteral("button disabled");
    // Choice 2 on Game A gives "click or press '1' to start game A". A choice outside 1..44 yields
    // nullptr, so the row is tested before its description is read.
    const KeyChoice* key = keyChoice(bindings[row.binding].choice);
    QString text = QStringLiteral("click or press ") + (key ? fromView(key->description) : QString());
    if (!row.tail.empty())
        text += QLatin1Char(' ') + fromView(row.tail);
    return text;
}

} // namespace

ButtonHints UpdateButtonHints(const KeyBindings& bindings)
{
    ButtonHints hints;
    for (std::size_t i = 0; i < kHintRows.size(); ++i)
        hints[i] = ButtonHint{kHintRows[i].button, hintText(kHintRows[i], bindings)};
    return hints;
}

} // namespace quibbler
