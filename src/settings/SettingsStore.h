#pragma once
// The per-user settings store: the values the program remembers between runs (the table
// of settings/SettingsSchema.h), under "Software\Tamrick\Larkspur50" in the registry on
// Windows and in $XDG_CONFIG_HOME/Tamrick/Larkspur50.conf (section [General]) elsewhere.
//
// Every value is stored as text: integers in decimal ("-1", "0", "39"), Booleans as
// "1" or "0". Nothing is cached: each read looks at the store as it is now, so a
// value edited by hand is seen, and each write is stored before the call returns,
// so no setting is lost however the program ends.

#include "settings/Settings.h"
#include "platform/OwnFiles.h"

#include <QSettings>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quibbler {

// What became of the latest operation on the store.
enum class SettingsStatus : std::uint8_t {
    Ok,        // read or stored as asked
    Damaged,   // the store could not be parsed throughout: the values that could not be
               // read take their defaults, the others read as stored; a write replaces
               // the damaged content with those values and the new one. A file that is
               // no settings file of ours at all (larger than any, or holding values Qt
               // would stream as other types than numbers) reads as defaults throughout;
               // the first write keeps it aside as "Larkspur50.conf.damaged"
    NotStored, // a write could not be stored (a full disk, a read-only folder or file), or
               // the store's file is no regular file (a folder, a pipe): reads give the
               // default. A write that fails leaves the file exactly as it was
    Closed,    // the store was closed: reads give the default, writes are dropped
};

class SettingsStore final : public Settings {
public:
    SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored integer, or the fallback when the value is missing or its text is
    // not an integer. A value stored in another form than text (a number typed into
    // the registry, a list) counts when its text form is an integer.
    std::int32_t readInteger(std::string_view name, std::int32_t fallback) override;
    // Stores the decimal text; status() tells whether it was stored.
    void writeInteger(std::string_view name, std::int32_t value) override;
    // Stores them all with one rewrite of the store's file.
    void writeIntegers(std::span<const NamedInteger> values) override;

    // "true" or "false" in any letter case (as Qt writes a Boolean), else true when the
    // integer read (fallback 1 for true, 0 for false) is not 0.
    bool readBool(std::string_view name, bool fallback) override;
    // Stores "1" or "0"; status() tells whether it was stored.
    void writeBool(std::string_view name, bool value) override;

    // Stores a high score unless the store holds a greater one already, which another
    // copy of the program (on another machine sharing this folder, say) may have
    // written since this one read it.
    void writeHighScore(const setting::Number& entry, std::int32_t value) override;

    // Removes the value, so that it reads as its default; status() tells whether the
    // file could be written.
    void remove(std::string_view name) override;

    // Told of every write that could not be stored, with the reason in words for the
    // user ("the disk is full").
    void setFailureListener(std::function<void(const QString& reason)> listener)
    {
        failureListener_ = std::move(listener);
    }

    // Ends the store's use for this run; every write was stored already.
    void close();
    // From now on every write is dropped, as if stored (a replay plays on the device
    // and must change nothing the user keeps); reads go on.
    void holdWrites() { writesHeld_ = true; }

    // The outcome of the latest read or write, for a message to the user.
    SettingsStatus status() const { return status_; }
    // Where the values live: the file, or the registry path on Windows.
    QString location() const;

private:
    enum class FileState : std::uint8_t {
        Usable,    // missing, or a file Qt may read
        NotAFile,  // a folder, a pipe or a device: opening a pipe would block for ever
        Foreign,   // no file of this program's (too large, plain text, or Qt would stream
                   // a value out of it that is not a number): never handed to Qt
    };
    struct Verdict {
        FileIdentity identity;
        FileState state;
    };
    // Only a regular file is read or replaced, and only one Qt's reader can take
    // safely. The file is looked at every time; it is read again only when it is
    // another version than the one last judged.
    FileState fileState();
    // Qt's view of the version of the file the latest look saw.
    QSettings& view();

    // The stored high score a write must not go below: the floor, where the stored
    // value is one the entry may take.
    struct Floor {
        std::int32_t value;
        const setting::Number* entry;
    };
    // A text to store under a name (none: the value is removed); with a floor, only
    // when the stored value is no high score or one below the floor.
    struct Entry {
        QString key;
        std::optional<QString> text;
        std::optional<Floor> floor;
    };
    // The stored value's text; none when it is missing or the file cannot be read.
    std::optional<QString> readText(std::string_view name);
    void writeText(std::string_view name, const QString& text, std::optional<Floor> floor = std::nullopt);
    void writeTexts(std::vector<Entry> entries);
    void fail(const QString& reason);

    QString file_;  // the store's file, where the store is a file
    QByteArray encodedFile_;  // its name in the system's encoding
    // The version of the file last judged, and the verdict.
    std::optional<Verdict> verdict_;
    // The version of the file seen by the latest look (none: no regular file, or the
    // registry), and Qt's view of the version read last.
    std::optional<FileIdentity> seen_;
    std::optional<FileIdentity> viewOf_;
    std::unique_ptr<QSettings> view_;
    bool open_ = true;
    bool writesHeld_ = false;
    SettingsStatus status_ = SettingsStatus::Ok;
    std::function<void(const QString&)> failureListener_;
};

} // namespace quibbler
