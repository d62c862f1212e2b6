// The documents of the context menu (F2, F3, "Edit configuration file") on a desktop
// that cannot open them: the offscreen platform has no program for documents, as a
// system without xdg-utils has none. Each command says which file it could not open.

#include "ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace quibbler {
namespace {

using test::ShellFixture;

struct DocumentCase {
    const char* name;
    MenuItem item;
    QString file;  // in the folder in use; empty: the skin file
};

class DocumentsTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentsTest, ACommandTheDesktopCannotOpenNamesTheFile)
{
    const DocumentCase& c = GetParam();
    ShellFixture f;
    f.create();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(f.skinFolder()));  // the folder in use, as main() makes it
    const QString expected =
        QDir::toNativeSeparators(QDir(f.skinFolder()).filePath(c.file.isEmpty() ? QStringLiteral("Config.ini") : c.file));

    QString title;
    QString text;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, qApp, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            parent = box->parentWidget();
            box->accept();
        }
    });
    f.window().runCommand(c.item);
    QDir::setCurrent(previous);

    EXPECT_EQ(title, QStringLiteral("Cannot open document"));
    EXPECT_TRUE(text.contains(expected)) << text.toStdString() << " does not name " << expected.toStdString();
    EXPECT_EQ(parent, &f.window()) << "the message stays over the device";
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentsTest, ::testing::Values(
    DocumentCase{"Readme", MenuItem::pm_2_readme, QStringLiteral("Readme.txt")},
    DocumentCase{"Whatsnew", MenuItem::pm_3_whatsnew, QStringLiteral("Whatsnew.txt")},
    DocumentCase{"ConfigIni", MenuItem::pm_6_config, {}}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quibbler
