// The settings store as start-up meets it: the input is the store's file
// ("Tamrick/Larkspur50.conf" under a scratch settings folder), as a text editor or a
// broken disk may leave it. Every one of the ten values is read, then the key
// bindings start up, which reads "Key1".."Key5" again and writes them back.
//
// Checked besides "no crash": a high score read as start-up reads it is one the face
// can show; a Boolean is the integer rule read with its fallback, or one of the words
// "true" and "false"; each binding is the stored choice when it names a key, else its
// default; the five values written back read as written; and the store's own rewrite
// of the file keeps every other value as Qt's reader took it (a number by its text),
// or, for a file that is no settings file, keeps the file aside as it was.

#include "FuzzTarget.h"

#include "keys/KeyBindings.h"
#include "keys/KeyChoiceTable.h"
#include "settings/SettingsFileCheck.h"
#include "settings/SettingsStore.h"
#include "settings/StoredHighScores.h"

#include <QFile>
#include <QSettings>
#include <QVariantMap>

#include <array>
#include <climits>
#include <string_view>

namespace quibbler::fuzz {
namespace {

constexpr std::array<std::string_view, 3> kBooleans{"FullscreenMode", "SplashScreen", "Unused"};

// A value as this program can tell it apart: numbers by their text, lists as lists of
// their items' texts (Qt's reader gives a list whose items are all plain texts in one
// type and any other in another).
QVariant comparable(const QVariant& value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QVariantList>() || type == QMetaType::fromType<QStringList>()) {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << (item.metaType() == QMetaType::fromType<QByteArray>()
                          ? QStringLiteral("bytes ") + QString::fromLatin1(item.toByteArray().toHex())
                          : comparable(item).toString());
        return items;
    }
    if (type != QMetaType::fromType<QString>() && type != QMetaType::fromType<QByteArray>() && value.isValid() &&
        value.canConvert<QString>())
        return value.toString();
    return value;
}

// The values of the keys (all when none are named) as Qt's reader takes them from the
// store's file.
QVariantMap snapshot(const QString& file, const QStringList& keys = {})
{
    QSettings settings(file, QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : keys.isEmpty() ? settings.allKeys() : keys)
        values[key] = comparable(settings.value(key));
    return values;
}

// A Boolean by its rule: the integer read, not 0; where the value is no integer,
// its fallback, or one word ("true", "false") that reads the same with either fallback.
void checkBoolean(SettingsStore& store, std::string_view name)
{
    // A fallback no stored integer is likely to be tells most values apart in one read.
    const std::int32_t first = store.readInteger(name, INT32_MIN);
    const bool isInteger = first != INT32_MIN || store.readInteger(name, 0) == INT32_MIN;
    const std::int32_t withZero = isInteger ? first : 0;
    const bool withFalse = store.readBool(name, false);
    const bool withTrue = store.readBool(name, true);
    if (isInteger)
        check(withFalse == (withZero != 0) && withTrue == (withZero != 0), "readBool is not the integer read");
    else
        check(withFalse == withTrue || (!withFalse && withTrue), "readBool of no integer is neither word nor fallback");
}

// Whether Qt's reader takes the key for one of the key choices, which start-up rewrites:
// Qt drops a key's leading, trailing and doubled '/'.
bool isKeyChoice(const QString& key)
{
    const QString normal = key.split(u'/', Qt::SkipEmptyParts).join(u'/');
    for (int n = 1; n <= kBindingCount; ++n)
        if (normal == QString::fromStdString(keySettingName(n)))
            return true;
    return false;
}

class SettingsFolder {
public:
    // The store finds its file in the user's configuration folder.
    SettingsFolder() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch_.path())); }

    void load(const QByteArray& bytes)
    {
        // A time of its own for every input: the store sees each one as an edit.
        scratch_.write(QStringLiteral("Tamrick/Larkspur50.conf"), bytes, 1'000'000'000 + ++edits_);
        SettingsStore store;
        for (const std::string_view name : kBooleans)
            checkBoolean(store, name);
        store.read(setting::SoundMode);
        for (const Game game : {Game::A, Game::B}) {
            const std::int32_t hiScore = StoredHighScores(store).best(game);
            check(hiScore >= 0 && hiScore <= 9999, "a high score the face's four digits cannot show");
        }

        std::array<std::int32_t, kBindingCount + 1> expected{};
        for (int n = 1; n <= kBindingCount; ++n) {
            const auto fallback = kDefaultChoices[static_cast<std::size_t>(n)];
            const std::int32_t stored = store.readInteger(keySettingName(n), fallback);
            expected[static_cast<std::size_t>(n)] = keyChoice(stored) ? stored : fallback;
        }

        // Only a file the store itself hands to Qt's reader is read here.
        const bool readable =
            bytes.size() <= kMaxSettingsFileBytes && isSettingsText(bytes) && !holdsStreamedValueOtherThanNumber(bytes);
        const QVariantMap before = readable ? snapshot(store.location()) : QVariantMap();

        const KeyBindings bindings = loadKeyBindings(store);
        const bool stored = store.status() == SettingsStatus::Ok;
        if (!readable && stored) {
            QFile aside(store.location() + QStringLiteral(".damaged"));
            check(aside.open(QIODevice::ReadOnly) && aside.readAll() == bytes, "a file set aside is not as it was");
        }
        if (readable && stored) {
            const QVariantMap after = snapshot(store.location(), before.keys());
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                if (!isKeyChoice(it.key()))
                    check(after.value(it.key()) == it.value(), "the rewrite changed a value it keeps");
        }
        SettingsStore later;
        for (int n = 1; n <= kBindingCount; ++n) {
            const KeyBinding& b = bindings[n];
            check(b.choice == expected[static_cast<std::size_t>(n)], "a binding is not its stored choice or default");
            check(keyChoice(b.choice) && b.code == keyChoice(b.choice)->code, "a binding without its key's code");
            if (stored)
                check(later.readInteger(keySettingName(n), -99) == b.choice, "a binding written back reads otherwise");
        }
        forgetParse(later.location());
    }

private:
    // Qt keeps its parse of a settings file while the file is unchanged: an empty file
    // read last leaves nothing of this input's parse, so that what an input allocates
    // it also frees, and libFuzzer's leak check runs only where something leaks.
    void forgetParse(const QString& file)
    {
        scratch_.write(QStringLiteral("Tamrick/Larkspur50.conf"), {}, 1'000'000'000 + ++edits_);
        QSettings(file, QSettings::IniFormat).allKeys();
    }

    ScratchFolder scratch_;
    qint64 edits_ = 0;
};

SettingsFolder& settingsFolder()
{
    static SettingsFolder folder;
    return folder;
}

} // namespace
} // namespace quibbler::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quibbler::fuzz::settingsFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quibbler::fuzz::settingsFolder().load(quibbler::fuzz::bytesOf(data, size));
    return 0;
}
