#include "skin/SkinLoader.h"

#include "platform/BackgroundWork.h"
#include "skin/IniFile.h"
#include "skin/LatePictures.h"
#include "skin/PictureCache.h"
#include "skin/Pictures.h"
#include "skin/SkinValues.h"

#include <QHash>
#include <QRect>

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace quibbler {

namespace {

// The skin's pictures are declared first in Id, in the order the file numbers them.
constexpr SkinImageTable kSkinImageOrder = [] {
    SkinImageTable order{};
    for (int n = 1; n <= kSkinPictureCount; ++n)
        order[static_cast<std::size_t>(n - 1)] = idAt(n - 1);
    return order;
}();

constexpr bool sectionConfigures(int n, std::string_view component)
{
    return info(kSkinImageOrder[static_cast<std::size_t>(n - 1)]).name == component;
}
static_assert(sectionConfigures(1, "im_background"));
static_assert(sectionConfigures(2, "im_background_screen_top"));
static_assert(sectionConfigures(3, "btn_game_a_down"));
static_assert(sectionConfigures(9, "btn_set_top"));
static_assert(sectionConfigures(13, "btn_right_top"));
static_assert(sectionConfigures(14, "im_panel_game_a"));
static_assert(sectionConfigures(25, "im_panel_bell"));
static_assert(sectionConfigures(26, "im_panel_digit_pos_1"));
static_assert(sectionConfigures(31, "im_panel_miss_1"));
static_assert(sectionConfigures(34, "im_panel_number_0"));
static_assert(sectionConfigures(44, "im_panel_number_small_0"));
static_assert(sectionConfigures(54, "im_hero_1_1"));
static_assert(sectionConfigures(67, "im_hero_3_6"));
static_assert(sectionConfigures(68, "im_item_1_1"));
static_assert(sectionConfigures(86, "im_item_1_got"));
static_assert(sectionConfigures(89, "im_item_1_miss"));
static_assert(sectionConfigures(92, "im_item_top_1_1"));
static_assert(sectionConfigures(104, "im_item_top_3_5"));
static_assert(index(Id::im_backdrop) == kSkinPictureCount, "the window's own pictures follow the skin's");

constexpr QStringView kCommon = u"Common";
constexpr QStringView kFullscreen = u"Fullscreen";
constexpr QStringView kVideoMode = u"VideoMode";


// The keys of section "Image<n>", the section of the skin's picture n, made ready once.
struct ImageKeys {
    IniFile::Name filename, left, top, width, height;
};
const ImageKeys& imageKeys(int n)
{
    static const std::vector<ImageKeys> keys = [] {
        std::vector<ImageKeys> made;
        made.reserve(kSkinPictureCount);
        for (int i = 1; i <= kSkinPictureCount; ++i) {
            const QString section = QStringLiteral("Image%1").arg(i);
            made.push_back({{section, u"Filename"}, {section, u"Left"}, {section, u"Top"}, {section, u"Width"},
                            {section, u"Height"}});
        }
        return made;
    }();
    return keys[static_cast<std::size_t>(n - 1)];
}

struct PictureFile {
    QString path;
    bool transparent = false;
    bool checkOnly = false;  // its file and header only
};

struct LoadContext {
    Panel& panel;
    WindowLook& window;
    const IniFile& ini;
    QStringList& problems;
    // The pictures this load names, decoded before it starts (see decodeAhead); with
    // `late`, only their files and headers are checked then, and the pictures are
    // decoded after the load returns, into `late`.
    QHash<QString, PictureLoad> decoded;
    LatePictures* late = nullptr;
    std::vector<Id> lateIds;
    std::vector<PictureFile> lateFiles;

    void note(const QString& problem)
    {
        if (!problem.isEmpty())
            problems.append(problem);
    }

    // The picture for the component, drawn as the component draws; a file that is
    // there but gives no picture is reported and yields the placeholder.
    PictureLoad load(Id id, const QString& path)
    {
        const auto found = decoded.constFind(decodedKey(path, info(id).transparent));
        PictureLoad picture = found != decoded.constEnd() ? *found : loadPicture(path, info(id).transparent);
        note(picture.problem);
        return picture;
    }

    static QString decodedKey(const QString& path, bool transparent)
    {
        return (transparent ? QLatin1Char('t') : QLatin1Char('o')) + path;
    }

    // Puts the picture into the component, or, when only its file was checked and it
    // should decode, leaves it for after the load.
    void put(Id id, const QString& path, const PictureLoad& picture)
    {
        if (picture.status == PictureStatus::Loaded && picture.picture.isNull()) {
            lateIds.push_back(id);
            lateFiles.push_back({path, info(id).transparent, false});
            return;
        }
        panel.setPicture(id, picture.picture);
    }

    // Loads the named file into the component when the file is there; true if it was.
    // The backdrop and the logo get no placeholder for a missing file.
    bool loadIfPresent(Id id, const QString& path)
    {
        const PictureLoad picture = load(id, path);
        if (picture.status == PictureStatus::Missing)
            return false;
        put(id, path, picture);
        return true;
    }
};

void loadFullscreen(LoadContext& c, const QSize& screen)
{
    const QString backdropDir =
        directoryFromText(c.ini.readString(kFullscreen, u"BackdropDir", QStringLiteral("Graphics\\Backdrops\\")));

    if (const auto path = picturePath(backdropDir, c.ini.readString(kFullscreen, u"BackdropFile", QStringLiteral("nil")));
        path && c.loadIfPresent(Id::im_backdrop, *path)) {
        c.panel.setStretch(Id::im_backdrop, c.ini.readInteger(kFullscreen, u"BackdropStretch", 0) != 0);
        c.panel.setVisible(Id::im_backdrop, true);
    }

    const ColourRead background = readColour(c.ini, kFullscreen, u"BgColor", QStringLiteral("$00000000"));
    c.note(background.problem);
    c.window.colour = background.colour;
    c.window.colourKey = false;

    const QString offsetX = c.ini.readString(kFullscreen, u"GameOffsetX", QStringLiteral("Center"));
    const QString offsetY = c.ini.readString(kFullscreen, u"GameOffsetY", QStringLiteral("Center"));
    c.window.gameOffset = gameOffsetWithinLimits(
        QPoint(gameOffsetX(offsetX, screen.width(), c.window.clientWidth), gameOffsetY(offsetY)));
    c.window.centredX = gameOffsetX(offsetX, 0, 0) == 0;
    // A device area wholly off the screen shows nothing but the backdrop: say why.
    const QRect device(c.window.gameOffset, c.window.gameSize);
    if (!device.intersects(QRect(QPoint(0, 0), screen)))
        c.note(QStringLiteral("GameOffsetX=%1 and GameOffsetY=%2 put the device (%3 x %4 pixels) outside the "
                              "screen (%5 x %6 pixels)")
                   .arg(offsetX, offsetY, QString::number(c.window.gameSize.width()),
                        QString::number(c.window.gameSize.height()), QString::number(screen.width()),
                        QString::number(screen.height())));

    c.window.clientWidth = screen.width();
    c.window.clientHeight = screen.height();

    if (const auto path = picturePath(backdropDir, c.ini.readString(kFullscreen, u"LogoFile", QStringLiteral("nil")));
        path && c.loadIfPresent(Id::im_backdrop_logo, *path)) {
        const QSize logo = c.panel[Id::im_backdrop_logo].picture.size();
        c.panel.setVisible(Id::im_backdrop_logo, true);
        const int right = c.window.clientWidth - logo.width();
        const int bottom = c.window.clientHeight - logo.height();
        QPoint place(c.panel[Id::im_backdrop_logo].box.left, c.panel[Id::im_backdrop_logo].box.top);
        switch (c.ini.readInteger(kFullscreen, u"LogoPosition", 1)) {
        case 0: place = QPoint(0, 0); break;
        case 1: place = QPoint(right, 0); break;
        case 2: place = QPoint(0, bottom); break;
        case 3: place = QPoint(right, bottom); break;
        default: break;  // any other corner leaves the logo where it is
        }
        c.panel.setBox(Id::im_backdrop_logo, Box{place.x(), place.y(), logo.width(), logo.height()});
    }
}

void loadWindowed(LoadContext& c)
{
    const ColourRead key = readColour(c.ini, kVideoMode, u"TranspColor", QStringLiteral("$00ff00ff"));
    c.note(key.problem);
    c.window.colour = key.colour;
    c.window.keyColour = key.colour;
    c.window.colourKey = true;
    c.panel.setVisible(Id::im_backdrop, false);
    c.panel.setVisible(Id::im_backdrop_logo, false);
    c.window.gameOffset = QPoint(0, 0);
}

// Decodes (or only checks) the files on a few threads at once; the pictures come back
// in the order given.
std::vector<PictureLoad> loadPictures(const std::vector<PictureFile>& files)
{
    std::vector<PictureLoad> pictures(files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            const PictureFile& f = files[i];
            pictures[i] = f.checkOnly ? checkPicture(f.path, f.transparent) : loadPicture(f.path, f.transparent);
        }
    };
    // A helper costs more to start than a few small files take to read: one helper for
    // every kFilesPerHelper files, up to kMostThreads threads in all, this one included.
    constexpr std::size_t kMostThreads = 4;
    constexpr std::size_t kFilesPerHelper = 16;
    const std::size_t helperCount = std::min({files.size() / kFilesPerHelper, kMostThreads - 1,
                                              static_cast<std::size_t>(std::max(1, backgroundThreadCount())) - 1});
    std::vector<BackgroundWork<void>> helpers;
    helpers.reserve(helperCount);
    for (std::size_t t = 0; t < helperCount; ++t)
        helpers.push_back(startInBackground(work));
    work();
    for (BackgroundWork<void>& helper : helpers)
        helper.wait();  // the last files the helpers took
    return pictures;
}

// Every picture file the load will read, decoded at once (or, for a load whose
// pictures come late, checked), so that the load itself (which applies them in its
// order, problems included) waits for none of them. The logo is always decoded: its
// size places it.
// The picture file each image section names, if any; entry n - 1 for "Image<n>".
using SkinPicturePaths = std::array<std::optional<QString>, kSkinPictureCount>;

SkinPicturePaths skinPicturePaths(const IniFile& ini, const QString& skinDir)
{
    SkinPicturePaths paths;
    for (int n = 1; n <= kSkinPictureCount; ++n)
        paths[static_cast<std::size_t>(n - 1)] = picturePath(skinDir, ini.readString(imageKeys(n).filename, QString()));
    return paths;
}

void decodeAhead(LoadContext& c, bool isFullscreen, const SkinPicturePaths& paths)
{
    std::vector<PictureFile> files;
    // A file two components draw alike is read once: whether it is only checked, by key.
    QHash<QString, bool> named;
    PictureCache& cache = PictureCache::shared();
    const auto name = [&](Id id, const std::optional<QString>& path) {
        if (!path)
            return;
        const bool transparent = info(id).transparent;
        const bool checkOnly = c.late != nullptr && id != Id::im_backdrop_logo;
        QString key = LoadContext::decodedKey(*path, transparent);
        if (const auto listed = named.constFind(key); listed != named.constEnd() && (checkOnly || !*listed))
            return;
        // Pictures left to decode later stay so: their problems come when they are taken.
        if (std::optional<PictureLoad> kept = checkOnly ? std::nullopt : cache.find(*path, transparent)) {
            c.decoded.insert(key, std::move(*kept));
            named.insert(std::move(key), false);
            return;
        }
        named.insert(std::move(key), checkOnly);
        files.push_back({*path, transparent, checkOnly});
    };
    if (isFullscreen) {
        const QString backdropDir =
            directoryFromText(c.ini.readString(kFullscreen, u"BackdropDir", QStringLiteral("Graphics\\Backdrops\\")));
        name(Id::im_backdrop, picturePath(backdropDir, c.ini.readString(kFullscreen, u"BackdropFile", QStringLiteral("nil"))));
        name(Id::im_backdrop_logo, picturePath(backdropDir, c.ini.readString(kFullscreen, u"LogoFile", QStringLiteral("nil"))));
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
        name(kSkinImageOrder[i], paths[i]);
    std::vector<PictureLoad> pictures = loadPictures(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        cache.keep(files[i].path, files[i].transparent, pictures[i]);
        c.decoded.insert(LoadContext::decodedKey(files[i].path, files[i].transparent), std::move(pictures[i]));
    }
}

void loadSkinPictures(LoadContext& c, const SkinPicturePaths& paths)
{
    for (int n = 1; n <= kSkinPictureCount; ++n) {
        const Id id = kSkinImageOrder[static_cast<std::size_t>(n - 1)];
        const ImageKeys& keys = imageKeys(n);
        // An unnamed picture keeps what the component has, e.g. the previous load's.
        if (const auto& path = paths[static_cast<std::size_t>(n - 1)])
            c.put(id, *path, c.load(id, *path));  // MissingPicture for a missing file
        const int height = c.ini.readInteger(keys.height, 0);
        const int left = c.ini.readInteger(keys.left, 0);
        const int top = c.ini.readInteger(keys.top, 0);
        const int width = c.ini.readInteger(keys.width, 0);
        c.panel.setBox(id, skinBox(left, top, width, height, c.window.gameOffset));
    }
}

// What every load ends with, also the one that found no "Config.ini".
void finish(Panel& panel, const WindowLook& window, bool isFullscreen)
{
    panel.setVisible(Id::btn_game_menu_top, isFullscreen);
    panel.setVisible(Id::btn_game_menu_background, isFullscreen);
    panel.setBox(Id::btn_game_menu_background, kGameMenuClosed);
    panel.setBox(Id::btn_game_menu_top, kGameMenuClosed);
    // The backdrop always covers the client area; the window centres or stretches
    // its picture inside this box.
    panel.setBox(Id::im_backdrop, Box{0, 0, window.clientWidth, window.clientHeight});
    // The set button's picture is always stretched to fill its box.
    panel.setStretch(Id::btn_set_top, true);
}

} // namespace

const SkinImageTable& SkinImageOrder()
{
    return kSkinImageOrder;
}

SkinLoadOutcome LoadGameSkin(Panel& panel, WindowLook& window, bool isFullscreen, const SkinSource& source,
                             LatePictures* late)
{
    SkinLoadOutcome outcome;
    IniFile ini;
    switch (ini.open(source.configPath)) {
    case IniFile::OpenResult::Missing:
        outcome.configMissing = true;
        finish(panel, window, isFullscreen);
        return outcome;
    case IniFile::OpenResult::Unreadable:
        // Read as an empty file: every key takes its default.
        outcome.problems.append(QStringLiteral("Configuration file could not be read: %1").arg(source.configPath));
        break;
    case IniFile::OpenResult::Opened:
        if (ini.truncated())
            outcome.problems.append(
                QStringLiteral("Configuration file is larger than %1 MiB; only its beginning was read: %2")
                    .arg(IniFile::kMaxFileBytes >> 20)
                    .arg(source.configPath));
        break;
    }
    outcome.problems += LoadGameSkin(panel, window, isFullscreen, ini, source.screen, late).problems;
    return outcome;
}

SkinLoadOutcome LoadGameSkin(Panel& panel, WindowLook& window, bool isFullscreen, const IniFile& ini, QSize screen,
                             LatePictures* late)
{
    SkinLoadOutcome outcome;
    LoadContext context{panel, window, ini, outcome.problems, {}, late, {}, {}};
    const QString skinDir = directoryFromText(ini.readString(kCommon, u"SkinDir", QStringLiteral("Graphics\\Skin\\")));
    const SkinPicturePaths paths = skinPicturePaths(ini, skinDir);
    decodeAhead(context, isFullscreen, paths);
    const SideRead height = readWindowSide(ini, kCommon, u"GameHeight", 656);
    const SideRead width = readWindowSide(ini, kCommon, u"GameWidth", 317);
    context.note(width.problem);
    context.note(height.problem);
    window.clientHeight = height.side;
    window.clientWidth = width.side;
    window.gameSize = QSize(window.clientWidth, window.clientHeight);
    window.unlitSegments = std::clamp(ini.readInteger(kCommon, u"UnlitSegments", 0), 0, 100);

    if (isFullscreen)
        loadFullscreen(context, screen);
    else
        loadWindowed(context);

    loadSkinPictures(context, paths);
    if (late && !context.lateIds.empty()) {
        // The backdrop, named first, is by far the largest: it starts first.
        late->add(std::move(context.lateIds),
                  [files = std::move(context.lateFiles)] { return loadPictures(files); });
    }
    finish(panel, window, isFullscreen);
    return outcome;
}

} // namespace quibbler
