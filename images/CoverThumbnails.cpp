/*
 * Draws cover tiles and keeps a cache of them for the disc list. MakeCoverThumbnail paints one
 * tile with a shadow, a white picture area, the scaled cover, an optional grey pattern and a
 * badge, and LoadCoverForThumbnail reads a file already shrunk toward that picture size.
 * CCoverThumbnailCache runs on the GUI thread: Thumbnail builds a key from the file's path, size,
 * time of change, badge and size index, returns a cached or blank tile, and queues a request under
 * m_queueMutex for a one-thread pool. DecodeNewest pops the newest request, draws the tile and
 * posts it back to Deliver, which drops tiles from an older generation, stores the rest in the LRU
 * and emits thumbnailReady.
 */
#include "images/CoverThumbnails.h"
#include "images/CoverImage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "gui/QtStrings.h"

#include <algorithm>

using namespace quill;

namespace {

QRect ToQRect(const ThumbnailRect &r) { return {r.x, r.y, r.width, r.height}; }

QColor BadgeColour(ThumbnailBadge badge)
{
    switch (badge) {
    case ThumbnailBadge::Loaned: return {230, 120, 0};
    case ThumbnailBadge::Ordered: return {30, 90, 200};
    case ThumbnailBadge::Wishlist: return {200, 30, 140};
    case ThumbnailBadge::NoStatus: return {110, 110, 110};
    case ThumbnailBadge::None: break;
    }
    return {};
}

void DrawBadge(QPainter &painter, const ThumbnailRect &picture, ThumbnailBadge badge)
{
    if (badge == ThumbnailBadge::None)
        return;
    // The diameter is a quarter of the picture's shorter side, but never below 8. A 120×160
    // picture gets 30, and a 20×20 one gets 8. The ellipse is inset by one pixel so the white pen
    // stays inside.
    const int diameter = std::max(8, std::min(picture.width, picture.height) / 4);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(BadgeColour(badge));
    painter.drawEllipse(QRect(picture.x + 1, picture.y + 1, diameter - 2, diameter - 2));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

QImage MakeCoverThumbnail(const QImage &cover, const ThumbnailSize &size, ThumbnailBadge badge)
{
    QImage tile(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const ThumbnailRect picture = ThumbnailPictureRect(cover.width(), cover.height(), size);
    const QRect pictureRect = ToQRect(picture);

    QPainter painter(&tile);
    painter.fillRect(ToQRect(ThumbnailShadowRect(picture, size)), QColor(192, 192, 192));
    painter.fillRect(pictureRect, Qt::white);
    if (!cover.isNull()) {
        // Scaling ignores aspect ratio because the rectangle came from the cover's own width and
        // height. A cover already at that size is drawn without resampling.
        const QImage fitted = cover.size() == pictureRect.size()
                                  ? cover
                                  : cover.scaled(pictureRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(pictureRect.topLeft(), fitted);
    }
    // The pattern goes on before the badge, so the badge is drawn over it and stays solid.
    if (badge == ThumbnailBadge::NoStatus)
        painter.fillRect(pictureRect, QBrush(QColor(128, 128, 128), Qt::Dense4Pattern));
    DrawBadge(painter, picture, badge);
    return tile;
}

QImage LoadCoverForThumbnail(const QString &path, const ThumbnailSize &size)
{
    if (path.isEmpty() || !MayReadAsImage(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // A 1-bit or palette picture is read whole and turned into true colours,
    // and the tile reduces those; the reader never reduces its indexes.
    const QImage::Format format = reader.imageFormat();
    const bool palette =
        format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
    // When the reader reports no size, or the picture uses a palette, the file is read at full
    // size and scaled later when the tile is drawn.
    if (stored.isValid() && !palette) {
        // The reduction applies before a rotation tag turns the picture, so
        // a turned cover is fitted the way it will be shown.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? stored.transposed() : stored;
        const ThumbnailRect picture = ThumbnailPictureRect(shown.width(), shown.height(), size);
        const QSize fitted(picture.width, picture.height);
        // The reader only shrinks, never enlarges. A cover stored 2000×3000 with a 90° tag is
        // shown 3000×2000, and the fitted size is transposed back because the reduction happens
        // before the turn.
        if (fitted.width() < shown.width() || fitted.height() < shown.height())
            reader.setScaledSize(turned ? fitted.transposed() : fitted);
    }
    QImage image = reader.read();
    // Palette and sub-8-bit images become 32-bit, keeping alpha when there is any.
    if (image.colorCount() > 0 || image.depth() < 8)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

namespace {

// Requests beyond this many wait no longer: a fast scroll leaves the rows it
// passed behind, and they are asked for again if they come back on screen.
constexpr std::size_t kMaxQueued = 256;

} // namespace

CCoverThumbnailCache::CCoverThumbnailCache(QImage noCover, std::size_t budgetBytes)
    : m_noCover(std::move(noCover)), m_size(ThumbnailSizeFor(0)), m_tiles(budgetBytes)
{
    // One worker: the GUI thread keeps the other core.
    m_workers.setMaxThreadCount(1);
    // Builds the blank tiles for size index 0 before any Use call.
    StartOver();
}

CCoverThumbnailCache::~CCoverThumbnailCache()
{
    {
        std::lock_guard<std::mutex> guard(m_queueMutex);
        // Emptying the queue first makes tasks that have not started find nothing and return, so
        // the wait covers only the decode in progress.
        m_queue.clear();
    }
    m_workers.waitForDone();
}

void CCoverThumbnailCache::Use(const std::string &collection, int sizeIndex)
{
    // Same collection and size: the cached tiles stay.
    if (collection == m_collection && sizeIndex == m_sizeIndex)
        return;
    m_collection = collection;
    m_sizeIndex = sizeIndex;
    m_size = ThumbnailSizeFor(sizeIndex);
    StartOver();
}

void CCoverThumbnailCache::StartOver()
{
    // Deliveries carry the generation they were queued under, so tiles still in flight from before
    // this call are dropped in Deliver.
    ++m_generation;
    m_tiles.Clear();
    m_pending.clear();
    {
        std::lock_guard<std::mutex> guard(m_queueMutex);
        m_queue.clear();
    }
    m_blank.clear();
    for (ThumbnailBadge badge : {ThumbnailBadge::None, ThumbnailBadge::Loaned, ThumbnailBadge::Ordered,
                                 ThumbnailBadge::Wishlist, ThumbnailBadge::NoStatus})
        m_blank[badge] = QPixmap::fromImage(MakeCoverThumbnail(m_noCover, m_size, badge));
}

QPixmap CCoverThumbnailCache::Thumbnail(long discId, const CoverSource &source, bool *pending)
{
    if (pending)
        *pending = false;
    // StartOver fills a blank tile for each of the five badge values, so this lookup finds one.
    const QPixmap &blank = m_blank[source.badge];
    if (source.coverPath.isEmpty())
        return blank;
    // The file's size and time of change are part of the key: a cover
    // replaced under the same name is read again.
    const QFileInfo file(source.coverPath);
    if (!file.isFile())
        return blank;
    ThumbnailKey key{discId,
                     ToStdString(source.coverPath),
                     file.size(),
                     file.lastModified().toMSecsSinceEpoch(),
                     static_cast<int>(source.badge),
                     m_sizeIndex};
    if (const QPixmap *tile = m_tiles.Find(key))
        return *tile;
    if (pending)
        *pending = true;
    // A request for the same key is already waiting, so it is not queued twice; pending still
    // reports true.
    if (const auto asked = m_pending.find(discId); asked != m_pending.end() && asked->second == key)
        return blank;
    m_pending[discId] = key;
    {
        std::lock_guard<std::mutex> guard(m_queueMutex);
        m_queue.push_back(Request{std::move(key), source.coverPath, source.badge, m_generation});
        // Past the limit the oldest request is dropped and its disc is forgotten in m_pending, so
        // a later Thumbnail call for it queues again.
        if (m_queue.size() > kMaxQueued) {
            m_pending.erase(m_queue.front().key.discId);
            m_queue.pop_front();
        }
    }
    // Each request starts one task, but each task takes whichever request is newest. Tasks whose
    // requests were dropped find the queue empty and return.
    m_workers.start([this] { DecodeNewest(); });
    return blank;
}

void CCoverThumbnailCache::DecodeNewest()
{
    Request request;
    QImage noCover;
    ThumbnailSize size;
    {
        std::lock_guard<std::mutex> guard(m_queueMutex);
        if (m_queue.empty())
            return;
        request = std::move(m_queue.back());
        m_queue.pop_back();
        noCover = m_noCover;
        size = ThumbnailSizeFor(request.key.sizeIndex);
    }
    const QImage cover = LoadCoverForThumbnail(request.coverPath, size);
    // An unreadable cover falls back to the no-cover picture, still drawn with the disc's badge.
    QImage tile = MakeCoverThumbnail(cover.isNull() ? noCover : cover, size, request.badge);
    // The queued call runs Deliver on this object's thread, the GUI thread, so m_tiles and
    // m_pending are touched there without a lock.
    QMetaObject::invokeMethod(
        this,
        [this, key = std::move(request.key), generation = request.generation, tile = std::move(tile)]() mutable {
            Deliver(key, generation, std::move(tile));
        },
        Qt::QueuedConnection);
}

void CCoverThumbnailCache::Deliver(const ThumbnailKey &key, int generation, QImage tile)
{
    // A tile from before the last StartOver is thrown away.
    if (generation != m_generation)
        return;
    if (const auto asked = m_pending.find(key.discId); asked != m_pending.end() && asked->second == key)
        m_pending.erase(asked);
    QPixmap pixmap = QPixmap::fromImage(std::move(tile));
    // The cost is width × height × bytes per pixel; a 100×150 tile at depth 32 counts 60000 bytes.
    const auto bytes = static_cast<std::size_t>(pixmap.width()) * pixmap.height() * (pixmap.depth() / 8);
    m_tiles.Insert(key, std::move(pixmap), bytes);
    emit thumbnailReady(key.discId);
}

void CCoverThumbnailCache::Finish()
{
    m_workers.waitForDone();
    // Posted Deliver calls are dispatched here, so their tiles are in the cache and thumbnailReady
    // has fired when Finish returns.
    QCoreApplication::sendPostedEvents(this);
}
