#pragma once
// LoadManualPages: the size of the manual window and its 16 page pictures, from the
// "Manual" section of "Config.ini".

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace quibbler {

class IniFile;

inline constexpr int kManualPageCount = 16;

struct ManualSetup {
    int width = 250;    // client size of the manual window
    int height = 240;
    // Page n is pages[n - 1] when that holds a picture, otherwise the picture file
    // files[n - 1], whose header was checked and which is decoded when it is first
    // shown; the picture is kept from then on.
    std::array<QImage, kManualPageCount> pages;
    std::array<QString, kManualPageCount> files;
    QStringList problems;                        // messages for the user, in the order found
};

// A missing "Config.ini" is not reported: every key then takes its default.
// A missing page file gives that page MissingPicture, and so does one whose header
// cannot be read, which is reported as a problem. The pages themselves are decoded
// when first shown (manualPage), so a run that never opens the manual, or turns only
// a few pages, holds only those.
ManualSetup LoadManualPages(const QString& configPath);
// The same from a "Config.ini" already read.
ManualSetup LoadManualPages(const IniFile& ini);

// Page n's picture (1..16): the one held, or its file decoded now and held from now
// on; MissingPicture, held as well, when the file no longer gives one.
const QImage& manualPage(ManualSetup& setup, int n);

} // namespace quibbler
