// The program folder the build lays out holds every sound and manual page the
// default skin names, and each of them loads through the program's own loaders.

#include "skin/ManualPages.h"
#include "sound/SoundSystem.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quibbler {
namespace {

const QString kAppDir = QStringLiteral(QUIBBLER_TEST_APP_DIR);

TEST(ProgramFolder, EveryManualPageLoadsAtTheSkinsSize)
{
    const QString home = QDir::currentPath();
    QDir::setCurrent(kAppDir);  // the manual's folder is relative to the working directory
    ManualSetup manual = LoadManualPages(QDir(kAppDir).filePath(QStringLiteral("Config.ini")));
    EXPECT_TRUE(manual.problems.isEmpty()) << manual.problems.join(QLatin1Char('\n')).toStdString();
    for (int n = 1; n <= kManualPageCount; ++n) {
        const QImage page = manualPage(manual, n);
        EXPECT_EQ(page.size(), QSize(manual.width, manual.height)) << "page " << n << " is missing or of another size";
    }
    QDir::setCurrent(home);
}

TEST(ProgramFolder, EverySoundLoads)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const QString home = QDir::currentPath();
    QDir::setCurrent(kAppDir);
    SoundSystem sound;
    EXPECT_TRUE(sound.Snd_Init(2));
    for (SoundSample s : {SoundSample::Gameover, SoundSample::Got, SoundSample::Miss, SoundSample::Move, SoundSample::Start})
        EXPECT_TRUE(sound.isLoaded(s)) << static_cast<int>(s);
    sound.Snd_Close();
    QDir::setCurrent(home);
}

} // namespace
} // namespace quibbler
