/*
 * Builds a small skin in a temporary folder and runs a real simulator and main window on it. The
 * constructor writes the stored settings, the pictures and Config.ini; editSkin() may then change
 * that file, and create() reads the result, so edits must come before it. The remaining methods
 * need the window or look at the settings store from outside.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace quibbler::test {

namespace {

void save(const QImage& picture, const QString& path) { picture.save(path, "PNG"); }

QImage solid(int w, int h, QColor colour)
{
    // The alpha channel lets the constructor clear the device's corner; without it transparent
    // pixels would turn opaque.
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

ShellFixture::ShellFixture(const QByteArray& storedSettings)
{
    if (!storedSettings.isEmpty())
        settings_.writeByHand(storedSettings);
    skinFolder_ = skin_.path();
    QImage device = solid(100, 200, QColor(200, 190, 170));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            device.setPixelColor(x, y, Qt::transparent);
    save(device, skin_.filePath("device.png"));
    save(solid(20, 10, Qt::darkGray), skin_.filePath("pressed.png"));
    save(solid(8, 8, Qt::black), skin_.filePath("segment.png"));
    QFile config(skin_.filePath("Config.ini"));
    config.open(QIODevice::WriteOnly);
    QByteArray ini = "[Common]\nSkinDir=" + skinFolder_.toUtf8() + "\nGameWidth=100\nGameHeight=200\n"
                     "[Image1]\nFilename=device.png\nWidth=100\nHeight=200\n"
                     "[Image2]\nLeft=10\nTop=10\nWidth=80\nHeight=40\n";
    // The five buttons: pressed look and click area share a box.
    const struct {
        int down, top, left, topEdge;
    } buttons[] = {{3, 4, 10, 150}, {5, 6, 40, 150}, {7, 8, 70, 150}, {10, 11, 10, 175}, {12, 13, 70, 175}};
    // The first entry gives [Image3] the pressed picture and [Image4] the same 20 x 10 box at 10,
    // 150 without one.
    for (const auto& b : buttons) {
        const QByteArray place = "Left=" + QByteArray::number(b.left) + "\nTop=" + QByteArray::number(b.topEdge) +
                                 "\nWidth=20\nHeight=10\n";
        ini += "[Image" + QByteArray::number(b.down) + "]\nFilename=pressed.png\n" + place;
        ini += "[Image" + QByteArray::number(b.top) + "]\n" + place;
    }
    ini += "[Image9]\nLeft=40\nTop=175\nWidth=20\nHeight=10\n";  // the set button
    for (int n = 14; n <= 104; ++n)  // every LCD segment an 8 x 8 square in the middle
        ini += "[Image" + QByteArray::number(n) + "]\nFilename=segment.png\nLeft=46\nTop=100\nWidth=8\nHeight=8\n";
    config.write(ini);
}

void ShellFixture::editSkin(const QByteArray& from, const QByteArray& to) const
{
    QFile config(skin_.filePath("Config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QByteArray ini = config.readAll();
    config.close();
    ASSERT_TRUE(ini.contains(from)) << from.constData();
    // Changes every match: "Width=100" would hit both GameWidth and the width in [Image1], so pass
    // a text that occurs once.
    ini.replace(from, to);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(ini);
}

long long area(const QRegion& region)
{
    // A region's rectangles never overlap, so each pixel counts once: 100 x 200 without a 10 x 10
    // corner gives 19900.
    long long pixels = 0;
    for (const QRect& r : region)
        pixels += static_cast<long long>(r.width()) * r.height();
    return pixels;
}

void ShellFixture::create()
{
    // The old window refers to the old simulator, so it goes first when create() is called again.
    window_.reset();
    simulator_ = std::make_unique<Simulator>();
    window_ = std::make_unique<MainWindow>(*simulator_, skin_.filePath("Config.ini"));
    simulator_->loadStoredChoices();
    simulator_->storeKeyChoices();
    window_->applyButtonHints(UpdateButtonHints(simulator_->bindings()));
}

StartDialog::ShowDevice ShellFixture::showDevice()
{
    // Looks up window_ when called, so the fixture must outlive the callback.
    return [this](bool splashTicked) {
        window_->setStartDialogMenuTick(splashTicked);
        window_->showPlaced();
    };
}

QString ShellFixture::stored(const char* name) const
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrick"), QStringLiteral("Larkspur50"));
    // A name not stored gives an empty string.
    return store.value(QLatin1String(name)).toString();
}

} // namespace quibbler::test
