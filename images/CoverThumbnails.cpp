#include "images/CoverThumbnails.h"
#include "images/CoverImage.h"

#include <QImageReader>
#include <QPainter>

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
        const QImage fitted = cover.size() == pictureRect.size()
            ? cover
            : cover.scaled(pictureRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(pictureRect.topLeft(), fitted);
    }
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
    const bool palette = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                         format == QImage::Format_Indexed8;
    if (stored.isValid() && !palette) {
        // The reduction applies before a rotation tag turns the picture, so
        // a turned cover is fitted the way it will be shown.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? stored.transposed() : stored;
        const ThumbnailRect picture = ThumbnailPictureRect(shown.width(), shown.height(), size);
        const QSize fitted(picture.width, picture.height);
        if (fitted.width() < shown.width() || fitted.height() < shown.height())
            reader.setScaledSize(turned ? fitted.transposed() : fitted);
    }
    QImage image = reader.read();
    if (image.colorCount() > 0 || image.depth() < 8)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

CCoverThumbnailCache::CCoverThumbnailCache(QImage noCover)
    : m_noCover(std::move(noCover)), m_size(ThumbnailSizeFor(0))
{
    StartOver();
}

void CCoverThumbnailCache::Use(const std::string &collection, int sizeIndex)
{
    if (collection == m_collection && sizeIndex == m_sizeIndex)
        return;
    m_collection = collection;
    m_sizeIndex = sizeIndex;
    m_size = ThumbnailSizeFor(sizeIndex);
    StartOver();
}

void CCoverThumbnailCache::StartOver()
{
    m_images.clear();
    m_indexOfDisc.clear();
    m_stale.clear();
    m_images.push_back(MakeCoverThumbnail(m_noCover, m_size, ThumbnailBadge::None));
}

const QImage &CCoverThumbnailCache::Thumbnail(long discId, const std::function<CoverSource()> &source)
{
    const auto found = m_indexOfDisc.find(discId);
    if (found != m_indexOfDisc.end() && !m_stale.contains(discId))
        return m_images[static_cast<size_t>(found->second)];

    QImage made = Make(source());
    if (found != m_indexOfDisc.end()) {
        m_stale.erase(discId);
        return m_images[static_cast<size_t>(found->second)] = std::move(made);
    }
    m_indexOfDisc.emplace(discId, ImageCount());
    m_images.push_back(std::move(made));
    return m_images.back();
}

void CCoverThumbnailCache::Remake(long discId)
{
    if (m_indexOfDisc.contains(discId))
        m_stale.insert(discId);
}

int CCoverThumbnailCache::IndexOf(long discId) const
{
    const auto found = m_indexOfDisc.find(discId);
    return found == m_indexOfDisc.end() ? 0 : found->second;
}

QImage CCoverThumbnailCache::Make(const CoverSource &source) const
{
    QImage cover = LoadCoverForThumbnail(source.coverPath, m_size);
    return MakeCoverThumbnail(cover.isNull() ? m_noCover : cover, m_size, source.badge);
}
