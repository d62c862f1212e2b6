#pragma once
// The settings file's text, written as Qt's own reader takes it back: sections in
// brackets ("[General]" for the keys outside any section), one "key=value" line per
// value, keys and values escaped where they hold characters the reader would take
// otherwise. Every value Qt's reader gives for a file this program accepts can be
// written: text, lists, byte arrays, numbers (as their text), rectangles,
// sizes, points and the empty value.

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace quibbler {

// Keys as Qt names them ("Name", "Section/Name"), each with its value.
using SettingsValues = QList<std::pair<QString, QVariant>>;

// Lines given as they are (generalLines, each without its line break) are written under
// [General] after the values there.
QByteArray settingsFileText(const SettingsValues& values, const QByteArrayList& generalLines = {});

} // namespace quibbler
