#pragma once
// Whether a joystick or game controller is attached, read from the system's record of
// its devices (udev's database: one file per device node, with the properties udev
// gave it), without opening any device and without SDL.

#include <QString>

namespace quibbler {

enum class Joysticks {
    None,     // every input device is recorded, and none is a joystick
    Present,  // one at least is recorded as a joystick
    Unknown,  // there is no record to read: the devices must be asked
};

// Where udev keeps it on Linux.
inline const QString kUdevDatabase = QStringLiteral("/run/udev/data");

// Reads the records of the input device nodes (character major 13) in that folder.
Joysticks recordedJoysticks(const QString& database = kUdevDatabase);

} // namespace quibbler
