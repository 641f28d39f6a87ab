// The disc list's cover thumbnails: one tile per disc, made off the GUI
// thread the first time a row on screen asks for it, and kept within a
// budget of bytes.
#pragma once

#include "query/ThumbnailGeometry.h"

#include "query/ThumbnailCache.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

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

// The thumbnails of the disc list, at most a budget of bytes of them (the
// least recently used leave first). A disc's tile is read and drawn on a
// worker thread: until it is ready the list shows the no-cover tile with the
// disc's badge, and thumbnailReady tells when to paint it again, so no
// scroll waits on a file. Discs without a cover share that tile and take no
// room. Lives on the GUI thread; only the decoding runs elsewhere.
class CCoverThumbnailCache : public QObject {
    Q_OBJECT
public:
    // `noCover` is the picture of discs without a cover.
    explicit CCoverThumbnailCache(QImage noCover, std::size_t budgetBytes = quill::ThumbnailBudgetBytes(0));
    ~CCoverThumbnailCache() override;

    // Keeps the thumbnails made so far when the collection and size index
    // are the ones in use; otherwise starts over.
    void Use(const std::string &collection, int sizeIndex);
    void SetBudget(std::size_t bytes) { m_tiles.SetBudget(bytes); }

    // The disc's tile when it is ready (pending false); otherwise the
    // no-cover tile of its badge, with the real one being made (pending true).
    QPixmap Thumbnail(long discId, const CoverSource &source, bool *pending = nullptr);
    // Forgets the disc's tile, so that it is made again on its next request.
    void Remake(long discId) { m_tiles.Remove(discId); }
    // Waits until every tile asked for so far is made and delivered (the
    // benchmark and the tests; the window never waits).
    void Finish();

    quill::ThumbnailSize Size() const { return m_size; }
    QSize TileSize() const { return {m_size.width, m_size.height}; }
    std::size_t Bytes() const { return m_tiles.Bytes(); }
    std::size_t Count() const { return m_tiles.Count(); }
    std::size_t Budget() const { return m_tiles.Budget(); }

signals:
    void thumbnailReady(long discId);

private:
    struct Request {
        quill::ThumbnailKey key;
        QString coverPath;
        quill::ThumbnailBadge badge = quill::ThumbnailBadge::None;
        int generation = 0;
    };
    void StartOver();
    void Deliver(const quill::ThumbnailKey &key, int generation, QImage tile);
    // Decodes the newest request waiting (the rows on screen now).
    void DecodeNewest();

    QImage m_noCover;
    std::string m_collection;
    int m_sizeIndex = 0;
    int m_generation = 0;
    quill::ThumbnailSize m_size;
    quill::CThumbnailLru<QPixmap> m_tiles;
    // The no-cover tile of each badge.
    std::map<quill::ThumbnailBadge, QPixmap> m_blank;
    // Discs being made, by the key they are made from.
    std::unordered_map<long, quill::ThumbnailKey> m_pending;
    std::mutex m_queueMutex;
    std::deque<Request> m_queue; // newest at the back
    QThreadPool m_workers;
};
