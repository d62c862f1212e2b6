/*
 * Reads the manual window's size and checks the page files without decoding them, leaving each
 * page as either a file path or a placeholder picture. manualPage later turns a path into a
 * picture inside the same ManualSetup, so the reference it returns lasts only as long as that
 * object.
 */
#include "skin/ManualPages.h"

#include "skin/IniFile.h"
#include "skin/Pictures.h"
#include "skin/SkinValues.h"

#include <algorithm>

namespace quibbler {

ManualSetup LoadManualPages(const QString& configPath)
{
    IniFile ini;
    const bool unreadable = ini.open(configPath) == IniFile::OpenResult::Unreadable;
    ManualSetup setup = LoadManualPages(ini);
    // Prepended because page problems may already be in the list.
    if (unreadable)
        setup.problems.prepend(QStringLiteral("Configuration file could not be read: %1").arg(configPath));
    return setup;
}

ManualSetup LoadManualPages(const IniFile& ini)
{
    ManualSetup setup;
    constexpr QStringView manual = u"Manual";
    const QString directory = directoryFromText(ini.readString(manual, u"ManualDir", QStringLiteral("Graphics\\Manual\\")));
    setup.height = clientSide(ini.readInteger(manual, u"ManualHeight", setup.height));
    setup.width = clientSide(ini.readInteger(manual, u"ManualWidth", setup.width));

    for (int n = 1; n <= kManualPageCount; ++n) {
        // Pages are never drawn transparently; a missing file comes back as the placeholder.
        const QString file = directory + QStringLiteral("%1.bmp").arg(n);
        PictureLoad page = checkPicture(file);
        const auto slot = static_cast<std::size_t>(n - 1);
        if (!page.problem.isEmpty())
            setup.problems.append(page.problem);
        // A page that passed has a null picture, so its path is stored instead; otherwise the path
        // stays empty, which keeps manualPage from trying the file.
        if (page.status == PictureStatus::Loaded)
            setup.files[slot] = file;
        else
            setup.pages[slot] = std::move(page.picture);
    }
    return setup;
}

const QImage& manualPage(ManualSetup& setup, int n)
{
    // Out-of-range numbers are clamped: 0 gives page 1, 20 gives page 16.
    const auto slot = static_cast<std::size_t>(std::clamp(n, 1, kManualPageCount) - 1);
    if (setup.pages[slot].isNull() && !setup.files[slot].isEmpty()) {
        setup.pages[slot] = loadPicture(setup.files[slot], false).picture;
        setup.files[slot].clear();  // decoded once: later showings use the picture held
    }
    return setup.pages[slot];
}

} // namespace quibbler
