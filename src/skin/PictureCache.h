#pragma once
// Small decoded pictures kept from one skin load to the next: a presentation switch
// loads the skin again, and its hundred or so segment pictures would otherwise be
// decoded again from files that have not changed.
//
// A picture is kept with its file's size and modification time (to the millisecond,
// finer than the system stamps files) and given back only while the file still has both. Only small pictures are kept,
// within a small total, so the cache never holds what a skin's panel does not: a
// backdrop is decoded again at each load.

#include "skin/Pictures.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

namespace quibbler {

class PictureCache {
public:
    static constexpr qint64 kMostPictureBytes = 256 * 1024;    // at four bytes per pixel
    static constexpr qint64 kMostTotalBytes = 8 * 1024 * 1024;

    // The picture kept for the file, if the file is as it was when it was kept.
    std::optional<PictureLoad> find(const QString& path, bool transparent) const;
    // Keeps a picture loaded from the file (or the file's refusal) if it is small.
    void keep(const QString& path, bool transparent, const PictureLoad& picture);

    // The one the skin loader uses.
    static PictureCache& shared();

private:
    struct FileStamp {
        qint64 size = 0;
        qint64 modifiedMs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Kept {
        FileStamp stamp;
        PictureLoad picture;
        qint64 bytes = 0;
    };
    static std::optional<FileStamp> stampOf(const QString& path);
    static QString keyOf(const QString& path, bool transparent);

    mutable std::mutex mutex_;
    QHash<QString, Kept> kept_;
    qint64 totalBytes_ = 0;
};

} // namespace quibbler
