#pragma once
// LoadManualPages: the size of the manual window and its 16 page pictures, from the
// "Manual" section of "Config.ini".

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace quibbler {

inline constexpr int kManualPageCount = 16;

struct ManualSetup {
    int width = 250;    // client size of the manual window
    int height = 240;
    std::array<QImage, kManualPageCount> pages;  // page n is pages[n - 1]
    QStringList problems;                        // messages for the user, in the order found
};

// A missing "Config.ini" is not reported: every key then takes its default.
// A missing page file gives that page MissingPicture.
ManualSetup LoadManualPages(const QString& configPath);

} // namespace quibbler
