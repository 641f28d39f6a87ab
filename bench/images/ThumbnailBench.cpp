// The thumbnails of 50 rows made from real cover files, against loading the
// same files into a QImage and scaling them to the same size, in the same
// run. The covers are JPEG scans of 600 by 850 pixels written at start.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "RatioReporter.h"
#include "images/CoverThumbnails.h"

namespace {

constexpr int kRows = 50;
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

void BM_Thumbnails_quill(benchmark::State &state)
{
    const QStringList &paths = TheCovers().paths;
    CCoverThumbnailCache cache{QImage(75, 100, QImage::Format_ARGB32)};
    int run = 0;
    for (auto _ : state) {
        // A new collection name starts the cache over, so every tile is made.
        cache.Use("bench" + std::to_string(run++), kSizeIndex);
        for (int i = 0; i < kRows; ++i) {
            const QImage &tile = cache.Thumbnail(i, [&] { return CoverSource{paths[i], quill::ThumbnailBadge::Ordered}; });
            benchmark::DoNotOptimize(tile.constBits());
        }
    }
}
BENCHMARK(BM_Thumbnails_quill)->Name("Thumbnails/quill")->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_Thumbnails_baseline(benchmark::State &state)
{
    const QStringList &paths = TheCovers().paths;
    const quill::ThumbnailSize size = quill::ThumbnailSizeFor(kSizeIndex);
    const QSize area(size.width - size.border, size.height - size.border);
    for (auto _ : state)
        for (int i = 0; i < kRows; ++i) {
            const QImage scaled =
                QImage(paths[i]).scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(scaled.constBits());
        }
}
BENCHMARK(BM_Thumbnails_baseline)->Name("Thumbnails/baseline")->Unit(benchmark::kMillisecond)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TheCovers();
    return RunRatioBenchmarks(argc, argv, {{"Thumbnails", 1.3}});
}
