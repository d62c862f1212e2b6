// The generator must refuse art that lacks a component, naming it, and write nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    int exitCode;
    QString errors;
};

// Every test gets its own temporary folder for the input face, the app folder and the generated
// files, and it is removed with the fixture.
class SkingenTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = dir_.filePath(name);
        // The file is closed when this object goes out of scope, so the content is on disk before
        // the path reaches the tool.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    ToolRun run(const QString& face)
    {
        const QString art = QStringLiteral(QUIBBLER_SKIN_ART_DIR);
        QProcess tool;
        tool.start(QStringLiteral(QUIBBLER_SKINGEN),
                   {QStringLiteral("--face"), face,
                    QStringLiteral("--backdrop"), art + QStringLiteral("/backdrop.svg"),
                    QStringLiteral("--logo"), art + QStringLiteral("/logo.svg"),
                    QStringLiteral("--app-dir"), appDir(),
                    QStringLiteral("--generated-dir"), dir_.filePath(QStringLiteral("generated"))});
        // False after 60 seconds and also when the tool could not be started, in which case the
        // exit code means nothing.
        EXPECT_TRUE(tool.waitForFinished(60000));
        return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
    }

    QString appDir() const { return dir_.filePath(QStringLiteral("app")); }

    static QByteArray realFace()
    {
        QFile file(QStringLiteral(QUIBBLER_FACE_SVG));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
};

TEST_F(SkingenTest, TinyArtFailsNamingTheComponentsItLacks)
{
    const QString face = write(QStringLiteral("tiny.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg"
        width="317" height="656" viewBox="0 0 317 656">
      <rect id="im_background" x="4" y="4" width="309" height="648" fill="#ddd"/>
      <rect id="im_hero_2_1" x="150" y="300" width="10" height="30" fill="#222"/>
    </svg>)");
    const ToolRun result = run(face);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("im_item_top_3_5"))) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(QStringLiteral("btn_left_top"))) << result.errors.toStdString();
    // This id is in the art above, so naming it would mean the tool reports parts that are there.
    EXPECT_FALSE(result.errors.contains(QStringLiteral("im_hero_2_1"))) << result.errors.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(appDir()).filePath(QStringLiteral("Config.ini"))));
}

// The real face with one element renamed: exactly that component is reported.
TEST_F(SkingenTest, FaceWithOneElementRenamedFailsNamingOnlyIt)
{
    for (const char* id : {"im_hero_3_6", "btn_right_top", "im_panel_digit_pos_5", "im_background_screen_top"}) {
        SCOPED_TRACE(id);
        QByteArray art = realFace();
        const QByteArray attribute = QByteArray("id=\"") + id + '"';
        // With no match the replace below would change nothing and the real face would go through.
        // The closing quote in the attribute keeps an id from matching a longer one that begins
        // with it.
        ASSERT_EQ(art.count(attribute), 1);
        // The element itself stays in the art; only its id changes, to renamed_btn_right_top for
        // example.
        art.replace(attribute, QByteArray("id=\"renamed_") + id + '"');
        const ToolRun result = run(write(QStringLiteral("face.svg"), art));
        EXPECT_EQ(result.exitCode, 1);
        // The line break in the expected text makes the id end there, so a longer id with the same
        // beginning does not count.
        EXPECT_TRUE(result.errors.contains(QStringLiteral("has no element for the component %1\n").arg(QLatin1String(id))))
            << result.errors.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(appDir()).filePath(QStringLiteral("Config.ini"))));
    }
}

} // namespace
