// The thumbnails of 50 rows made from real cover files, against decoding the
// same files at the picture's size (QImageReader::setScaledSize, as the
// thumbnails decode them), in the same run. The covers are JPEG scans of 600
// by 850 pixels written at start. Both sides' answer: the colour at the
// middle of each picture, which only a cover decoded and drawn gives.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "RatioReporter.h"
#include "images/CoverThumbnails.h"

namespace {

const int kRows = BenchSize(50, 4);
constexpr int kSizeIndex = 1; // 75 by 100, the medium tiles

struct Covers {
    QTemporaryDir dir;
    QStringList paths;
    Covers()
    {
        QRandomGenerator random(7);
        for (int i = 0; i < kRows; ++i) {
            QImage cover(600, 850, QImage::Format_RGB32);
            QPainter p(&cover);
            p.fillRect(cover.rect(), QColor::fromHsv(i * 7 % 360, 120, 200));
            for (int n = 0; n < 400; ++n)
                p.fillRect(random.bounded(600), random.bounded(850), 30, 30,
                           QColor::fromRgb(random.generate() | 0xff000000u));
            p.end();
            const QString path = dir.filePath(QStringLiteral("cover%1.jpg").arg(i));
            cover.save(path, "JPEG", 85);
            paths.append(path);
        }
    }
};

Covers &TheCovers()
{
    static Covers covers;
    return covers;
}

// Where the picture of a cover of the scans' size lies in a tile.
quill::ThumbnailRect PictureRect()
{
    return quill::ThumbnailPictureRect(600, 850, quill::ThumbnailSizeFor(kSizeIndex));
}

void BM_Thumbnails_quill(benchmark::State &state)
{
    const QStringList &paths = TheCovers().paths;
    const quill::ThumbnailRect picture = PictureRect();
    CCoverThumbnailCache cache{QImage(75, 100, QImage::Format_ARGB32)};
    int run = 0;
    CBenchDigest middles;
    for (auto _ : state) {
        // A new collection name starts the cache over, so every tile is made.
        cache.Use("bench" + std::to_string(run++), kSizeIndex);
        middles = CBenchDigest();
        // The rows ask, the worker makes the tiles, the rows paint them.
        for (int i = 0; i < kRows; ++i)
            cache.Thumbnail(i, CoverSource{paths[i], quill::ThumbnailBadge::Ordered});
        cache.Finish();
        for (int i = 0; i < kRows; ++i) {
            const QImage tile = cache.Thumbnail(i, CoverSource{paths[i], quill::ThumbnailBadge::Ordered}).toImage();
            benchmark::DoNotOptimize(tile.constBits());
            middles.Add(static_cast<std::int64_t>(
                tile.pixel(picture.x + picture.width / 2, picture.y + picture.height / 2) & 0xffffffu));
        }
    }
    ReportAnswer(state, middles.Value());
}
BENCHMARK(BM_Thumbnails_quill)
    ->Name("Thumbnails/quill")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(BenchRepetitions(3));

void BM_Thumbnails_baseline(benchmark::State &state)
{
    const QStringList &paths = TheCovers().paths;
    const quill::ThumbnailRect picture = PictureRect();
    const QSize area(picture.width, picture.height);
    CBenchDigest middles;
    for (auto _ : state) {
        middles = CBenchDigest();
        for (int i = 0; i < kRows; ++i) {
            QImageReader reader(paths[i]);
            reader.setScaledSize(area);
            const QImage scaled = reader.read();
            benchmark::DoNotOptimize(scaled.constBits());
            middles.Add(static_cast<std::int64_t>(scaled.pixel(area.width() / 2, area.height() / 2) & 0xffffffu));
        }
    }
    ReportAnswer(state, middles.Value());
}
BENCHMARK(BM_Thumbnails_baseline)
    ->Name("Thumbnails/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(BenchRepetitions(3));

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TheCovers();
    return RunRatioBenchmarks(argc, argv, {{"Thumbnails", 1.3}});
}
