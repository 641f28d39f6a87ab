// Importing delimited lines (title, status, price, date, store, category,
// region, synopsis; some titles with an apostrophe) into a fresh collection,
// with the collection's own durability (write-ahead log, full sync).
//   Import/quill against Import/baseline: 100,000 lines imported beside
//   adding the same records through the core's add operation in the same
//   chunks, so the ratio is what reading, decoding and parsing the file
//   costs (<= 1.5x).
//   Chunked/quill against Chunked/baseline: 10,000 lines, the chunked import
//   beside one durable transaction per line (<= 0.1x, at least ten times
//   faster).
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "db/QuillDatabase.h"
#include "filter/MovieFilterInfo.h"
#include "io/TextImport.h"

namespace {

constexpr int kLines = 100000;
constexpr int kChunkedLines = 10000; // a durable commit a line is slow
constexpr int kChunk = 500;

std::string WriteImportFile(int lines)
{
    static const char *const stores[] = {"Amazon", "Best Buy", "Corner Shop", "DVD Planet"};
    static const char *const categories[] = {"Drama", "Comedy", "Horror", "Action", "Family", "War"};
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_import_" + std::to_string(lines) + ".txt")).string();
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += (i % 10 ? "Movie number " : "Child's Play number ") + std::to_string(i) +
                (i % 3 ? ",Own It," : ",Want It,");
        text += std::to_string(5 + i % 20) + "." + std::to_string(10 + i % 90) + ",";
        text += std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/" + std::to_string(1998 + i % 8);
        text += std::string(",") + stores[i % 4] + "," + categories[i % 6] + "," + std::to_string(1 + i % 4);
        text += ",A synopsis of movie " + std::to_string(i) + " in a few words,ignored\r\n";
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

quill::ImportDescription Description(const std::string &path, int linesPerCommit)
{
    quill::ImportDescription d;
    d.path = path;
    d.kind = quill::importDelimited;
    quill::ImportPresetMapping(quill::kImportPresetDVDTracker, d.mapping);
    d.linesPerCommit = linesPerCommit;
    return d;
}

std::unique_ptr<CQuillDatabase> FreshCollection(const char *name)
{
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    CSilentMessages silent;
    CQuillDatabase::CreateCollection(path, silent);
    auto db = std::make_unique<CQuillDatabase>();
    db->OpenCollectionFile(path, CDbConnection::openShared);
    db->ApplyCollectionSettings();
    db->SetCurrentPersonId(db->ListSet(kindPerson)->LookupName("Me", true));
    return db;
}

void Import(benchmark::State &state, int lines, int linesPerCommit)
{
    const std::string path = WriteImportFile(lines);
    std::unique_ptr<CQuillDatabase> db;
    for (auto _ : state) {
        state.PauseTiming();
        db = FreshCollection("bench_import_quill.dvd");
        state.ResumeTiming();
        const quill::ImportResult r = quill::RunImport(*db, Description(path, linesPerCommit));
        if (r.imported != lines)
            state.SkipWithError("lines were not imported");
        state.PauseTiming();
        db.reset(); // closing checkpoints the log: not the import's work
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

// The records the file's lines become, added by the core in the same chunks.
void AddRecords(benchmark::State &state)
{
    const std::string path = WriteImportFile(kLines);
    std::vector<std::string> lines;
    quill::ReadImportLines(path, lines);
    const quill::ImportDescription d = Description(path, kChunk);
    std::vector<CMovieFilterInfo> records(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        quill::RecordFromImportLine(lines[i], d, records[i]);
    std::unique_ptr<CQuillDatabase> db;
    for (auto _ : state) {
        state.PauseTiming();
        db = FreshCollection("bench_import_records.dvd");
        state.ResumeTiming();
        for (size_t i = 0; i < records.size(); ++i) {
            if (i % kChunk == 0) {
                if (i)
                    db->Commit();
                db->Begin();
            }
            CMovieFilterInfo &info = records[i];
            long movieid = -1, dvdid = -1;
            db->AddOrUpdateFromInfo(info, movieid, dvdid, true, d.addSettings);
        }
        db->Commit();
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
}

void ImportAll(benchmark::State &state) { Import(state, kLines, kChunk); }
void ImportChunked(benchmark::State &state) { Import(state, kChunkedLines, kChunk); }
void ImportPerLine(benchmark::State &state) { Import(state, kChunkedLines, 1); }

} // namespace

BENCHMARK(ImportAll)->Name("Import/quill")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AddRecords)->Name("Import/baseline")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportChunked)->Name("Chunked/quill")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportPerLine)->Name("Chunked/baseline")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"Import", 1.5}, {"Chunked", 0.1}}); }
