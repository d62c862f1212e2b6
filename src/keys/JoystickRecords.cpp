#include "keys/JoystickRecords.h"

#include <QFile>

#include <dirent.h>

#include <cstring>
#include <memory>

namespace quibbler {

namespace {

// The property udev sets on the nodes of joysticks and game controllers, a line of
// its own in the record.
const QByteArray kJoystick = QByteArrayLiteral("E:ID_INPUT_JOYSTICK=1");
// Records of input device nodes: character devices of major 13.
constexpr const char* kInputNode = "c13:";

bool recordsJoystick(const QString& path)
{
    QFile record(path);
    return record.open(QIODevice::ReadOnly) && record.readAll().split('\n').contains(kJoystick);
}

struct CloseFolder {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

// Read with readdir, unsorted and without a look at each entry's type: a desktop's
// database holds a thousand records or more.
Joysticks recordedJoysticks(const QString& database)
{
    const std::unique_ptr<DIR, CloseFolder> folder(opendir(QFile::encodeName(database).constData()));
    if (!folder)
        return Joysticks::Unknown;
    while (const dirent* entry = readdir(folder.get()))
        if (std::strncmp(entry->d_name, kInputNode, std::strlen(kInputNode)) == 0
            && recordsJoystick(database + QLatin1Char('/') + QFile::decodeName(entry->d_name)))
            return Joysticks::Present;
    return Joysticks::None;
}

} // namespace quibbler
