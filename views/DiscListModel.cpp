/*
 * Serves the disc list to Qt item views as a table model. m_rows opens a sort plan and answers
 * each row's cell text, disc id and status, while m_columns maps each view section to a column id.
 * Icons are status pixmaps drawn once at 16 and 32 pixels or, in thumbnail mode, cover tiles from
 * a cache. Tiles that arrive late are tracked in m_waiting and repainted when ready. Cached cell
 * text is forgotten whenever the cell settings, the look or a stored edit changes it, and drags
 * carry the rows' disc ids as one encoded block.
 */
#include "views/DiscListModel.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <set>

#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"
#include "images/CoverThumbnails.h"
#include "query/DropActions.h"
#include "query/ThumbnailGeometry.h"
#include "shell/DesktopLook.h"

using namespace quill;

QPixmap StatusIconPixmap(StatusIcon icon, int size)
{
    // Drawn at the screen's own scale, so the icon stays sharp at 150% and 200%.
    const qreal ratio = qMax<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    // The backing store is in device pixels: a 16-pixel icon at a ratio of 1.5 gives qCeil(24.0) =
    // 24 pixels, and the ratio set next makes it paint as 16 logical pixels.
    QPixmap pixmap(qCeil(size * ratio), qCeil(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF disc(s * 0.08, s * 0.08, s * 0.84, s * 0.84);
    // Every disc icon shares this shape: a ring inset 8% on each side, with a pen 1 pixel wide at
    // size 16 and 2 at size 32, and a white hole of radius 12% at its centre.
    auto drawDisc = [&](const QColor &rim, const QColor &face) {
        p.setPen(QPen(rim, qMax(1.0, s / 16)));
        p.setBrush(face);
        p.drawEllipse(disc);
        p.setBrush(Qt::white);
        p.drawEllipse(disc.center(), s * 0.12, s * 0.12);
    };
    switch (icon) {
    case iconVHS: {
        const QRectF box(s * 0.05, s * 0.22, s * 0.9, s * 0.56);
        p.setPen(QPen(QColor(40, 40, 40), qMax(1.0, s / 16)));
        p.setBrush(QColor(70, 70, 70));
        p.drawRoundedRect(box, s * 0.06, s * 0.06);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(s * 0.3, s * 0.5), s * 0.1, s * 0.1);
        p.drawEllipse(QPointF(s * 0.7, s * 0.5), s * 0.1, s * 0.1);
        break;
    }
    case iconLaserdisc: drawDisc(QColor(120, 100, 40), QColor(230, 200, 90)); break;
    case iconOwned: drawDisc(QColor(30, 80, 150), QColor(120, 170, 230)); break;
    // The loaned icon is the owned disc with a red triangle over its lower right quarter.
    case iconOwnedLoaned: {
        drawDisc(QColor(30, 80, 150), QColor(120, 170, 230));
        QPainterPath arrow;
        arrow.moveTo(s * 0.55, s * 0.95);
        arrow.lineTo(s * 0.95, s * 0.75);
        arrow.lineTo(s * 0.55, s * 0.55);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 60, 40));
        p.drawPath(arrow);
        break;
    }
    case iconOrdered: drawDisc(QColor(30, 120, 50), QColor(130, 210, 140)); break;
    case iconWishlist: drawDisc(QColor(150, 60, 120), QColor(230, 150, 210)); break;
    // Any value without a case of its own falls back to the grey disc.
    case iconNone:
    default: drawDisc(QColor(120, 120, 120), QColor(215, 215, 215)); break;
    }
    return pixmap;
}

CDiscListModel::CDiscListModel(CQuillDatabase &db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_rows(db, CellSettings())
{
    // Both sizes are drawn once here for the icon values 0 to 7. Index 0 holds the small set and
    // index 1 the large one, as Decoration picks them.
    for (int i = 0; i < 8; ++i) {
        m_icons[0][i] = StatusIconPixmap(static_cast<StatusIcon>(i), 16);
        m_icons[1][i] = StatusIconPixmap(static_cast<StatusIcon>(i), 32);
    }
    RefreshLook();
}

CDiscListModel::~CDiscListModel() = default;

QString CDiscListModel::MovieMimeType() { return QString::fromStdString(quill::ListDragType(kindMovie)); }
QString CDiscListModel::FolderMimeType() { return QString::fromStdString(quill::ListDragType(kindFolder)); }

bool CDiscListModel::Show(const SortPlan &plan)
{
    // The reset brackets the reopen so views drop every row they hold. Tiles awaited for the old
    // rows are forgotten with it.
    beginResetModel();
    m_waiting.clear();
    const bool opened = m_rows.Open(plan);
    endResetModel();
    return opened;
}

void CDiscListModel::Clear()
{
    beginResetModel();
    m_waiting.clear();
    m_rows.Close();
    endResetModel();
}

void CDiscListModel::SetColumns(std::vector<int> subitems)
{
    beginResetModel();
    m_columns = std::move(subitems);
    endResetModel();
}

int CDiscListModel::ColumnId(int section) const
{
    // A section outside the shown columns gives -1, which GetDiscColumn and m_editing.Edits
    // receive for an invalid index.
    return section >= 0 && section < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(section)] : -1;
}

