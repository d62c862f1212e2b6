#pragma once
// An empty per-user settings store of its own for one test: the store's folder is
// a temporary one, removed with the sandbox. Files written "by hand" get a modified
// time of their own, so the store notices the change however fast the test runs.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <stdexcept>

namespace quibbler::test {

class SettingsSandbox {
public:
    // The store finds its file in the user's configuration folder, which the sandbox
    // names for its own life.
    SettingsSandbox() : before_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    ~SettingsSandbox() { qputenv("XDG_CONFIG_HOME", before_); }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

    QString folder() const { return dir_.path() + QStringLiteral("/Tamrick"); }
    QString file() const { return folder() + QStringLiteral("/Larkspur50.conf"); }

    // Replaces the store's file as another program or a text editor would.
    void writeByHand(const QByteArray& content)
    {
        QDir().mkpath(folder());
        QFile out(file());
        // Flushed before the time is set: the close would set it again otherwise.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content) != content.size() ||
            !out.flush())
            throw std::runtime_error("cannot write the settings file");
        out.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++edits_),
                        QFileDevice::FileModificationTime);
    }

    QByteArray content() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private:
    QByteArray before_;
    QTemporaryDir dir_;
    int edits_ = 0;
};

// Keeps every test away from the user's own settings and kept games, whatever a test forgets:
// create one in main() before anything touches QSettings.
class UserSettingsGuard {
public:
    UserSettingsGuard()
    {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        qputenv("XDG_DATA_HOME", (dir_.path() + QStringLiteral("/data")).toUtf8());  // kept games
    }

private:
    QTemporaryDir dir_;
};

} // namespace quibbler::test
