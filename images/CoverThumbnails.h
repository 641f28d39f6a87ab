// The disc list's cover thumbnails: one tile per disc, made the first time a
// row asks for it and kept for as long as the collection and size stay.
#pragma once

#include "query/ThumbnailGeometry.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What a thumbnail is made of: the disc's cover file (empty for none) and
// the badge of its status.
struct CoverSource {
    QString coverPath;
    quill::ThumbnailBadge badge = quill::ThumbnailBadge::None;
};

// One tile: the cover fitted and centred, a light grey shadow, a grey
// pattern over discs without a status, the badge at the upper left. Outside
// the picture and its shadow the tile is transparent, so the list's own
// background shows. A null cover draws as a blank white picture.
QImage MakeCoverThumbnail(const QImage &cover, const quill::ThumbnailSize &size, quill::ThumbnailBadge badge);

// Reads a cover already reduced to the picture it will fill in the tile,
// which spares decoding a large scan at full size. Null when unreadable.
QImage LoadCoverForThumbnail(const QString &path, const quill::ThumbnailSize &size);

class CCoverThumbnailCache {
public:
    // `noCover` is the picture of discs without a cover (image 0).
    explicit CCoverThumbnailCache(QImage noCover);

    // Keeps the thumbnails made so far when the collection and size index
    // are the ones in use; otherwise starts over with image 0 alone.
    void Use(const std::string &collection, int sizeIndex);

    // The disc's thumbnail. `source` is asked only when the thumbnail is made
    // (first request, or the first after Remake); a cover that cannot be
    // read falls back to the no-cover picture.
    const QImage &Thumbnail(long discId, const std::function<CoverSource()> &source);

    // Makes the disc's thumbnail again on its next request, in the same slot
    // (its status changed).
    void Remake(long discId);

    // 0 when the disc has no thumbnail yet; image 0 is the no-cover picture.
    int IndexOf(long discId) const;
    const QImage &ImageAt(int index) const { return m_images.at(static_cast<size_t>(index)); }
    int ImageCount() const { return static_cast<int>(m_images.size()); }

    quill::ThumbnailSize Size() const { return m_size; }
    QSize TileSize() const { return {m_size.width, m_size.height}; }

private:
    void StartOver();
    QImage Make(const CoverSource &source) const;

    QImage m_noCover;
    std::string m_collection;
    int m_sizeIndex = 0;
    quill::ThumbnailSize m_size;
    std::vector<QImage> m_images;
    std::unordered_map<long, int> m_indexOfDisc;
    std::unordered_set<long> m_stale;
};
