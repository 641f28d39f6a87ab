// Cover files read in every common format, and the thumbnails the disc list
// draws from them.
#include "images/CoverImage.h"
#include "images/CoverThumbnails.h"

#include "TempDir.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

#include "db/TypedEntry.h"

using namespace quill;

namespace {

// Returns a solid 32-bit picture, the plain input most checks below use.
QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Pixels of `rect` darker than light grey.
int DarkPixels(const QImage &image, const QRect &rect)
{
    // QRect's right and bottom are inclusive, which is why the loops use "<=". The threshold of
    // qGray below 200 treats the light grey shadow (192) as dark. Callers only pass areas inside
    // the picture, where no shadow falls.
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return dark;
}

// Converts the rectangle where the picture sits inside a tile into a QRect, so checks can sample
// thumbnail pixels within the picture.
QRect PictureOf(const QImage &cover, const ThumbnailSize &size)
{
    const ThumbnailRect r = ThumbnailPictureRect(cover.width(), cover.height(), size);
    return {r.x, r.y, r.width, r.height};
}

} // namespace

class CoverImagesTest : public QObject {
    Q_OBJECT

private:
    // Every file a test writes lives in this temporary directory.
    CTempDir m_dir;

    // A null format lets Qt choose it from the file's suffix. A save that fails stops the whole
    // run, since every later check would read a file that is not there.
    QString Write(const QString &name, const QImage &image, const char *format = nullptr)
    {
        const QString path = QString::fromStdString(m_dir.File(name.toStdString()));
        if (!image.save(path, format))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void loadsEveryCommonFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "cover.png";
        QTest::newRow("jpeg") << "cover.jpg";
        QTest::newRow("bmp") << "cover.bmp";
        // This row is saved as PNG under the ".dat" suffix, so the load only passes if the format
        // is taken from the content.
        QTest::newRow("misnamed png") << "cover.dat";
        QTest::newRow("webp") << "cover.webp";
    }
    void loadsEveryCommonFormat()
    {
        QFETCH(QString, name);
        // The content decides the format, not the name.
        const char *format = name.endsWith(".dat") ? "PNG" : nullptr;
        const QString path = Write(name, Filled(64, 90, Qt::darkGreen), format);
        CCoverImage cover;
        QVERIFY(cover.Load(path));
        QVERIFY(cover.IsLoaded());
        QCOMPARE(cover.Width(), 64);
        QCOMPARE(cover.Height(), 90);
    }

    // Each pattern has the form "*.ext", so substr(2) leaves the bare suffix that Qt's reader list
    // uses: "*.png" becomes "png". Each pattern must also appear in the picker's filter text, so
    // the picker never offers a file it cannot read.
    void everyFormatThePickerOffersCanBeRead()
    {
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        for (const std::string &pattern : CoverFilePatterns()) {
            const QByteArray suffix = QByteArray::fromStdString(pattern.substr(2)); // "*.png"
            QVERIFY2(readable.contains(suffix), suffix.constData());
            QVERIFY2(QString::fromStdString(CoverPickerFilter()).contains(QString::fromStdString(pattern)),
                     pattern.c_str());
        }
    }

