#include "platform/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace quibbler {

namespace {

const QString kConfigName = QStringLiteral("Config.ini");
// The installed data folder, relative to the executable's folder.
const QString kInstalledData = QStringLiteral("../share/quibbler-sim");

DataFolder in(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    return {clean, QDir(clean).filePath(kConfigName)};
}

bool holdsConfig(const QString& folder) { return QFileInfo(QDir(folder).filePath(kConfigName)).isFile(); }

} // namespace

DataFolder findDataFolder(const QString& executableDir)
{
    const QString installed = QDir(executableDir).filePath(kInstalledData);
    for (const QString& folder : {executableDir, installed})
        if (holdsConfig(folder))
            return in(folder);
    // No skin anywhere: the loader reports the missing file beside the executable.
    return in(executableDir);
}

DataFolder dataFolderOf(const QString& configFile)
{
    const QFileInfo file(configFile);
    return {QDir::cleanPath(file.absolutePath()), QDir::cleanPath(file.absoluteFilePath())};
}

} // namespace quibbler
