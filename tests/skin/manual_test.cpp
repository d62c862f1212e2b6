// The manual's size and pages from the "Manual" section.

#include "skin/ManualPages.h"

#include "SkinFiles.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quibbler {
namespace {

using test::expectMissingPicture;
using test::SkinFiles;
using test::solid;

// Checks the two halves of showing the manual: LoadManualPages takes the directory and window size
// from the ini, and manualPage decodes one page on request and keeps it in the setup's pages. Each
// test writes bitmaps through SkinFiles, loads a ManualSetup and asks for pages by number, counted
// from 1. The colour made here differs for each number, so a page taken from the wrong file is
// noticed: page 1 is (10, 245, 100), page 2 is (20, 235, 100). Numbers above 25 would leave the 0
// to 255 range.
QColor pageColour(int n) { return QColor(n * 10, 255 - n * 10, 100); }

TEST(ManualPages, LoadsSixteenPagesAndGivesAMissingOneThePlaceholder)
{
    const SkinFiles files;
    // Page 7 gets no file. It must come back as the placeholder, yet problems stays empty, because
    // an absent page is not reported.
    for (int n = 1; n <= kManualPageCount; ++n)
        if (n != 7)
            files.writePicture(QStringLiteral("manual/%1.bmp").arg(n), solid(4, 3, pageColour(n)), "BMP");
    // The path is written with backslashes, so the pages are found only if the loader turns them
    // back into forward slashes.
    files.writeConfig("[Manual]\nManualDir=" + files.path("manual").replace('/', '\\').toUtf8() +
                      "\nManualWidth=400\nManualHeight=300\n");

    ManualSetup manual = LoadManualPages(files.config());
    EXPECT_EQ(manual.width, 400);
    EXPECT_EQ(manual.height, 300);
    EXPECT_TRUE(manual.problems.isEmpty());
    for (int n = 1; n <= kManualPageCount; ++n) {
        SCOPED_TRACE(n);
        const QImage page = manualPage(manual, n);
        if (n == 7) {
            expectMissingPicture(page, false);
        } else {
            ASSERT_EQ(page.size(), QSize(4, 3));
            // Pages are never drawn transparently: the bottom-left colour stays.
            EXPECT_EQ(page.pixel(0, 2), pageColour(n).rgb());
        }
    }
}

TEST(ManualPages, WithoutConfigIniUsesTheDefaults)
{
    const SkinFiles files;
    files.writePicture(QStringLiteral("Graphics/Manual/3.bmp"), solid(5, 5, Qt::green), "BMP");
    files.write(QStringLiteral("Graphics/Manual/4.bmp"), "not a bitmap");
    const QString before = QDir::currentPath();
    // No ini was written, so the default directory Graphics/Manual applies. It is relative, and
    // the pages are found only with the current directory at the test's root.
    ASSERT_TRUE(QDir::setCurrent(files.root()));
    ManualSetup manual = LoadManualPages(files.config());

    EXPECT_EQ(manual.width, 250);
    EXPECT_EQ(manual.height, 240);
    EXPECT_EQ(manualPage(manual, 3).size(), QSize(5, 5));
    expectMissingPicture(manualPage(manual, 1), false);
    expectMissingPicture(manualPage(manual, 4), false);
    // Page 4 exists but holds no bitmap and is reported; page 1 is simply absent and is not.
    EXPECT_EQ(manual.problems, QStringList{"Picture file could not be read: Graphics/Manual/4.bmp"});
    QDir::setCurrent(before);
}

TEST(ManualPages, AreDecodedWhenShownAndAPageBrokenSinceStartUpShowsThePlaceholder)
{
    const SkinFiles files;
    files.writePicture(QStringLiteral("manual/1.bmp"), solid(6, 4, Qt::blue), "BMP");
    files.writePicture(QStringLiteral("manual/2.bmp"), solid(6, 4, Qt::blue), "BMP");
    files.writeConfig("[Manual]\nManualDir=" + files.path("manual").replace('/', '\\').toUtf8() + "\n");

    ManualSetup manual = LoadManualPages(files.config());
    EXPECT_TRUE(manual.problems.isEmpty());
    // The vector counts from 0, so page 1 is pages[0]; a null image there means not decoded yet.
    EXPECT_TRUE(manual.pages[0].isNull()) << "decoded before it was shown";
    // Overwritten after start-up: a bitmap then, no picture when shown.
    files.write(QStringLiteral("manual/2.bmp"), "not a bitmap any more");
    EXPECT_EQ(manualPage(manual, 1).pixel(0, 3), QColor(Qt::blue).rgb());
    expectMissingPicture(manualPage(manual, 2), false);
}

// Each page is decoded at its first showing and kept: what its file holds later no
// longer matters.
TEST(ManualPages, APageDecodedOnceIsKept)
{
    const SkinFiles files;
    files.writePicture(QStringLiteral("manual/1.bmp"), solid(6, 4, Qt::blue), "BMP");
    files.writePicture(QStringLiteral("manual/2.bmp"), solid(6, 4, Qt::green), "BMP");
    files.writeConfig("[Manual]\nManualDir=" + files.path("manual").replace('/', '\\').toUtf8() + "\n");

    ManualSetup manual = LoadManualPages(files.config());
    ASSERT_EQ(manualPage(manual, 1).pixel(0, 0), QColor(Qt::blue).rgb());
    EXPECT_FALSE(manual.pages[0].isNull()) << "kept after its first showing";
    EXPECT_TRUE(manual.pages[1].isNull()) << "a page not shown yet is not decoded";

    files.writePicture(QStringLiteral("manual/1.bmp"), solid(6, 4, Qt::red), "BMP");
    EXPECT_EQ(manualPage(manual, 1).pixel(0, 0), QColor(Qt::blue).rgb()) << "not decoded again";
    const qint64 key = manualPage(manual, 1).cacheKey();
    // QImage gives newly decoded data a new cache key even when the pixels are equal, so an equal
    // key shows that the stored image was handed out again.
    EXPECT_EQ(manualPage(manual, 1).cacheKey(), key) << "the same picture each showing";
}

} // namespace
} // namespace quibbler
