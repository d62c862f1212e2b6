#pragma once
// The folder in use: the folder whose "Config.ini" is the skin, and against which
// the skin's picture folders, the sounds, the manual and the documents are found.
//
// The skin is the program's own: beside the executable when everything sits in one
// folder, otherwise the installed data folder, share/quibbler-sim beside the
// executable's bin folder. Both are taken from where the executable is at run time, so
// a staged or moved installation finds its data as well. The working directory plays
// no part: a desktop entry starts the program in the home folder, where any other
// program's Config.ini may lie. Another skin is named on the command line.

#include <QString>

namespace quibbler {

struct DataFolder {
    QString folder;      // absolute
    QString configPath;  // the skin file in it
};

DataFolder findDataFolder(const QString& executableDir);

// The folder of a skin file named on the command line.
DataFolder dataFolderOf(const QString& configFile);

} // namespace quibbler
