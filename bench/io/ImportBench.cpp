// Importing delimited lines (title, status, price, date, store, category,
// region, synopsis; some titles with an apostrophe) into a fresh collection,
// with the collection's own durability (write-ahead log, full sync).
//   Import100k/quill against Import100k/baseline: the same at 100,000 lines.
//   Import/quill against Import/baseline: the import beside adding the same
//   records through the core's add operation in the same chunks, so the
//   ratio is what reading, decoding and parsing the file costs (<= 1.5x).
//   PerLine/quill against PerLine/baseline: the same with one durable
//   transaction per line.
// Chunking is a comparison of two ways of committing, not a least-work
// ratio: it is printed apart, chunked over per line, for the import and for
// the plain adds side by side (the import's at least ten times faster,
// <= 0.1x). Every side's answer is the number of movies in the collection.
#include <cstdint>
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

const int kLines = BenchSize(10000, 100);
const int kLargeLines = BenchSize(100000, 200); // a real list of many thousand films
const int kChunk = BenchSize(500, 10);

std::string WriteImportFile(int count)
{
    static const char *const stores[] = {"Amazon", "Best Buy", "Corner Shop", "DVD Planet"};
    static const char *const categories[] = {"Drama", "Comedy", "Horror", "Action", "Family", "War"};
    const std::string path = (std::filesystem::temp_directory_path() / "bench_import.txt").string();
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Every seventh title has an apostrophe, as real lists do.
        text += (i % 7 ? "Movie number " : "Child's Play ") + std::to_string(i) + (i % 3 ? ",Own It," : ",Want It,");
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
        ReportAnswer(state,
                     static_cast<std::uint64_t>(db->Connection().QueryValue("SELECT count(*) FROM movie").AsInt()));
        db.reset(); // closing checkpoints the log: not the import's work
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}

// The records the file's lines become, added by the core in chunks of
// `chunk` records.
void AddRecords(benchmark::State &state, int count, int chunk)
{
    const std::string path = WriteImportFile(count);
    std::vector<std::string> lines;
    quill::ReadImportLines(path, lines);
    const quill::ImportDescription d = Description(path, chunk);
    std::vector<CMovieFilterInfo> records(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        quill::RecordFromImportLine(lines[i], d, records[i]);
    std::unique_ptr<CQuillDatabase> db;
    for (auto _ : state) {
        state.PauseTiming();
        db = FreshCollection("bench_import_records.dvd");
        state.ResumeTiming();
        for (size_t i = 0; i < records.size(); ++i) {
            if (i % chunk == 0) {
                if (i)
                    db->Connection().Commit();
                db->Connection().Begin();
            }
            CMovieFilterInfo &info = records[i];
            long movieid = -1, dvdid = -1;
            db->AddOrUpdateFromInfo(info, movieid, dvdid, true, d.addSettings);
        }
        db->Connection().Commit();
        state.PauseTiming();
        ReportAnswer(state,
                     static_cast<std::uint64_t>(db->Connection().QueryValue("SELECT count(*) FROM movie").AsInt()));
        db.reset();
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

void ImportChunked(benchmark::State &state) { Import(state, kLines, kChunk); }
void ImportPerLine(benchmark::State &state) { Import(state, kLines, 1); }
void AddChunked(benchmark::State &state) { AddRecords(state, kLines, kChunk); }
void AddPerLine(benchmark::State &state) { AddRecords(state, kLines, 1); }
void ImportLarge(benchmark::State &state) { Import(state, kLargeLines, kChunk); }
void AddLarge(benchmark::State &state) { AddRecords(state, kLargeLines, kChunk); }

} // namespace

BENCHMARK(ImportChunked)
    ->Name("Import/quill")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(2))
    ->UseRealTime();
BENCHMARK(AddChunked)
    ->Name("Import/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(BenchIterations(2))
    ->UseRealTime();
BENCHMARK(ImportLarge)->Name("Import100k/quill")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AddLarge)->Name("Import100k/baseline")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImportPerLine)->Name("PerLine/quill")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AddPerLine)->Name("PerLine/baseline")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    CRatioReporter reporter;
    reporter.SetTarget("Import", 1.5);
    reporter.SetTarget("Import100k", 1.5);
    reporter.AddScaling("chunked / per line, import", "Import/quill", "PerLine/quill", 0.1);
    reporter.AddScaling("chunked / per line, plain adds", "Import/baseline", "PerLine/baseline", 0);
    return RunRatioBenchmarks(argc, argv, reporter);
}
