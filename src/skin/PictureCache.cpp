/*
 * Holds decoded pictures in a hash under one mutex, with a running byte total. find returns an
 * entry only while the file's present stamp equals the stored one; keep applies the size limits
 * before it inserts.
 */
#include "skin/PictureCache.h"

#include <QDateTime>
#include <QFileInfo>

namespace quibbler {

std::optional<PictureCache::FileStamp> PictureCache::stampOf(const QString& path)
{
    const QFileInfo file(path);  // one look at the file
    if (!file.isFile())
        return std::nullopt;
    return FileStamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
}

// The prefix keeps a file's two drawings apart: "a.bmp" becomes "ta.bmp" when transparent,
// "oa.bmp" when not.
QString PictureCache::keyOf(const QString& path, bool transparent)
{
    return (transparent ? QLatin1Char('t') : QLatin1Char('o')) + path;
}

std::optional<PictureLoad> PictureCache::find(const QString& path, bool transparent) const
{
    const std::lock_guard lock(mutex_);
    const auto found = kept_.constFind(keyOf(path, transparent));
    if (found == kept_.constEnd())
        return std::nullopt;
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp || !(*stamp == found->stamp))
        return std::nullopt;
    return found->picture;
}

void PictureCache::keep(const QString& path, bool transparent, const PictureLoad& picture)
{
    // A picture only checked (none decoded yet) and a missing file are not kept.
    if (picture.status == PictureStatus::Missing || picture.picture.isNull())
        return;
    // Widened before multiplying, so the product is not computed in int. A 256 x 256 picture takes
    // 262144 bytes, exactly the limit, and is kept.
    const qint64 bytes = qint64{picture.picture.width()} * picture.picture.height() * 4;
    if (bytes > kMostPictureBytes)
        return;
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp)
        return;
    const std::lock_guard lock(mutex_);
    const QString key = keyOf(path, transparent);
    // A replaced entry's bytes leave the total first, or reloading a changed file would count it
    // twice.
    if (const auto old = kept_.constFind(key); old != kept_.constEnd())
        totalBytes_ -= old->bytes;
    if (totalBytes_ + bytes > kMostTotalBytes) {
        kept_.clear();  // another skin's pictures, most likely: start again
        totalBytes_ = 0;
    }
    kept_.insert(key, Kept{*stamp, picture, bytes});
    totalBytes_ += bytes;
}

PictureCache& PictureCache::shared()
{
    static PictureCache cache;
    return cache;
}

} // namespace quibbler
