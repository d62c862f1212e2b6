// Whether udev's records name a joystick: a folder of records as udev writes them,
// one file per device node, read without SDL.

#include "keys/JoystickRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quibbler {
namespace {

using Records = std::vector<std::pair<const char*, const char*>>;  // file name, text

// One database: each record becomes a file with the given name and text, and the whole folder must
// give the expected answer.
struct Case {
    const char* name;
    Records records;
    Joysticks expected;
};

const char* const kKeyboard = "I:1234\nE:ID_INPUT=1\nE:ID_INPUT_KEY=1\nE:ID_INPUT_KEYBOARD=1\nG:seat\n";
// The same text is used under several file names, because the name decides too: under c13:70 or
// c13:0 it means a joystick, under c189:3 or +input:input9 it does not.
const char* const kPad = "I:5678\nE:ID_INPUT=1\nE:ID_INPUT_JOYSTICK=1\nE:ID_BUS=usb\nG:uaccess\n";

TEST(JoystickRecords, TellsWhetherARecordedInputNodeIsAJoystick)
{
    const std::vector<Case> cases = {
        {"no input devices", {{"c4:1", "E:ID_SEAT=seat0\n"}, {"b8:0", "E:ID_TYPE=disk\n"}}, Joysticks::None},
        {"keyboard and mouse", {{"c13:64", kKeyboard}, {"c13:65", "E:ID_INPUT=1\nE:ID_INPUT_MOUSE=1\n"}}, Joysticks::None},
        {"a game controller's event node", {{"c13:64", kKeyboard}, {"c13:70", kPad}}, Joysticks::Present},
        {"its old joystick node", {{"c13:0", kPad}}, Joysticks::Present},
        {"a joystick that is no input node", {{"c189:3", kPad}, {"+input:input9", kPad}}, Joysticks::None},
        {"the property switched off", {{"c13:66", "E:ID_INPUT=1\nE:ID_INPUT_JOYSTICK=0\n"}}, Joysticks::None},
        {"an empty record", {{"c13:67", ""}}, Joysticks::None},
    };
    for (const Case& c : cases) {
        // A new folder for each case, removed at the end of the round, so a pad's record cannot
        // carry over into a later case.
        QTemporaryDir database;
        ASSERT_TRUE(database.isValid());
        for (const auto& [name, text] : c.records) {
            // The file closes at the end of each inner round, so its text is written out before
            // the folder is read.
            QFile record(QDir(database.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(record.open(QIODevice::WriteOnly));
            record.write(text);
        }
        EXPECT_EQ(recordedJoysticks(database.path()), c.expected) << c.name;
    }
}

TEST(JoystickRecords, WithoutADatabaseTheDevicesMustBeAsked)
{
    QTemporaryDir parent;
    // The path is never created. A missing folder must give Unknown, not None, which is the answer
    // for a folder that exists and records no joystick.
    EXPECT_EQ(recordedJoysticks(QDir(parent.path()).filePath(QStringLiteral("udev/data"))), Joysticks::Unknown);
}

} // namespace
} // namespace quibbler
