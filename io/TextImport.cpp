#include "io/TextImport.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "db/DiscProperties.h"
#include "db/TextFormat.h"
#include "filter/MovieFilterInfo.h"
#include "filter/TextUtil.h"
#include "html/HtmlDocument.h"
#include "query/DiscColumns.h"

namespace quill {

const char kImportPresetDVDTracker[] = "DVD Tracker";
const char kImportingCaption[] = "Importing";

const std::vector<ImportColumnChoice> &ImportColumnChoices()
{
    static const std::vector<ImportColumnChoice> choices = [] {
        std::vector<ImportColumnChoice> all;
        for (int id = colTitle; id <= colNotes; ++id)
            all.push_back({id, GetDiscColumn(id)->header});
        all.push_back({kImportCodeTrackerStatus, "DVDTracker Status"});
        all.push_back({kImportCodeBarcode, "Barcode (UPC/EAN)"});
        all.push_back({kImportCodeIgnore, "<Ignore>"});
        return all;
    }();
    return choices;
}

std::string ImportColumnName(int code)
{
    for (const ImportColumnChoice &choice : ImportColumnChoices())
        if (choice.code == code)
            return choice.name;
    return {};
}

std::vector<std::string> ImportPresetNames() { return {kImportPresetDVDTracker}; }

bool ImportPresetMapping(const std::string &preset, std::vector<int> &mapping)
{
    if (preset != kImportPresetDVDTracker)
        return false;
    mapping = {colTitle, kImportCodeTrackerStatus, colPaid,     colPurchaseDate,  colStore,
               colCategories, colRegion, colSynopsis, kImportCodeIgnore};
    return true;
}

// --- Reading the file -------------------------------------------------------

std::string DecodeImportText(const std::string &bytes) { return html::ToUtf8(bytes); }

bool ReadImportLines(const std::string &path, std::vector<std::string> &lines, std::string *error)
{
    lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "Cannot open " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = "Cannot read " + path;
        return false;
    }
    const std::string text = DecodeImportText(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    return true;
}

// --- The grid -------------------------------------------------------------------

ImportGrid BuildImportGrid(const std::vector<std::string> &lines, char separator, bool header)
{
    ImportGrid grid;
    CStringList fields;
    for (size_t i = 0; i < lines.size(); ++i) {
        fields.clear();
        ParseLine(lines[i], separator, fields);
        if (grid.titles.size() < fields.size())
            grid.titles.resize(fields.size(), "Column");
        if (header && i == 0)
            std::copy(fields.begin(), fields.end(), grid.titles.begin());
        else
            grid.rows.push_back(fields);
    }
    return grid;
}

// --- One line ---------------------------------------------------------------------

std::string ApplyImportField(CMovieFilterInfo &info, int code, const std::string &field,
                             const std::function<COleDateTime(const std::string &)> &parseDate,
                             const NumberStyle &numbers)
{
    const auto amount = [&](float &value) {
        const AmountReading reading = ReadAmount(field, numbers);
        if (reading.ok)
            value = static_cast<float>(static_cast<double>(reading.hundredths) / 100.0);
        return reading.message;
    };
    const auto date = [&] {
        if (parseDate)
            return parseDate(field);
        COleDateTime value;
        value.ParseDateTime(field);
        return value;
    };
    switch (code) {
    case colTitle: info.m_strTitle = field; break;
    case colStudio: info.m_strStudio = field; break;
    case colRating: info.m_strRating = field; break;
    case colRuntime: info.m_nRuntime = static_cast<int>(ParseValueLong(field)); break;
    case colYear: info.m_strYear = field; break;
    case colReleaseDate: info.m_dtReleaseDate = date(); break;
    case colMSRP: return amount(info.m_fMSRP);
    case colCategories: info.m_Categories.push_back(field); break;
    case colDirector: info.m_Directors.push_back(field); break;
    case colPaid: return amount(info.m_fPurchasePrice);
    case colStore: info.m_strPurchasePlace = field; break;
    case colCast: {
        CStringList actors;
        ParseLine(field, ',', actors);
        SanitizeList(actors);
        info.m_Actors.insert(info.m_Actors.end(), actors.begin(), actors.end());
        break;
    }
    case colEdition: info.m_strEdition = field; break;
    case colCatalog: info.m_strCatalogNumber = field; break;
    case colISBN: info.m_strISBN = field; break;
    case colAspectRatio: info.m_strAspectRatio = field; break;
    case col16x9: info.m_bAnamorphic = ParseBool(field); break;
    case colCC: info.m_bClosedCaptioned = ParseBool(field); break;
    case colRegion: info.m_nRegionCode = static_cast<std::uint8_t>(ParseValueLong(field)); break;
    case colPurchaseDate: info.m_dtPurchaseDate = date(); break;
    case colSynopsis: info.m_strSynopsis = field; break;
    case kImportCodeTrackerStatus:
        if (field == "Own It")
            info.m_bOwned = true;
        else if (field == "Want It")
            info.m_bWishlist = true;
        break;
    case kImportCodeBarcode: return ReadBarcode(field).message; // kept by RecordFromImportLine
    default: break; // "<Ignore>" and the columns the import does not fill
    }
    return {};
}

bool RecordFromImportLine(const std::string &line, const ImportDescription &description, CMovieFilterInfo &info,
                          ImportLineExtras *extras)
{
    ImportLineExtras ignored;
    ImportLineExtras &out = extras ? *extras : ignored;
    out = {};
    info.Reset();
    CStringList fields;
    ParseLine(line, description.separator, fields);
    // A single field is taken as no delimited line at all.
    if (fields.size() < 2 || description.mapping.empty())
        return false;
    const size_t pairs = std::min(fields.size(), description.mapping.size());
    for (size_t i = 0; i < pairs; ++i) {
        out.refusal = ApplyImportField(info, description.mapping[i], fields[i], description.parseDate,
                                       description.numbers);
        if (!out.refusal.empty())
            return false;
        if (description.mapping[i] == kImportCodeBarcode)
            out.barcode = ReadBarcode(fields[i]).value;
    }
    if (!info.m_bOwned && !info.m_bOrdered && !info.m_bWishlist) {
        switch (description.defaultStatus) {
        case importOwned: info.m_bOwned = true; break;
        case importOrdered: info.m_bOrdered = true; break;
        case importWishlist: info.m_bWishlist = true; break;
        case importUnclassified: break;
        }
    }
    return true;
}

// --- The run ------------------------------------------------------------------------

namespace {

// A movie titled by the whole line with a default disc, as one step.
bool AddTitleOnly(CQuillDatabase &db, const std::string &line)
{
    CDbTransaction transaction(db);
    std::string title = line;
    const long movieid = db.AddMovie(title, std::nullopt, -1, -1, -1, -1, -1, 1);
    if (movieid == -1)
        return false;
    const long dvdid = db.AddDiscFromTexts(CQuillDatabase::DiscTexts());
    if (dvdid == -1 || !db.LinkDiscToMovie(dvdid, movieid))
        return false;
    return transaction.Commit();
}

// Lines are committed in chunks: one durable commit for many lines, while
// every line keeps its own savepoint inside the chunk.
class CChunkedCommit {
public:
    CChunkedCommit(CQuillDatabase &db, ImportResult &result, int linesPerChunk)
        : m_db(db), m_result(result), m_linesPerChunk(std::max(1, linesPerChunk))
    {
    }
    ~CChunkedCommit()
    {
        if (m_open)
            m_db.Rollback();
    }
    void BeforeLine()
    {
        if (!m_open)
            m_open = m_db.Begin();
    }
    // False when the chunk is lost and the import must stop.
    bool AfterLine(bool imported)
    {
        if (imported) {
            ++m_result.imported;
            ++m_chunkImported;
        }
        if (m_open && m_db.TransactionLost())
            return Lose();
        if (++m_chunkLines >= m_linesPerChunk)
            return Finish();
        return true;
    }
    bool Finish()
    {
        m_chunkLines = 0;
        if (!m_open)
            return true;
        m_open = false;
        if (!m_db.Commit()) {
            m_open = m_db.TransactionDepth() > 0;
            return Lose();
        }
        m_chunkImported = 0;
        return true;
    }

private:
    // The engine gave the chunk up: its lines are not in the collection.
    bool Lose()
    {
        m_error = m_db.GetErrorText();
        if (m_open || m_db.TransactionDepth() > 0)
            m_db.Rollback();
        m_open = false;
        m_result.imported -= m_chunkImported;
        m_chunkImported = 0;
        m_result.failed = true;
        m_result.error = m_error;
        return false;
    }

