#pragma once
// The program's look, shared by every window and the build-time picture tools:
// the navy of the title bands and dialog backgrounds, and the one sans-serif text face.

#include <QColor>
#include <QFont>

namespace look {

inline constexpr QColor kNavy{8, 41, 82};

// "Arial" where it exists; fontconfig's metric twin of it elsewhere.
QFont font(int pixels, bool bold = false, bool underline = false);

}  // namespace look
