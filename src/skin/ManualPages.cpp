#include "skin/ManualPages.h"

#include "skin/IniFile.h"
#include "skin/Pictures.h"
#include "skin/SkinValues.h"

namespace quibbler {

ManualSetup LoadManualPages(const QString& configPath)
{
    ManualSetup setup;
    IniFile ini;
    if (ini.open(configPath) == IniFile::OpenResult::Unreadable)
        setup.problems.append(QStringLiteral("Configuration file could not be read: %1").arg(configPath));

    constexpr QStringView manual = u"Manual";
    const QString directory = directoryFromText(ini.readString(manual, u"ManualDir", QStringLiteral("Graphics\\Manual\\")));
    setup.height = clientSide(ini.readInteger(manual, u"ManualHeight", setup.height));
    setup.width = clientSide(ini.readInteger(manual, u"ManualWidth", setup.width));

    for (int n = 1; n <= kManualPageCount; ++n) {
        // Pages are never drawn transparently; a missing file comes back as the placeholder.
        PictureLoad page = loadPicture(directory + QStringLiteral("%1.bmp").arg(n), false);
        if (!page.problem.isEmpty())
            setup.problems.append(page.problem);
        setup.pages[static_cast<std::size_t>(n - 1)] = std::move(page.picture);
    }
    ini.close();
    return setup;
}

} // namespace quibbler