int CDiscListModel::SectionOf(int columnId) const
{
    // Linear search: the first section showing the id wins, and -1 means the column is not shown.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == columnId)
            return static_cast<int>(i);
    return -1;
}

void CDiscListModel::SetCellSettings(CellSettings settings)
{
    m_rows.Cells().SetSettings(std::move(settings));
    // Cached cell text was built with the old settings, so it is dropped before every cell is
    // reported changed.
    m_rows.Cells().Forget();
    if (rowCount())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void CDiscListModel::SetIconKind(IconKind kind, CCoverThumbnailCache *cache)
{
    m_iconKind = kind;
    // The cache is kept only in thumbnail mode, which is how Decoration tells the modes apart.
    m_pThumbnails = kind == iconsThumbnails ? cache : nullptr;
    m_waiting.clear();
    if (m_pThumbnails)
        connect(m_pThumbnails, &CCoverThumbnailCache::thumbnailReady, this, &CDiscListModel::OnThumbnailReady,
                Qt::UniqueConnection);
    if (rowCount())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void CDiscListModel::OnThumbnailReady(long dvdid)
{
    // Only tiles this model asked for and still awaits lead to a repaint; others are ignored.
    const auto waiting = m_waiting.constFind(dvdid);
    if (waiting == m_waiting.constEnd())
        return;
    const int row = waiting.value();
    m_waiting.erase(waiting);
    // The rows may have moved meanwhile; a row that shows another disc now
    // asks for its own tile when painted.
    if (m_iconKind == iconsThumbnails && row < rowCount() && m_rows.DiscIdAt(row) == dvdid)
        emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

void CDiscListModel::RemakeThumbnail(long dvdid)
{
    if (m_pThumbnails)
        m_pThumbnails->Remake(dvdid);
}

void CDiscListModel::RefreshLook()
{
    const CQuillSettings &settings = QuillSettings();
    m_titleFont = settings.GetQFont(fontExplorerTitle);
    m_defaultFont = settings.GetQFont(fontExplorerDefault);
    m_colours.clear();
    // Each feature colour is stored under its name as a pair: first the foreground, then the
    // background.
    for (int i = 0; i < kFeatureColourCount; ++i) {
        long fg = kDefaultForeground, bg = kDefaultBackground;
        settings.GetFeatureColour(i, fg, bg);
        // Colours never changed leave the rows to the desktop's palette
        // (invalid colours here).
        if (FollowsDesktopColours(fg, bg))
            m_colours.insert(QString::fromLatin1(kFeatureColours[i].name), {QColor(), QColor()});
        else
            m_colours.insert(QString::fromLatin1(kFeatureColours[i].name),
                             {CQuillSettings::ToQColor(fg), CQuillSettings::ToQColor(bg)});
    }
    // Fonts and colours shape the cell text the rows cache, so that cache is rebuilt on demand.
    m_rows.Cells().Forget();
}

long CDiscListModel::DiscIdAt(int row) { return m_rows.DiscIdAt(row); }
long CDiscListModel::MovieIdAt(int row) { return m_rows.MovieIdAt(row); }
QString CDiscListModel::TitleAt(int row) { return ToQString(m_rows.CellText(row, colTitle)); }
QString CDiscListModel::StoredTitleAt(int row)
{
    // GetRowAt loads the row that Row() then returns; a row that cannot be read gives an empty
    // title.
    return m_rows.GetRowAt(row) ? ToQString(m_rows.Row().m_strTitle) : QString();
}

const DiscStatus *CDiscListModel::StatusAt(int row) { return m_rows.StatusAt(row); }

int CDiscListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.GetRowCount());
}

int CDiscListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CDiscListModel::Decoration(int row) const
{
    // Thumbnail mode needs the cache as well. Without one it falls through to the status icons.
    if (m_iconKind == iconsThumbnails && m_pThumbnails) {
        const long dvdid = m_rows.DiscIdAt(row);
        if (dvdid < 0)
            return {};
        // Asked only for rows on screen, so covers off screen are never read;
        // a tile still being made is painted again when it is ready.
        CoverSource source;
        std::string path;
        // With no media path for the disc, the source has no cover path and the cache is left to
        // draw without one.
        if (m_db.GetMedia(dvdid, path))
            source.coverPath = ToQString(path);
        if (const DiscStatus *status = m_rows.StatusAt(row))
            source.badge = ThumbnailBadgeOf(*status);
        bool pending = false;
        QPixmap tile = m_pThumbnails->Thumbnail(dvdid, source, &pending);
        // The row is remembered so OnThumbnailReady can repaint just that cell when the tile is
        // made.
        if (pending)
            m_waiting.insert(dvdid, row);
        return tile;
    }
    const DiscStatus *status = m_rows.StatusAt(row);
    if (!status)
        return {};
    // Details, list and small icons use the 16-pixel set; only the large icons use the 32-pixel
    // one.
    return m_icons[m_iconKind == iconsLarge ? 1 : 0][StatusIconOf(*status)];
}

QVariant CDiscListModel::Colour(int row, bool background) const
{
    const DiscStatus *status = m_rows.StatusAt(row);
    if (!status || !m_rows.GetRowAt(row))
        return {};
    // The colour key depends on the status, the release date and today's date, so the same disc
    // can change colour as time passes.
    const std::string key = StatusColourKey(*status, m_rows.Row().m_dtReleaseDate, COleDateTime::GetCurrentTime());
    const auto it = m_colours.constFind(QString::fromStdString(key));
    if (it == m_colours.constEnd())
        return {};
    const QColor &colour = background ? it->second : it->first;
    // An invalid colour means the user never changed that feature's colours, so no value is
    // returned and the view paints with its palette.
    return colour.isValid() ? QVariant(colour) : QVariant();
}

QVariant CDiscListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int columnId = ColumnId(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // Edit gives the same text as display, so an editor opens on exactly what the cell shows, and
    // setData can detect an untouched cell.
    case Qt::EditRole: return ToQString(m_rows.CellText(row, columnId));
    // Only the title cell carries the icon, which the icon modes draw as the item's picture.
    case Qt::DecorationRole: return columnId == colTitle ? Decoration(row) : QVariant();
    case Qt::ForegroundRole: return Colour(row, false);
    case Qt::BackgroundRole:
        // Thumbnails keep the list's own background around the tiles.
        return m_iconKind == iconsThumbnails ? QVariant() : Colour(row, true);
    case Qt::FontRole: return columnId == colTitle ? m_titleFont : m_defaultFont;
    case Qt::TextAlignmentRole: {
        const DiscColumn *column = GetDiscColumn(columnId);
        // A column unknown to GetDiscColumn aligns left, and vertical centring is always added.
        const Qt::Alignment h = !column || column->align == alignLeft ? Qt::AlignLeft
                                : column->align == alignRight         ? Qt::AlignRight
                                                                      : Qt::AlignHCenter;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::ToolTipRole:
        // The tip is built for each hover from the current preferences and today's date.
        return ToQString(m_rows.InfoTipAt(row, QuillSettings().GetPreferences(), COleDateTime::GetCurrentTime()));
    default: return {};
    }
}

QVariant CDiscListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const DiscColumn *column = GetDiscColumn(ColumnId(section));
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(column->header);
    if (role == Qt::FontRole)
        return m_defaultFont;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(column->align == alignRight    ? Qt::AlignRight
                                                 : column->align == alignCenter ? Qt::AlignHCenter
                                                                                : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CDiscListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return m_editing.Edits(ColumnId(index.column())) ? flags | Qt::ItemIsEditable : flags;
}

bool CDiscListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int columnId = ColumnId(index.column());
    if (!index.isValid() || role != Qt::EditRole || !m_editing.Edits(columnId))
        return false;
    const long dvdid = m_rows.DiscIdAt(index.row());
    if (dvdid < 0)
        return false;
    const std::string text = ToStdString(value.toString());
    // An unchanged text is no edit (leaving a cell commits it as it was).
    if (text == m_rows.CellText(index.row(), columnId))
        return false;
    std::string refusal;
    // A refused store reports its reason through cellRefused, and the cell keeps its old text
    // because the cache is left untouched.
    if (!m_editing.store(dvdid, columnId, text, refusal)) {
        emit cellRefused(ToQString(refusal));
        return false;
    }
    // The cache is dropped before cellStored is emitted, so listeners that read the row see the
    // stored value.
    m_rows.Cells().Forget();
    emit cellStored(dvdid, columnId);
    return true;
}

QStringList CDiscListModel::mimeTypes() const { return {MovieMimeType()}; }

QMimeData *CDiscListModel::mimeData(const QModelIndexList &indexes) const
{
    // One selected row gives an index per column. A set collapses them and sorts by row, so a
    // two-row selection in four columns yields two ids in list order.
    std::set<int> rows;
    for (const QModelIndex &index : indexes)
        rows.insert(index.row());
    std::vector<long> ids;
    for (int row : rows)
        if (const long id = m_rows.DiscIdAt(row); id >= 0)
            ids.push_back(id);
    // The QMimeData is returned without a parent; by Qt's rule the view that asked for it takes
    // ownership.
    auto *data = new QMimeData;
    const std::string block = EncodeIdBlock(ids);
    data->setData(MovieMimeType(), QByteArray(block.data(), static_cast<qsizetype>(block.size())));
    return data;
}

Qt::DropActions CDiscListModel::supportedDragActions() const
{
    // Drags may copy, move or link, but a drop onto the list accepts only copy or move.
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

Qt::DropActions CDiscListModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }
