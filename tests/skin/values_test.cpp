// Reading "Config.ini": the INI rules and the meaning of its values, as one table.

#include "skin/IniFile.h"
#include "skin/SkinValues.h"

#include "SkinFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace quibbler {
namespace {

// How the case reads key "k" (unless it names another) of section "S".
enum class Read {
    Text,       // readString, default "dflt"
    Integer,    // readInteger, default -7
    Colour,     // readColour, default "$00332211": "r,g,b" and the problem, if any
    Directory,  // directoryFromText of readString, default "Graphics\Skin\"
    Picture,    // picturePath("/skin/", readString), default "": the path or "none"
    OffsetX,    // gameOffsetX of readString, default "Center"
    OffsetY,    // gameOffsetY of readString, default "Center"
};

// One row of the table: the whole ini text, the way to read it and the result as text. The last
// three fields have defaults, so a row names them only when it needs another screen, client width
// or key.
struct ValueCase {
    const char* name;
    QByteArray file;
    Read read;
    QString expected;
    // Only OffsetX uses the two widths. With these defaults a centred game starts at (1024 - 317)
    // / 2 = 353, the half pixel dropped.
    int screenWidth = 1024;
    int clientWidth = 317;
    // The comment rows set this to ";k", to prove that a commented line is not stored under its
    // literal name either.
    QString key = QStringLiteral("k");
};

// A file whose section "S" has k=value.
QByteArray k(const QByteArray& value) { return "[S]\nk=" + value + "\n"; }

// Turns each kind of reading into one string, so that a single table and a single comparison serve
// them all. Each branch passes a default that shows in the result, which lets a row tell a value
// that was read from one that was missing or refused.
QString readAs(const ValueCase& c)
{
    const IniFile ini(c.file);
    const QString& k = c.key;
    switch (c.read) {
    // The default is not empty, so "k=" (an empty value, giving "") can be told from a missing key
    // (giving "dflt").
    case Read::Text: return ini.readString(u"S", k, QStringLiteral("dflt"));
    // No valid number in the table equals -7, so that result means the text was missing or
    // refused.
    case Read::Integer: return QString::number(ini.readInteger(u"S", k, -7));
    case Read::Colour: {
        // The default's lowest byte is red: $00332211 gives red 0x11 = 17, green 0x22 = 34 and
        // blue 0x33 = 51, the "17,34,51" of the fallback rows.
        const ColourRead r = readColour(ini, u"S", k, QStringLiteral("$00332211"));
        QString text = QStringLiteral("%1,%2,%3").arg(r.colour.red()).arg(r.colour.green()).arg(r.colour.blue());
        // The problem is added only when there is one, so a row expecting bare numbers also checks
        // that nothing was reported. A missing key falls back silently, while an empty or
        // malformed value falls back with a message.
        if (!r.problem.isEmpty())
            text += QStringLiteral(" / ") + r.problem;
        return text;
    }
    // The default passes through the same conversion as a written value, so its backslashes become
    // slashes too. An empty value does not take the default: it gives "/".
    case Read::Directory: return directoryFromText(ini.readString(u"S", k, QStringLiteral("Graphics\\Skin\\")));
    case Read::Picture:
        // An empty optional becomes "none", which covers a missing key, an empty value and the
        // exact lower-case word nil; "NIL" and "Nil" remain file names.
        return picturePath(QStringLiteral("/skin/"), ini.readString(u"S", k, QString())).value_or(QStringLiteral("none"));
    case Read::OffsetX:
        // A value of 0 centres just as "Center" does, and so does text that is no number. Halving
        // rounds towards zero on a screen narrower than the client: (316 - 317) / 2 is 0 and (314
        // - 317) / 2 is -1, where rounding down would give -1 and -2.
        return QString::number(gameOffsetX(ini.readString(u"S", k, QStringLiteral("Center")), c.screenWidth, c.clientWidth));
    // Vertically nothing is centred: "Center" and a missing key both give 0, and other numbers are
    // used as they are.
    case Read::OffsetY: return QString::number(gameOffsetY(ini.readString(u"S", k, QStringLiteral("Center"))));
    }
    // Reached only by a Read value outside the enumeration, since every case above returns.
    return {};
}

// Encodes ASCII text as little-endian UTF-16. Each character becomes its own byte followed by a
// zero byte, so "k" is 6B 00; characters beyond ASCII would come out wrong.
QByteArray utf16le(const char* ascii)
{
    // The byte-order mark FF FE comes first; it tells the reader that the low byte of each pair
    // leads.
    QByteArray bytes("\xFF\xFE");
    for (const char* p = ascii; *p; ++p) {
        bytes.append(*p);
        bytes.append('\0');
    }
    return bytes;
}

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. A row's fields follow the order in ValueCase. To add a rule, add a row here, and a
// branch in readAs if it needs a new kind of reading.
const std::vector<ValueCase>& cases()
{
    static const std::vector<ValueCase> table = {
        // The INI rules.
        {"names ignore letter case", "[s]\nK=v\n", Read::Text, "v"},
        {"blanks around names and values", "  [ S ]  \n \t k \t=  v w \t\n", Read::Text, "v w"},
        {"missing key", "[S]\nother=1\n", Read::Text, "dflt"},
        {"missing section", "[T]\nk=1\n", Read::Text, "dflt"},
        {"empty value is a value", k(""), Read::Text, ""},
        {"comment", "[S]\n;k=1\nk=2\n", Read::Text, "2"},
        {"a comment is no key", "[S]\n;k=1\n", Read::Text, "dflt", 1024, 317, ";k"},
        {"indented comment", "[S]\n   ;k=1\n", Read::Text, "dflt", 1024, 317, ";k"},
        {"semicolon inside a value", k("a;b"), Read::Text, "a;b"},
        {"first occurrence wins", "[S]\nk=1\nK=2\n", Read::Text, "1"},
        {"a section written twice is one", "[S]\na=1\n[T]\nk=9\n[s]\nk=2\n", Read::Text, "2"},
        {"first wins across a repeated section", "[S]\nk=1\n[S]\nk=2\n", Read::Text, "1"},
        {"keys above every section", "k=1\n[S]\n", Read::Text, "dflt"},
        {"value keeps later equals signs", k("a=b"), Read::Text, "a=b"},
        {"line without equals sign", "[S]\nk\nk=v\n", Read::Text, "v"},
        {"CR LF line ends", "[S]\r\nk=v\r\n", Read::Text, "v"},
        {"lone CR line ends", "[S]\rk=v\rj=w", Read::Text, "v"},
        {"no line end at the end", "[S]\nk=v", Read::Text, "v"},
        {"unclosed section header", "[S\nk=v\n", Read::Text, "v"},
        {"text after a section header", "[S] ; note\nk=v\n", Read::Text, "v"},
        {"UTF-8", k("caf\xc3\xa9"), Read::Text, QStringLiteral("caf\u00e9")},
        {"bytes that are not UTF-8 are Latin-1", k("caf\xe9 \xff\xc3"), Read::Text, QStringLiteral("caf\u00e9 \u00ff\u00c3")},
        {"UTF-8 byte-order mark", "\xef\xbb\xbf[S]\nk=v\n", Read::Text, "v"},
        {"UTF-16 with byte-order mark", utf16le("[S]\r\nk=v\r\n"), Read::Text, "v"},
        {"value cut at 2047 characters", k(QByteArray(3000, 'x')), Read::Text, QString(2047, QLatin1Char('x'))},
        {"value of exactly 2047 characters", k(QByteArray(2047, 'y')), Read::Text, QString(2047, QLatin1Char('y'))},

        // Integers.
        {"decimal", k("12"), Read::Integer, "12"},
        {"negative", k("-12"), Read::Integer, "-12"},
        {"plus sign", k("+12"), Read::Integer, "12"},
        {"dollar hex", k("$200"), Read::Integer, "512"},
        {"0x hex", k("0x200"), Read::Integer, "512"},
        {"eight hex digits are two's complement", k("$FFFFFFFF"), Read::Integer, "-1"},
        {"0x two's complement", k("0x80000000"), Read::Integer, "-2147483648"},
        {"largest decimal", k("2147483647"), Read::Integer, "2147483647"},
        {"smallest decimal", k("-2147483648"), Read::Integer, "-2147483648"},
        {"decimal overflow", k("2147483648"), Read::Integer, "-7"},
        {"hex overflow", k("$100000000"), Read::Integer, "-7"},
        {"unit after the number", k("12px"), Read::Integer, "-7"},
        {"garbage", k("twelve"), Read::Integer, "-7"},
        {"empty", k(""), Read::Integer, "-7"},
        {"sign alone", k("-"), Read::Integer, "-7"},
        {"dollar alone", k("$"), Read::Integer, "-7"},
        {"two numbers", k("1 2"), Read::Integer, "-7"},
        {"missing integer", "[S]\n", Read::Integer, "-7"},
        {"huge digit string", k(QByteArray(100000, '9')), Read::Integer, "-7"},

        // Colours: $00BBGGRR.
        {"magenta", k("$00ff00ff"), Read::Colour, "255,0,255"},
        {"decimal colour", k("16711935"), Read::Colour, "255,0,255"},
        {"lowest byte is red", k("$000000ff"), Read::Colour, "255,0,0"},
        {"next byte is green", k("$0000ff00"), Read::Colour, "0,255,0"},
        {"third byte is blue", k("$00ff0000"), Read::Colour, "0,0,255"},
        {"top byte ignored", k("$ff0000ff"), Read::Colour, "255,0,0"},
        {"black", k("$00000000"), Read::Colour, "0,0,0"},
        {"colour missing", "[S]\n", Read::Colour, "17,34,51"},
        {"colour not a number", k("magenta"), Read::Colour, "17,34,51 / 'magenta' is not a valid integer value"},
        {"colour empty", k(""), Read::Colour, "17,34,51 / '' is not a valid integer value"},

        // Directories.
        {"default directory", "[S]\n", Read::Directory, "Graphics/Skin/"},
        {"backslashes", k("Graphics\\Skin"), Read::Directory, "Graphics/Skin/"},
        {"trailing separator kept", k("skins/a/"), Read::Directory, "skins/a/"},
        {"separator appended", k("skins/a"), Read::Directory, "skins/a/"},
        {"absolute", k("/opt/skin"), Read::Directory, "/opt/skin/"},
        {"empty directory is the root", k(""), Read::Directory, "/"},
        {"backslash alone is the root", k("\\"), Read::Directory, "/"},

        // Picture file names.
        {"file name", k("a.bmp"), Read::Picture, "/skin/a.bmp"},
        {"file name with backslash", k("sub\\a.bmp"), Read::Picture, "/skin/sub/a.bmp"},
        {"nil names nothing", k("nil"), Read::Picture, "none"},
        {"nil with blanks", k("  nil  "), Read::Picture, "none"},
        {"NIL is a file name", k("NIL"), Read::Picture, "/skin/NIL"},
        {"Nil is a file name", k("Nil"), Read::Picture, "/skin/Nil"},
        {"empty names nothing", k(""), Read::Picture, "none"},
        {"missing names nothing", "[S]\n", Read::Picture, "none"},

        // The game offset.
        {"X Center", k("Center"), Read::OffsetX, "353"},
        {"X missing", "[S]\n", Read::OffsetX, "353"},
        {"X 0 centres", k("0"), Read::OffsetX, "353"},
        {"X -20", k("-20"), Read::OffsetX, "-20"},
        {"X 40", k("40"), Read::OffsetX, "40"},
        {"X hex", k("$10"), Read::OffsetX, "16"},
        {"X empty", k(""), Read::OffsetX, "353"},
        {"X not a number", k("left"), Read::OffsetX, "353"},
        {"X screen one pixel narrower", k("Center"), Read::OffsetX, "0", 316, 317},
        {"X screen three pixels narrower", k("Center"), Read::OffsetX, "-1", 314, 317},
        {"Y Center", k("Center"), Read::OffsetY, "0"},
        {"Y missing", "[S]\n", Read::OffsetY, "0"},
        {"Y 0", k("0"), Read::OffsetY, "0"},
        {"Y 40", k("40"), Read::OffsetY, "40"},
        {"Y -5", k("-5"), Read::OffsetY, "-5"},
    };
    return table;
}

TEST(SkinValues, ReadAsTheFileFormatSays)
{
    for (const ValueCase& c : cases()) {
        // The row's name is attached to any failure below, as all rows share one comparison line.
        SCOPED_TRACE(c.name);
        // EXPECT lets the remaining rows run after a failure, and std::string makes GoogleTest
        // print both sides as readable text.
        EXPECT_EQ(readAs(c).toStdString(), c.expected.toStdString());
    }
}

// Follows one IniFile through failed opens, a good one, a close and another failure, since the
// object is reused and must not carry values over from one file to the next.
TEST(IniFile, OpensFilesAndReportsMissingOnes)
{
    const test::SkinFiles files;
    files.write(QStringLiteral("a.ini"), "[Common]\nGameWidth=400\n");
    files.makeFolder(QStringLiteral("folder.ini"));

    IniFile ini;
    EXPECT_EQ(ini.open(files.path(QStringLiteral("nothing.ini"))), IniFile::OpenResult::Missing);
    // A folder with the file's name exists on disk but counts as missing, like no file at all.
    EXPECT_EQ(ini.open(files.path(QStringLiteral("folder.ini"))), IniFile::OpenResult::Missing);
    ASSERT_EQ(ini.open(files.path(QStringLiteral("a.ini"))), IniFile::OpenResult::Opened);
    // Section and key are asked for in lower case though the file has capitals. The result 400
    // differs from the default 317, so it must come from the file.
    EXPECT_EQ(ini.readInteger(u"common", u"gamewidth", 317), 400);
    EXPECT_FALSE(ini.truncated());
    ini.close();
    // After close the same question gets the default: the values went with the file.
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 317), 317);
    // A failed open forgets what was read before.
    ASSERT_EQ(ini.open(files.path(QStringLiteral("a.ini"))), IniFile::OpenResult::Opened);
    EXPECT_EQ(ini.open(files.path(QStringLiteral("nothing.ini"))), IniFile::OpenResult::Missing);
    EXPECT_EQ(ini.readInteger(u"Common", u"GameWidth", 317), 317);
}

TEST(SkinValues, BoxesAndWindowSidesStayWithinLimits)
{
    // The offset moves the corner and leaves the size alone: 5 + 353 = 358 and 6 + 40 = 46, still
    // 7 by 8.
    EXPECT_EQ(skinBox(5, 6, 7, 8, QPoint(353, 40)), (Box{358, 46, 7, 8}));
    // Both corner sums here lie outside the 32-bit range, so they have to be limited without
    // overflowing first. Left and top stop at plus and minus kMaxBoxCoordinate, a negative width
    // becomes 0, and the height is cut to the same maximum.
    EXPECT_EQ(skinBox(INT32_MAX, INT32_MIN, -5, INT32_MAX, QPoint(INT32_MAX, -1)),
              (Box{kMaxBoxCoordinate, -kMaxBoxCoordinate, 0, kMaxBoxCoordinate}));
    EXPECT_EQ(clientSide(317), 317);
    // A negative side becomes 0 and one that is too large becomes kMaxClientSide; values between
    // pass unchanged.
    EXPECT_EQ(clientSide(-5), 0);
    EXPECT_EQ(clientSide(INT32_MAX), kMaxClientSide);
}

} // namespace
} // namespace quibbler
