#include "keys/JoystickRecords.h"

#include <QDir>
#include <QFile>

namespace quibbler {

namespace {

// The property udev sets on the nodes of joysticks and game controllers.
constexpr QByteArrayView kJoystick = "E:ID_INPUT_JOYSTICK=1";

bool recordsJoystick(const QString& path)
{
    QFile record(path);
    if (!record.open(QIODevice::ReadOnly))
        return false;
    while (!record.atEnd())
        if (record.readLine().trimmed() == kJoystick)
            return true;
    return false;
}

} // namespace

Joysticks recordedJoysticks(const QString& database)
{
    const QDir folder(database);
    if (!folder.exists())
        return Joysticks::Unknown;
    const QStringList nodes = folder.entryList({QStringLiteral("c13:*")}, QDir::Files | QDir::System);
    for (const QString& node : nodes)
        if (recordsJoystick(folder.filePath(node)))
            return Joysticks::Present;
    return Joysticks::None;
}

} // namespace quibbler
