#pragma once
// Whether the settings file may be handed to Qt's reader.
//
// Besides text, Qt's settings files can hold a value of any type Qt can stream:
// "@Variant(" followed by the value's binary stream form, which Qt turns back into the
// value, for every value of a section, as soon as any value of that section is read.
// The stream form declares its sizes, so a few hand-written bytes can make Qt allocate
// gigabytes (a list of two billion strings, say) before it finds that the bytes are not
// there. The store only ever means plain numbers, so only their stream forms are taken.
// The reading rules here follow Qt's reader closely enough that every value it would
// stream is seen.

#include <QByteArray>
#include <QByteArrayView>

namespace quibbler {

// The store's file holds ten short values; a larger file is none this program wrote.
inline constexpr qsizetype kMaxSettingsFileBytes = qsizetype{1} << 20;

// True when some value of the text, or some item of a list value, read as Qt reads it
// (lines, quotes, comments, escapes such as "\x40" for "@"), is the stream form
// ("@Variant(" or "@DateTime(") of anything but a Boolean, an integer or a double.
bool holdsStreamedValueOtherThanNumber(QByteArrayView text);

// The last line outside any section (or under "[General]") whose key Qt's reader takes
// for "/" (a key of slashes, or of backslashes, which it reads as slashes): Qt lists
// such a key but gives no value for it, so a rewrite keeps the line as it is. Empty
// when there is none.
QByteArray lineOfSlashKey(QByteArrayView text);

// True when the text reads as a settings file: every line, read as Qt reads it, is a
// section, a comment or a "key=value" line, or one of the lines names a value of this
// program's (one of setting::kAllNames). Plain text (a letter, a list) and binary files do not.
bool isSettingsText(QByteArrayView text);

} // namespace quibbler
