#pragma once
// Who made the program and where to find them: shown by the start dialog and the
// about window. Kept in one place so that a packager can change it.

#include <QString>

namespace quibbler::identity {

inline const QString kTitle = QStringLiteral("Quibbler (Orvane, Brisko) Simulator");
inline const QString kVersion = QStringLiteral("Version 5.00 * Final *");
inline const QString kReleaseLine = QStringLiteral("released by the Quibbler Simulator project, December 2026");

// The website as shown; its address and the donation page's follow from it.
inline const QString kWebsiteText = QStringLiteral("www.example.org/sim/");
inline const QString kWebsiteUrl = QStringLiteral("http://") + kWebsiteText;
inline const QString kDonationUrl = kWebsiteUrl + QStringLiteral("tipjar/");
inline const QString kEmail = QStringLiteral("quibbler@example.org");

// The about window's five lines about its makers.
inline const QString kMakerName = QStringLiteral("Quibbler Simulator project");
inline const QString kMakerBirthplace = QStringLiteral("Debian 12");
inline const QString kMakerBirthdate = QStringLiteral("31 Dec 2026");
inline const QString kMakerOccupation = QStringLiteral("LCD game preservation");
inline const QString kMakerHobby = QStringLiteral("pocket games");

} // namespace quibbler::identity
