// Fuzzes the readers of JSON from pages and from TMDb. The first byte picks
// the reader, the rest is the text: a JSON-LD block, the same block inside a
// page handed to the structured-record filter, a TMDb details answer, a
// search or configuration answer, or every answer of a whole lookup. Whatever
// the text, nothing may crash, and the records left must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filter/Filter.h"
#include "filter/RecordingView.h"
#include "filter/StructuredRecord.h"
#include "filter/Tmdb.h"

namespace {

// std::abort turns any broken invariant into a crash, which the fuzzing engine reports together
// with the input that caused it.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckRecord(const CMovieFilterInfo &info)
{
    // A record may hold fewer roles than actors but never more, and the fuzzy-match titles and
    // URLs come in pairs, so their counts must match.
    Check(info.m_Roles.size() <= info.m_Actors.size());
    Check(info.m_FuzzyMatchTitles.size() == info.m_FuzzyMatchURLs.size());
}

quill::tmdb::Settings FuzzSettings(bool imageBase)
{
    quill::tmdb::Settings s;
    // The key is a marker: the checks on failed lookups and rejected answers search error messages
    // for it, and it must never appear there.
    s.key = "fuzzkey";
    s.base = "http://127.0.0.1:1/3";
    // Without an image base the field keeps its default, so the readers are run both with and
    // without one.
    if (imageBase)
        s.imageBase = "https://img.test/w500";
    return s;
}

void Lookup(const std::string &text, int status)
{
    using quill::tmdb::CLookup;
    // The status picks the image base: 200 is even, so 200 & 1 = 0 and there is no base; 429 is
    // odd, so it gets one.
    CLookup lookup(FuzzSettings(status & 1));
    CLookup::Step step = lookup.Start("fuzz");
    // Eight rounds bound the walk, so a lookup that keeps asking for requests, waits or choices
    // cannot loop forever. Any other step kind ends the loop at once.
    for (int round = 0; round < 8; ++round) {
        if (step.kind == CLookup::Step::request) {
            // Every request must start with the configured base followed by a slash, whatever the
            // answers so far held.
            Check(step.url.rfind("http://127.0.0.1:1/3/", 0) == 0);
            // Every request gets the same fuzzed body and status; the last field takes the first
            // four bytes of the text, or the whole text when it is shorter.
            step = lookup.OnAnswer({quill::tmdb::Answer::received, status, text, text.substr(0, 4)});
        } else if (step.kind == CLookup::Step::wait) {
            // Whatever the answer held, the wait the lookup asks for must lie between 0 and
            // kMaxWaitSeconds.
            Check(step.seconds >= 0 && step.seconds <= CLookup::kMaxWaitSeconds);
            step = lookup.Retry();
        } else if (step.kind == CLookup::Step::choose) {
            // A choice is only asked for between two or more matches; the last one is taken, index
            // size() - 1.
            Check(step.matches.size() > 1);
            step = lookup.Choose(step.matches.size() - 1);
        } else {
            break;
        }
    }
    if (step.kind == CLookup::Step::failed)
        Check(step.error.message.find("fuzzkey") == std::string::npos);
    if (step.kind == CLookup::Step::done)
        CheckRecord(lookup.Record());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the reader, so an empty input picks nothing.
    if (size < 1)
        return 0;
    // The text is everything after the selector byte; a one-byte input gives an empty text.
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    // For example a first byte of 10 gives 10 % 6 = 4, a whole lookup answered with status 200; a
    // byte of 11 gives 5, the same lookup answered with 429.
    switch (data[0] % 6) {
    case 0: {
        quill::structured::PageRecords records;
        quill::structured::ReadJsonLd(text, "https://www.example.org/title/tt1/", records);
        if (records.hasMovie)
            CheckRecord(records.movie);
        break;
    }
    case 1: {
        CRecordingView view;
        view.LoadPage("https://www.example.org/title/tt1/",
                      "<html><head><script type=\"application/ld+json\">" + text + "</script></head></html>");
        // The filter stays null unless TryStructuredRecord makes one; deleting a null pointer does
        // nothing, so the delete below holds either way.
        CFilter *filter = nullptr;
        CMovieFilterInfo info;
        if (TryStructuredRecord(filter, &view, info, false)) {
            // A success must hand back a filter, a complete result and a non-empty title.
            Check(filter != nullptr && info.m_nResult == resultComplete && !info.m_strTitle.empty());
            CheckRecord(info);
        }
        delete filter;
        break;
    }
    case 2: {
        CMovieFilterInfo info;
        if (quill::tmdb::MapMovie(text, FuzzSettings(true), info)) {
            Check(!info.m_strTitle.empty());
            CheckRecord(info);
        }
        break;
    }
    case 3: {
        std::vector<quill::tmdb::Match> matches;
        // Each match the search parser accepts must carry a positive id, a title and non-empty
        // choice text.
        if (quill::tmdb::ParseSearch(text, matches))
            for (const auto &m : matches)
                Check(m.id > 0 && !m.title.empty() && !quill::tmdb::ChoiceText(m).empty());
        const std::string base = quill::tmdb::PosterBase(text);
        // The poster base is either empty or starts with "http".
        Check(base.empty() || base.rfind("http", 0) == 0);
        const quill::tmdb::Error e =
            quill::tmdb::CheckAnswer({quill::tmdb::Answer::received, 401, text, ""}, FuzzSettings(false));
        Check(e.message.find("fuzzkey") == std::string::npos);
        break;
    }
    default: Lookup(text, data[0] % 6 == 4 ? 200 : 429); break;
    }
    return 0;
}