    CQuillDatabase &m_db;
    ImportResult &m_result;
    int m_linesPerChunk;
    bool m_open = false;
    int m_chunkLines = 0;
    long m_chunkImported = 0;
    std::string m_error;
};

} // namespace

ImportResult RunImport(CQuillDatabase &db, const ImportDescription &description, const ImportProgressFn &progress)
{
    ImportResult result;
    std::vector<std::string> lines;
    if (!ReadImportLines(description.path, lines, &result.error))
        return result;
    result.opened = true;
    ImportProgress step;
    step.lineCount = static_cast<long>(lines.size());
    CMovieFilterInfo info; // one record for the whole run
    CChunkedCommit chunk(db, result, description.linesPerCommit);
    for (size_t i = description.header ? 1 : 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        bool taken = true;
        ImportLineExtras extras;
        if (description.kind == importDelimited) {
            step.position = result.imported;
            taken = RecordFromImportLine(line, description, info, &extras);
            if (!extras.refusal.empty())
                result.notTaken.push_back(StrFormat("Line %ld: %s", static_cast<long>(i + 1), extras.refusal.c_str()));
            step.title = taken ? info.m_strTitle : std::string();
        } else {
            step.position = static_cast<long>(i);
            step.title = line;
            // A blank line names no movie; adding one would only make an
            // untitled entry.
            taken = line.find_first_not_of(" \t") != std::string::npos;
        }
        if (progress && !progress(step)) {
            result.cancelled = true;
            break;
        }
        if (!taken)
            continue;
        ++result.read;
        chunk.BeforeLine();
        bool added;
        if (description.kind == importDelimited) {
            long movieid = -1, dvdid = -1;
            added = db.AddOrUpdateFromInfo(info, movieid, dvdid, true, description.addSettings);
            if (added && !extras.barcode.empty())
                added = SetDiscBarcode(db, dvdid, extras.barcode);
        } else {
            added = AddTitleOnly(db, line);
        }
        if (!chunk.AfterLine(added))
            return result;
    }
    chunk.Finish();
    return result;
}

std::string ImportResultText(const ImportResult &result)
{
    std::string text = StrFormat("Read %ld lines.\nImported %ld movies successfully.", result.read, result.imported);
    if (result.failed)
        text += "\nThe import stopped: the collection could not keep the last lines (" + result.error + ").";
    else if (result.cancelled)
        text += StrFormat("\nThe import was cancelled after %ld lines.", result.read);
    if (!result.notTaken.empty()) {
        text += StrFormat("\n%ld lines were not taken:", static_cast<long>(result.notTaken.size()));
        for (const std::string &line : result.notTaken)
            text += "\n" + line;
    }
    return text;
}

std::string ImportingText(const std::string &title) { return "Importing " + title + "..."; }

} // namespace quill
