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

QColor pageColour(int n) { return QColor(n * 10, 255 - n * 10, 100); }

TEST(ManualPages, LoadsSixteenPagesAndGivesAMissingOneThePlaceholder)
{
    const SkinFiles files;
    for (int n = 1; n <= kManualPageCount; ++n)
        if (n != 7)
            files.writePicture(QStringLiteral("manual/%1.bmp").arg(n), solid(4, 3, pageColour(n)), "BMP");
    files.writeConfig("[Manual]\nManualDir=" + files.path("manual").replace('/', '\\').toUtf8() +
                      "\nManualWidth=400\nManualHeight=300\n");

    const ManualSetup manual = LoadManualPages(files.config());
    EXPECT_EQ(manual.width, 400);
    EXPECT_EQ(manual.height, 300);
    EXPECT_TRUE(manual.problems.isEmpty());
    for (int n = 1; n <= kManualPageCount; ++n) {
        SCOPED_TRACE(n);
        const QImage& page = manual.pages[static_cast<std::size_t>(n - 1)];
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
    ASSERT_TRUE(QDir::setCurrent(files.root()));
    const ManualSetup manual = LoadManualPages(files.config());
    QDir::setCurrent(before);

    EXPECT_EQ(manual.width, 250);
    EXPECT_EQ(manual.height, 240);
    EXPECT_EQ(manual.pages[2].size(), QSize(5, 5));
    expectMissingPicture(manual.pages[0], false);
    expectMissingPicture(manual.pages[3], false);
    EXPECT_EQ(manual.problems, QStringList{"Picture file could not be read: Graphics/Manual/4.bmp"});
}

} // namespace
} // namespace quibbler
