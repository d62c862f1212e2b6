#pragma once
// The hints of the main window's pictured buttons, which tell the user which key
// works which button. They follow the bindings: built at start-up and again when the
// key dialog is accepted.

#include "keys/KeyBindings.h"
#include "panel/Components.h"

#include <QString>

#include <array>

namespace quibbler {

struct ButtonHint {
    Id button = Id::None;
    QString text;
};

using ButtonHints = std::array<ButtonHint, 6>;

// Game A, Game B, Time, Set, Left, Right. A binding whose choice names no key gets an
// empty key description rather than a wrong one.
ButtonHints UpdateButtonHints(const KeyBindings& bindings);

} // namespace quibbler
