// Renders the key settings dialog as it opens with the first-run keys, and once with
// a duplicate marked, into PNG files for a look at the dialog:
//   keys_dialog_snapshot <picture.png> [<duplicate.png>]

#include "settings/Settings.h"
#include "windows/KeySettingsDialog.h"

#include <QApplication>
#include <QComboBox>

#include <cstdio>

namespace {

struct NoStore final : quibbler::SettingsWriter {
    void writeInteger(std::string_view, std::int32_t) override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture.png> [<duplicate.png>]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    quibbler::KeyBindings bindings;
    for (int n = 1; n <= quibbler::kBindingCount; ++n) {
        bindings[n].choice = quibbler::kDefaultChoices[static_cast<std::size_t>(n)];
        quibbler::AssignWord(n, bindings[n]);
    }
    NoStore store;
    QWidget mainWindow;
    quibbler::KeySettingsDialog form(bindings, store, &mainWindow, {});
    form.openCentred();
    QApplication::processEvents();

    bool saved = form.grab().save(QString::fromLocal8Bit(argv[1]));
    if (argc > 2) {
        form.findChild<QComboBox*>(QStringLiteral("cb_3"))->setCurrentIndex(1);
        saved = form.grab().save(QString::fromLocal8Bit(argv[2])) && saved;
    }
    if (!saved)
        std::fprintf(stderr, "cannot write the picture\n");
    return saved ? 0 : 1;
}
