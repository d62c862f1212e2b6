#pragma once
// Our own reader of INI text files such as "Config.ini".
//
// Rules: "[name]" starts a section, "key=value" lines belong to the section above
// them, section and key names are compared without regard to letter case, blanks
// around names and values are ignored, a line whose first non-blank character is
// ';' is a comment, and the first occurrence of a key in a section wins (a section
// written twice is read as one). Lines end at LF, CR LF or a lone CR.
//
// Any bytes are accepted: the text is UTF-8 where it is valid UTF-8, and every other
// byte stands for its Latin-1 character. A file with a UTF-16 byte-order mark is read
// as UTF-16. Opening reads the whole file once and indexes it in one pass, so a
// lookup costs the length of the names looked up, whatever the file's size.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quibbler {

class IniFile {
public:
    enum class OpenResult {
        Opened,      // the file was read
        Missing,     // no such file (or the path names a directory)
        Unreadable,  // the file exists but cannot be read
    };

    static constexpr int kMaxValueLength = 2047;             // longer values are cut
    static constexpr qint64 kMaxFileBytes = 64LL << 20;      // the rest of a larger file is not read

    IniFile() = default;                        // no file: every read gives its default
    explicit IniFile(const QByteArray& contents);

    // Replaces what was read before. After anything but Opened every read gives its default.
    OpenResult open(const QString& path);
    void close();

    // True when the file was longer than kMaxFileBytes and only its beginning was read.
    bool truncated() const { return truncated_; }

    QString readString(QStringView section, QStringView key, const QString& defaultValue) const;
    // A value that is not an integer (parseInteger) gives the default.
    int readInteger(QStringView section, QStringView key, int defaultValue) const;

    // A section and key name made ready for lookups once, for a reader that looks the
    // same names up in file after file.
    class Name {
    public:
        Name(QStringView section, QStringView key);

    private:
        friend class IniFile;
        std::string entry_;
    };
    QString readString(const Name& name, const QString& defaultValue) const;
    int readInteger(const Name& name, int defaultValue) const;

private:
    struct Span {  // a value's bytes in text_
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    void parse();
    const Span* find(QStringView section, QStringView key) const;
    const Span* find(std::string_view entry) const;
    int integerAt(const Span* entry, int defaultValue) const;
    QString value(Span span) const;  // decoded, cut at kMaxValueLength

    // Hashes a name as a string or a view of one, so a lookup needs no string of its own.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    QByteArray text_;  // the whole file as valid UTF-8
    // The first value of each key, by the case-folded section and key names.
    std::unordered_map<std::string, Span, NameHash, std::equal_to<>> values_;
    bool truncated_ = false;
};

} // namespace quibbler