    // Two palette formats, each with a two-colour table: index 0 for the left half and index 1 for
    // the right.
    void palettePicturesKeepTheirColoursInThumbnails_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QColor>("right");
        QTest::newRow("1-bit") << int(QImage::Format_Mono) << QColor(0, 100, 0) << QColor(255, 255, 0);
        QTest::newRow("palette") << int(QImage::Format_Indexed8) << QColor(200, 0, 0) << QColor(0, 0, 200);
    }
    void palettePicturesKeepTheirColoursInThumbnails()
    {
        QFETCH(int, format);
        QFETCH(QColor, left);
        QFETCH(QColor, right);
        // Large enough to be reduced while it is read.
        QImage picture(400, 600, QImage::Format(format));
        picture.setColorTable({left.rgb(), right.rgb()});
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, x < picture.width() / 2 ? 0 : 1);
        const QString path = Write(QStringLiteral("palette%1.png").arg(format), picture);
        // Confirms the file really kept its palette, so the loader is exercised on palette input
        // rather than on an RGB file.
        QVERIFY(QImageReader(path).imageFormat() == QImage::Format(format)); // stored with its palette

        // Indices 0 to 3 are the four tile sizes listed in the size table below.
        for (int index = 0; index < 4; ++index) {
            const ThumbnailSize size = ThumbnailSizeFor(index);
            const QImage loaded = LoadCoverForThumbnail(path, size);
            QVERIFY(!loaded.isNull());
            const QImage thumbnail = MakeCoverThumbnail(loaded, size, ThumbnailBadge::None);
            const QRect shown = PictureOf(loaded, size);
            // Samples a quarter and three quarters across the picture at mid height, away from the
            // boundary between the halves where scaling may blend the two colours.
            const QPoint leftPoint(shown.left() + shown.width() / 4, shown.center().y());
            const QPoint rightPoint(shown.left() + shown.width() * 3 / 4, shown.center().y());
            QCOMPARE(QColor(thumbnail.pixel(leftPoint)), left);
            QCOMPARE(QColor(thumbnail.pixel(rightPoint)), right);
        }
    }

    // The corrupt file starts with a valid PNG signature followed by nonsense. The empty path is
    // the third case.
    void missingOrCorruptFilesAreNotLoaded()
    {
        const std::string corrupt = m_dir.File("corrupt.png");
        WriteFileBytes(corrupt, "\x89PNG\r\n\x1a\nnot really a picture");
        const QString good = Write("good.png", Filled(10, 10, Qt::red));
        for (const QString &path :
             {QString::fromStdString(m_dir.File("missing.jpg")), QString::fromStdString(corrupt), QString()}) {
            CCoverImage cover;
            // Each pass first loads a good picture, so a failed load must also clear the size back
            // to 0 by 0.
            QVERIFY(cover.Load(good)); // a failed load must not keep the last picture
            QVERIFY2(!cover.Load(path), qPrintable(path));
            QVERIFY(!cover.IsLoaded());
            QCOMPARE(cover.Width(), 0);
            QCOMPARE(cover.Height(), 0);
            QVERIFY(LoadCoverForThumbnail(path, ThumbnailSizeFor(1)).isNull());
        }
    }

    // Each size index with the full tile size it must produce.
    void tileHasTheSizeWithPictureShadowAndTransparentRest_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("tile");
        QTest::newRow("small") << 0 << QSize(40, 50);
        QTest::newRow("medium") << 1 << QSize(75, 100);
        QTest::newRow("large") << 2 << QSize(120, 150);
        QTest::newRow("jumbo") << 3 << QSize(150, 200);
    }
    void tileHasTheSizeWithPictureShadowAndTransparentRest()
    {
        QFETCH(int, index);
        QFETCH(QSize, tile);
        const ThumbnailSize size = ThumbnailSizeFor(index);
        // A 2:1 picture is wider than any tile, so it fills the width and leaves empty rows above
        // and below.
        const QImage wide = Filled(400, 200, Qt::red); // leaves room above and below
        const QImage thumbnail = MakeCoverThumbnail(wide, size, ThumbnailBadge::None);
        QCOMPARE(thumbnail.size(), tile);

        const QRect picture = PictureOf(wide, size);
        // The picture fills the tile's width minus the border, which leaves room for the shadow on
        // the right.
        QCOMPARE(picture.width(), tile.width() - size.border);
        QCOMPARE(QColor(thumbnail.pixel(picture.center())), QColor(Qt::red));
        QCOMPARE(QColor(thumbnail.pixel(picture.bottomRight())), QColor(Qt::red));
        // Below the picture: the shadow, border + 1 rows of light grey, then nothing.
        const int x = picture.center().x();
        // With the border of size 2, for example, the three rows below the picture are shadow
        // grey, and the fourth row is fully transparent.
        for (int y = picture.bottom() + 1; y <= picture.bottom() + size.border + 1; ++y)
            QCOMPARE(QColor(thumbnail.pixel(x, y)), QColor(192, 192, 192));
        QCOMPARE(qAlpha(thumbnail.pixel(x, picture.bottom() + size.border + 2)), 0);
        // The top row lies above the centred picture and must stay transparent.
        QCOMPARE(qAlpha(thumbnail.pixel(x, 0)), 0);
    }

    void discsWithoutStatusAreDarkenedAndBadged()
    {
        // Index 2 gives the 120 by 150 tile.
        const ThumbnailSize size = ThumbnailSizeFor(2);
        const QImage white = Filled(size.width, size.height, Qt::white);
        const QRect picture = PictureOf(white, size);
        // The lower half stays clear of the badge.
        const QRect lower(picture.left(), picture.center().y(), picture.width(), picture.height() / 2);
        const QImage owned = MakeCoverThumbnail(white, size, ThumbnailBadge::None);
        const QImage noStatus = MakeCoverThumbnail(white, size, ThumbnailBadge::NoStatus);
        QCOMPARE(DarkPixels(owned, picture), 0);
        // NoStatus darkens the picture: at least a quarter of the pixels in the lower half, which
        // the badge never reaches, must read as dark.
        QVERIFY(DarkPixels(noStatus, lower) >= lower.width() * lower.height() / 4);

        // The badge sits at the picture's upper left and only there.
        const QRect corner(picture.topLeft(), QSize(picture.width() / 5, picture.height() / 5));
        for (ThumbnailBadge badge : {ThumbnailBadge::Loaned, ThumbnailBadge::Ordered, ThumbnailBadge::Wishlist}) {
            const QImage badged = MakeCoverThumbnail(white, size, badge);
            QVERIFY(DarkPixels(badged, corner) > 0);
            QCOMPARE(DarkPixels(badged, lower), 0);
        }
        // Loaned and Ordered must draw different badges, not just some mark.
        QVERIFY(MakeCoverThumbnail(white, size, ThumbnailBadge::Loaned) !=
                MakeCoverThumbnail(white, size, ThumbnailBadge::Ordered));
    }

    void largeCoversAreReadReducedToTheirPicture()
    {
        const ThumbnailSize size = ThumbnailSizeFor(0);
        // The scan is well beyond the smallest tile, and the result must already be the picture's
        // size rather than the scan's.
        const QImage scan = Filled(1200, 1600, Qt::blue);
        const QImage read = LoadCoverForThumbnail(Write("scan.jpg", scan), size);
        QCOMPARE(read.size(), PictureOf(scan, size).size());
    }

    void cacheMakesTilesOffTheGuiThreadAndReadsAChangedCoverAgain()
    {
        const QImage noCover = Filled(30, 40, Qt::gray);
        const QString green = Write("green.png", Filled(60, 80, Qt::green));
        // The image given here stands in for every disc whose cover is missing or not yet made.
        // Use selects size index 1.
        CCoverThumbnailCache cache(noCover);
        cache.Use("/a.quill", 1);
        const ThumbnailSize size = cache.Size();
        // Compares after converting both to ARGB32, since the pixmap may come back in another
        // pixel format.
        auto same = [](const QPixmap &shown, const QImage &expected) {
            return shown.toImage().convertToFormat(QImage::Format_ARGB32) ==
                   expected.convertToFormat(QImage::Format_ARGB32);
        };
        QSignalSpy ready(&cache, &CCoverThumbnailCache::thumbnailReady);

        // Until made, the disc shows the no-cover tile with its badge.
        bool pending = false;
        // The first request returns the no-cover tile with the requested badge at once and reports
        // the real tile as pending.
        QVERIFY(same(cache.Thumbnail(7, {green, ThumbnailBadge::Ordered}, &pending),
                     MakeCoverThumbnail(noCover, size, ThumbnailBadge::Ordered)));
        QVERIFY(pending);
        // Finish waits for the tile made off the GUI thread. It gives exactly one thumbnailReady
        // signal, which carries the disc id 7.
        cache.Finish();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.first().first().toLongLong(), 7LL);
        const QImage greenTile = MakeCoverThumbnail(LoadCoverForThumbnail(green, size), size, ThumbnailBadge::Ordered);
        QVERIFY(same(cache.Thumbnail(7, {green, ThumbnailBadge::Ordered}, &pending), greenTile));
        QVERIFY(!pending);

        // Another badge, or a cover replaced under the same name, is made again.
        cache.Thumbnail(7, {green, ThumbnailBadge::Loaned}, &pending);
        QVERIFY(pending);
        cache.Finish();
        const QDateTime before = QFileInfo(green).lastModified();
        QFile::remove(green);
        Write("green.png", Filled(80, 60, Qt::red));
        {
            QFile replaced(green);
            QVERIFY(replaced.open(QIODevice::ReadWrite));
            // The modification time is pushed 60 seconds past the old file's, so the change is
            // seen even when both writes fall within one timestamp step.
            QVERIFY(replaced.setFileTime(before.addSecs(60), QFileDevice::FileModificationTime));
        }
        cache.Thumbnail(7, {green, ThumbnailBadge::Loaned}, &pending);
        QVERIFY(pending);
        cache.Finish();
        const QImage redTile = MakeCoverThumbnail(LoadCoverForThumbnail(green, size), size, ThumbnailBadge::Loaned);
        QVERIFY(same(cache.Thumbnail(7, {green, ThumbnailBadge::Loaned}, &pending), redTile));
        QVERIFY(!pending);

        // No cover, or none readable: the shared no-cover tile, nothing to make.
        for (const QString &path : {QString(), QString::fromStdString(m_dir.File("gone.png"))}) {
            QVERIFY(same(cache.Thumbnail(11, {path, ThumbnailBadge::None}, &pending),
                         MakeCoverThumbnail(noCover, size, ThumbnailBadge::None)));
            QVERIFY(!pending);
        }
        // A count of one after the badge change, the replaced cover and disc 11 shows that disc
        // 7's tile was replaced rather than added, and that disc 11 stored nothing.
        QCOMPARE(cache.Count(), size_t(1));

        // Another size starts over.
        cache.Use("/a.quill", 3);
        QCOMPARE(cache.Count(), size_t(0));
        QCOMPARE(cache.TileSize(), QSize(150, 200));
        cache.Thumbnail(7, {green, ThumbnailBadge::None});
        cache.Finish();
        QCOMPARE(cache.Thumbnail(7, {green, ThumbnailBadge::None}).size(), QSize(150, 200));
    }

    void cacheKeepsWithinItsBudget()
    {
        const QString cover = Write("cover.png", Filled(60, 80, Qt::green));
        CCoverThumbnailCache cache(Filled(30, 40, Qt::gray));
        cache.Use("/a.quill", 1);
        // A tile costs width times height times 4 bytes, one 32-bit pixel each, and the budget
        // holds exactly two.
        const size_t tile = size_t(cache.TileSize().width()) * size_t(cache.TileSize().height()) * 4;
        cache.SetBudget(tile * 2);
        // Finish after each request makes the tiles in order 1, 2, 3, so disc 1 is the least
        // recently used when the third arrives.
        for (long disc : {1, 2, 3}) {
            cache.Thumbnail(disc, {cover, ThumbnailBadge::None});
            cache.Finish();
        }
        QCOMPARE(cache.Count(), size_t(2));
        QVERIFY(cache.Bytes() <= cache.Budget());
        bool pending = false;
        cache.Thumbnail(1, {cover, ThumbnailBadge::None}, &pending);
        QVERIFY(pending); // the least recently used left
        cache.Thumbnail(3, {cover, ThumbnailBadge::None}, &pending);
        QVERIFY(!pending);
    }
};

QTEST_MAIN(CoverImagesTest)
#include "CoverImagesTest.moc"
