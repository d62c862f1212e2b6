// Faults the fuzz targets found in reading a skin, each kept as a case here.

#include "skin/IniFile.h"

#include <gtest/gtest.h>

namespace quibbler {
namespace {

TEST(IniFileFoundByFuzzing, TextThatBeginsWithU_FEFFKeepsIt)
{
    // U+FEFF in the middle of a file is an ordinary character (a zero-width no-break
    // space), not a byte-order mark: a value or a name that begins with it keeps it.
    const QString mark(QChar(0xFEFF));
    const IniFile ini(QByteArray("[Image1]\nFilename=\xEF\xBB\xBF" "face.bmp\n\xEF\xBB\xBFLeft=7\n"));
    EXPECT_EQ(ini.readString(u"Image1", u"Filename", {}), mark + QStringLiteral("face.bmp"));
    EXPECT_EQ(ini.readString(u"Image1", QString(mark + QStringLiteral("Left")), {}), QStringLiteral("7"));
    EXPECT_EQ(ini.readString(u"Image1", u"Left", QStringLiteral("none")), QStringLiteral("none"));
}

} // namespace
} // namespace quibbler
