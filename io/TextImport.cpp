/*
 * Imports movies into the collection from a delimited file, a plain list of titles, or the
 * program's own XML export. Files are read as bytes and decoded line by line, then split into
 * records; CSV quoting may carry a record across lines. ApplyImportField maps each field onto one
 * CMovieFilterInfo by its column code. The presets fill that mapping from a fixed layout or from
 * the file's header. RunImport drives the run: it reports progress, skips refused records with a
 * reason, adds each movie, and groups lines into chunked commits through CChunkedCommit. When the
 * engine loses a chunk, that chunk's lines are taken back out of the imported count. The preview
 * grid uses the same splitting and date reading as the run.
 */
#include "io/TextImport.h"

#include <optional>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include "db/DiscProperties.h"
#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "filter/MovieFilterInfo.h"
#include "filter/TextUtil.h"
#include "html/HtmlDocument.h"
#include "io/CollectionExport.h"
#include "io/XmlDocument.h"
#include "query/DiscColumns.h"

namespace quill {

const char kImportPresetDVDTracker[] = "DVD Tracker";
const char kImportPresetIMDb[] = "IMDb list export";
const char kImportPresetLetterboxd[] = "Letterboxd export";
const char kImportingCaption[] = "Importing";

const std::vector<ImportColumnChoice> &ImportColumnChoices()
{
    // Built once, on the first call: every id from colTitle through colNotes with its column
    // header, then the import-only codes, with <Ignore> last.
    static const std::vector<ImportColumnChoice> choices = [] {
        std::vector<ImportColumnChoice> all;
        for (int id = colTitle; id <= colNotes; ++id)
            all.push_back({id, GetDiscColumn(id)->header});
        all.push_back({kImportCodeTrackerStatus, "DVDTracker Status"});
        all.push_back({kImportCodeCategoryList, "Categories, comma separated"});
        all.push_back({kImportCodeDirectorList, "Directors, comma separated"});
        all.push_back({kImportCodeTitleType, "Title Type"});
        all.push_back({kImportCodeYourRating, "Your Rating (1-10)"});
        all.push_back({kImportCodeBarcode, "Barcode (UPC/EAN)"});
        all.push_back({kImportCodeIgnore, "<Ignore>"});
        return all;
    }();
    return choices;
}

// Linear search; an unknown code gives an empty name.
std::string ImportColumnName(int code)
{
    for (const ImportColumnChoice &choice : ImportColumnChoices())
        if (choice.code == code)
            return choice.name;
    return {};
}

std::vector<std::string> ImportPresetNames()
{
    return {kImportPresetDVDTracker, kImportPresetIMDb, kImportPresetLetterboxd};
}

namespace {

struct NamedColumn {
    const char *header;
    int code;
};
// The columns of the files IMDb writes for a list, the watchlist or the
// ratings; older files lack some.
const NamedColumn kIMDbColumns[] = {
    {"Title", colTitle},
    {"Year", colYear},
    {"Runtime (mins)", colRuntime},
    {"Genres", kImportCodeCategoryList},
    {"Directors", kImportCodeDirectorList},
    {"Your Rating", kImportCodeYourRating},
    {"Title Type", kImportCodeTitleType},
};
// Letterboxd's watched, watchlist and diary files.
const NamedColumn kLetterboxdColumns[] = {{"Name", colTitle}, {"Year", colYear}};

// Header names are trimmed and compared without regard to case; a name not in the table maps to
// Ignore. For example, "Const,Your Rating,Title" maps to Ignore, YourRating, Title. Without a
// title column, false is returned and mapping is left untouched.
template <size_t N>
bool MapByHeader(const NamedColumn (&columns)[N], const std::vector<std::string> &header, std::vector<int> &mapping)
{
    std::vector<int> found;
    bool titled = false;
    for (const std::string &name : header) {
        int code = kImportCodeIgnore;
        for (const NamedColumn &column : columns)
            if (quilltext::EqualsNoCase(quilltext::Trim(name), column.header))
                code = column.code;
        titled = titled || code == colTitle;
        found.push_back(code);
    }
    if (!titled)
        return false;
    mapping = std::move(found);
    return true;
}

} // namespace

bool ImportPresetMapping(const std::string &preset, std::vector<int> &mapping, const std::vector<std::string> &header)
{
    if (preset == kImportPresetIMDb)
        return MapByHeader(kIMDbColumns, header, mapping);
    if (preset == kImportPresetLetterboxd)
        return MapByHeader(kLetterboxdColumns, header, mapping);
    if (preset != kImportPresetDVDTracker)
        return false;
    // The DVD Tracker layout is fixed at nine columns, and the header is not consulted. The last
    // column is ignored.
    mapping = {colTitle,    kImportCodeTrackerStatus, colPaid, colPurchaseDate, colStore, colCategories, colRegion,
               colSynopsis, kImportCodeIgnore};
    return true;
}

bool ApplyImportPreset(const std::string &preset, const std::vector<std::string> &lines, ImportDescription &description,
                       std::string &error)
{
    if (preset == kImportPresetDVDTracker) {
        // For this preset the mapping call always answers true, and no header is needed.
        ImportPresetMapping(preset, description.mapping);
        return true;
    }
    if (preset != kImportPresetIMDb && preset != kImportPresetLetterboxd) {
        error = "unknown preset " + preset;
        return false;
    }
    // At most the first 64 lines are split to find the header record; the first record found is
    // taken as the header.
    const std::vector<ImportRecord> first = SplitCsvRecords(
        std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(std::min<size_t>(lines.size(), 64))),
        ',');
    if (first.empty() || !ImportPresetMapping(preset, description.mapping, first.front().fields)) {
        error = "the file's first line names no " + std::string(preset == kImportPresetIMDb ? "Title" : "Name") +
                " column, as the " + preset + " has";
        return false;
    }
    description.kind = importDelimited;
    description.csv = true;
    description.header = true;
    description.separator = ',';
    // Letterboxd writes the watchlist in a file of its own, with the header
    // of the watched films.
    if (preset == kImportPresetLetterboxd) {
        // Takes the base name after the last '/', in lower case. Without a '/', npos + 1 wraps to
        // 0, so the whole path is used.
        const std::string name = quilltext::ToLower(description.path.substr(description.path.find_last_of('/') + 1));
        if (name.find("watchlist") != std::string::npos)
            description.defaultStatus = importWishlist;
    }
    return true;
}

// --- Reading the file -------------------------------------------------------

std::string DecodeImportLine(std::string bytes)
{
    // A NUL byte ends nothing: it would cut a delimited line short.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    // NULs are removed before decoding, so the decoder never sees them.
    return html::ToUtf8(bytes);
}

bool ReadImportLines(const std::string &path, std::vector<std::string> &lines, std::string *error)
{
    lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "Cannot open " + path;
        return false;
    }
    // The file is read in one piece. bad() signals a real read failure; reaching the end is not
    // one.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error)
            *error = "Cannot read " + path;
        return false;
    }
    // Each line decides its own encoding: a file put together from several
    // sources may hold one Windows-1252 line among UTF-8 ones.
    const size_t first = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Lines are split on LF, and one CR before it is dropped, so CR LF and LF files read alike:
    // "a\r\nb\n" gives "a" and "b". A final line without an LF is kept, but a trailing LF adds no
    // empty line.
    for (size_t start = first; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back(DecodeImportLine(bytes.substr(start, stop - start)));
        start = end + 1;
    }
    return true;
}

// --- Records ---------------------------------------------------------------------

std::vector<ImportRecord> SplitCsvRecords(const std::vector<std::string> &lines, char separator)
{
    std::vector<ImportRecord> records;
    ImportRecord record;
    std::string field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote: its blanks are its own
    bool fieldStart = true;
    // Unquoted fields are trimmed, while quoted ones keep their blanks. The state is reset for the
    // next field.
    const auto endField = [&] {
        record.fields.push_back(wasQuoted ? field : quilltext::Trim(field));
        field.clear();
        wasQuoted = false;
        fieldStart = true;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (!quoted) {
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue; // a blank line between records is no record
            // A record's line is the one it starts on, counted from 1; continuation lines keep
            // that number.
            record.line = static_cast<long>(i) + 1;
        } else {
            field += '\n'; // a line break inside quotes belongs to the field
        }
        for (size_t k = 0; k < line.size(); ++k) {
            const char c = line[k];
            // Inside quotes, "" is a literal quote and a single quote closes the quoting. The
            // field itself goes on, so text after the closing quote is appended to it.
            if (quoted) {
                if (c != '"')
                    field += c;
                else if (k + 1 < line.size() && line[k + 1] == '"')
                    field += line[++k];
                else
                    quoted = false;
            } else if (c == separator) {
                endField();
            } else if (c == '"' && fieldStart && quilltext::Trim(field).empty()) {
                field.clear();
                quoted = wasQuoted = true;
                fieldStart = false;
            } else {
                field += c;
                fieldStart = false;
            }
        }
        // A record ends only at a line end that falls outside quotes.
        if (!quoted) {
            endField();
            records.push_back(std::move(record));
            record = ImportRecord();
        }
    }
    if (quoted) { // a quote left open runs to the end of the file
        endField();
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<ImportRecord> SplitImportRecords(const std::vector<std::string> &lines,
                                             const ImportDescription &description)
{
    // CSV goes to the quote-aware splitter. Otherwise each non-blank line is one record, split by
    // ParseLine.
    if (description.csv)
        return SplitCsvRecords(lines, description.separator);
    std::vector<ImportRecord> records;
    records.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_not_of(" \t") == std::string::npos)
            continue;
        ImportRecord record;
        record.line = static_cast<long>(i) + 1;
        ParseLine(lines[i], description.separator, record.fields);
        records.push_back(std::move(record));
    }
    return records;
}

// --- The grid -------------------------------------------------------------------

ImportGrid BuildImportGrid(const std::vector<std::string> &lines, char separator, bool header, bool csv)
{
    ImportGrid grid;
    std::vector<ImportRecord> records;
    if (csv) {
        records = SplitCsvRecords(lines, separator);
    } else {
        // Every line is a row here, a blank one too, as the file shows it.
        records.resize(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            ParseLine(lines[i], separator, records[i].fields);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const std::vector<std::string> &fields = records[i].fields;
        // The titles widen to the widest record, and each new title is "Column". With a header,
        // the first record fills the leading titles: a header "A,B" followed by a row of three
        // fields gives the titles A, B, Column.
        if (grid.titles.size() < fields.size())
            grid.titles.resize(fields.size(), "Column");
        if (header && i == 0)
            std::copy(fields.begin(), fields.end(), grid.titles.begin());
        else
            grid.rows.push_back(fields);
    }
    return grid;
}

// --- Dates ------------------------------------------------------------------------

namespace {

// The three numbers of a date written "a/b/c" (or with "." or "-"), maybe
// followed by a time, which an import does not keep; false for other text.
bool ThreeNumbers(const std::string &text, std::string parts[3])
{
    std::string trimmed = quilltext::Trim(text);
    // Anything after a blank, a tab or a T (a time) is cut off before the numbers are read.
    trimmed = trimmed.substr(0, trimmed.find_first_of(" \tT"));
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t end = trimmed.find_first_not_of("0123456789", pos);
        const size_t stop = end == std::string::npos ? trimmed.size() : end;
        // Each part must be 1 to 4 digits. "2021-03-04T10:00" gives 2021, 03 and 04, while "3/4"
        // and "12345/1/1" fail.
        if (stop == pos || stop - pos > 4)
            return false;
        parts[i] = trimmed.substr(pos, stop - pos);
        if (i < 2) {
            if (stop >= trimmed.size() || !std::strchr("/.-", trimmed[stop]))
                return false;
            pos = stop + 1;
        } else if (stop != trimmed.size()) {
            return false;
        }
    }
    return true;
}

} // namespace

COleDateTime ParseImportDate(const std::string &text, ImportDateForm form, ImportDateForm localeForm)
{
    // The locale form becomes localeForm, and month/day/year when the locale form itself is
    // unknown.
    if (form == importDatesLocale)
        form = localeForm == importDatesLocale ? importDatesMdy : localeForm;
    // Blank text gives a null date, which is kept apart from an invalid one.
    if (quilltext::Trim(text).empty())
        return COleDateTime::Null();
    COleDateTime date;
    std::string n[3];
    if (!ThreeNumbers(text, n)) {
        date.ParseDateTime(text, true); // month names read alike in every form
        return date;
    }
    // The numbers put in the reader's own order, month/day/year. A year
    // written first is year-month-day in every form; ISO wants it first.
    std::string us;
    // A four-digit first part is a year in every form: "2021.3.4" becomes "3/4/2021". Under dmy,
    // "4/3/2021" also becomes "3/4/2021". An ISO form whose first part is shorter than four digits
    // matches no branch and leaves us empty.
    if (n[0].size() == 4)
        us = n[1] + "/" + n[2] + "/" + n[0];
    else if (form == importDatesDmy)
        us = n[1] + "/" + n[0] + "/" + n[2];
    else if (form == importDatesMdy)
        us = n[0] + "/" + n[1] + "/" + n[2];
    if (us.empty()) {
        date.SetStatus(COleDateTime::invalid);
        return date;
    }
    date.ParseDateTime(us, true);
    return date;
}

bool ImportDateFormFromName(const std::string &name, ImportDateForm &form)
{
    static const char *const names[] = {"locale", "dmy", "mdy", "iso"};
    // A name's position in the table is taken as the enumerator's value: locale 0, dmy 1, mdy 2,
    // iso 3.
    for (int i = 0; i < 4; ++i)
        if (name == names[i]) {
            form = static_cast<ImportDateForm>(i);
            return true;
        }
    return false;
}

void MarkImportGridDates(ImportGrid &grid, const std::vector<int> &mapping, ImportDateForm form,
                         ImportDateForm localeForm)
{
    // Only columns mapped to the release or purchase date are marked, and only in the first
    // kImportGridDateRows rows. Each non-blank cell gets " -> " appended, followed by its ISO text
    // or "not a date".
    for (size_t c = 0; c < mapping.size(); ++c) {
        if (mapping[c] != colReleaseDate && mapping[c] != colPurchaseDate)
            continue;
        for (size_t r = 0; r < grid.rows.size() && r < kImportGridDateRows; ++r) {
            if (c >= grid.rows[r].size() || quilltext::Trim(grid.rows[r][c]).empty())
                continue;
            const COleDateTime date = ParseImportDate(grid.rows[r][c], form, localeForm);
            grid.rows[r][c] += " -> " + (date.IsValid() ? date.ToIsoText() : std::string("not a date"));
        }
    }
}

// --- One line ---------------------------------------------------------------------

namespace {

// Names separated by "," into a list of the record, "and" items left out.
void AppendNames(CStringList &list, const std::string &field)
{
    CStringList names;
    ParseLine(field, ',', names);
    SanitizeList(names);
    for (std::string &name : names)
        if (!name.empty())
            list.push_back(std::move(name));
}

void ApplyDefaultStatus(CMovieFilterInfo &info, ImportStatus status)
{
    // A state the line itself set, such as DVD Tracker's "Own It", wins; the default only fills a
    // record that has no state.
    if (info.m_bOwned || info.m_bOrdered || info.m_bWishlist)
        return;
    switch (status) {
    case importOwned: info.m_bOwned = true; break;
    case importOrdered: info.m_bOrdered = true; break;
    case importWishlist: info.m_bWishlist = true; break;
    case importUnclassified: break;
    }
}

// IMDb's kinds of title that are a film on a disc, written with or without
// blanks and in either case ("TV Movie", "tvMovie").
bool IsMovieTitleType(const std::string &type)
{
    std::string key;
    for (char c : quilltext::ToLower(type))
        if (c != ' ')
            key += c;
    // Blanks are removed and the text is lower-cased, so "TV Movie" becomes "tvmovie", while "TV
    // Series" becomes "tvseries" and is not a movie.
    return key == "movie" || key == "tvmovie" || key == "video" || key == "short";
}

} // namespace

std::string ApplyImportField(CMovieFilterInfo &info, int code, const std::string &field,
                             const ImportDescription &description, ImportLineExtras *extras)
{
    // The dates and amounts are read lazily, only for columns that hold them. An amount that fails
    // leaves its value unchanged and returns its message as the refusal.
    const auto date = [&] { return ParseImportDate(field, description.dates, description.localeDates); };
    const auto amount = [&](float &value) {
        const AmountReading reading = ReadAmount(field, description.numbers);
        // Hundredths become currency units, so 1250 becomes 12.5.
        if (reading.ok)
            value = static_cast<float>(static_cast<double>(reading.hundredths) / 100.0);
        return reading.message;
    };
    switch (code) {
    case colTitle: info.m_strTitle = field; break;
    case colStudio: info.m_strStudio = field; break;
    case colRating: info.m_strRating = field; break;
    case colRuntime: info.m_nRuntime = static_cast<int>(ParseValueLong(field)); break;
    case colYear: info.m_strYear = field; break;
    case colReleaseDate: info.m_dtReleaseDate = date(); break;
    case colMSRP: return amount(info.m_fMSRP);
    // One category column adds its whole field as a single category, whereas the list codes split
    // the field on commas.
    case colCategories: info.m_Categories.push_back(field); break;
    case colDirector: info.m_Directors.push_back(field); break;
    case colPaid: return amount(info.m_fPurchasePrice);
    case colStore: info.m_strPurchasePlace = field; break;
    case colCast: AppendNames(info.m_Actors, field); break;
    case kImportCodeCategoryList: AppendNames(info.m_Categories, field); break;
    case kImportCodeDirectorList: AppendNames(info.m_Directors, field); break;
    case kImportCodeTitleType:
        // A title type that is not a movie is only noted here. RecordFromImportFields refuses the
        // record once all of its fields are applied.
        if (extras && !quilltext::Trim(field).empty() && !IsMovieTitleType(field))
            extras->notMovieType = quilltext::Trim(field);
        break;
    case kImportCodeYourRating:
        // A 1 to 10 rating becomes the personal rating of 0 to 100.
        if (extras && field.find_first_of("0123456789") != std::string::npos)
            extras->personalRating = static_cast<int>(std::min(10L, ParseValueLong(field))) * 10;
        break;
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
        // Only these exact texts set a state; any other text leaves the record to the default
        // status.
        if (field == "Own It")
            info.m_bOwned = true;
        else if (field == "Want It")
            info.m_bWishlist = true;
        break;
    case kImportCodeBarcode: {
        const TextReading barcode = ReadBarcode(field);
        // The barcode is kept only when ReadBarcode has no message; a message refuses the whole
        // line.
        if (extras && barcode.message.empty())
            extras->barcode = barcode.value;
        return barcode.message;
    }
    default: break; // "<Ignore>" and the columns the import does not fill
    }
    return {};
}

bool RecordFromImportFields(const std::vector<std::string> &fields, const ImportDescription &description,
                            CMovieFilterInfo &info, std::string *why, ImportLineExtras *extras)
{
    ImportLineExtras ignored;
    ImportLineExtras &out = extras ? *extras : ignored;
    out = {};
    info.Reset();
    ImportLineExtras own;
    if (!extras)
        extras = &own;
    *extras = ImportLineExtras();
    // A single field is taken as no delimited line at all.
    if (fields.size() < 2 || description.mapping.empty()) {
        if (why)
            *why = description.mapping.empty() ? "no column is mapped" : "only one field";
        return false;
    }
    // Fields beyond the mapping are ignored, and columns past the last field stay unset. The first
    // refusal ends the record.
    const size_t pairs = std::min(fields.size(), description.mapping.size());
    for (size_t i = 0; i < pairs; ++i) {
        const std::string refusal = ApplyImportField(info, description.mapping[i], fields[i], description, extras);
        if (!refusal.empty()) {
            if (why)
                *why = refusal;
            return false;
        }
    }
    if (!extras->notMovieType.empty()) {
        if (why)
            *why = "not a movie (Title Type \"" + extras->notMovieType + "\")";
        return false;
    }
    // The default status is applied last, after any status set from a field.
    ApplyDefaultStatus(info, description.defaultStatus);
    return true;
}

bool RecordFromImportLine(const std::string &line, const ImportDescription &description, CMovieFilterInfo &info,
                          std::string *why)
{
    CStringList fields;
    // Split with ParseLine, which does no CSV quoting.
    ParseLine(line, description.separator, fields);
    return RecordFromImportFields(fields, description, info, why);
}

// --- The run ------------------------------------------------------------------------

namespace {

// A default disc of the movie, in the state the user chose for entries that
// name none (marked as the add operation marks a record that names no more
// than its state), as one step.
bool AddDiscOf(CQuillDatabase &db, long movieid, ImportStatus status)
{
    // The disc, its link and its state form one unit that is rolled back unless Commit is reached;
    // any failed step returns before that.
    CDbTransaction transaction(db.Connection());
    const long dvdid = db.AddDiscFromTexts(ICatalogue::DiscTexts());
    if (dvdid == -1 || !db.LinkMovieDisc(movieid, dvdid))
        return false;
    bool marked = true;
    switch (status) {
    case importOwned: marked = db.MarkOwned(dvdid, std::nullopt, -1, -1, -1, std::nullopt); break;
    case importOrdered: marked = db.MarkOrdered(dvdid, 255, COleDateTime::GetCurrentTime(), -1, 0, std::nullopt); break;
    case importWishlist: marked = db.MarkWished(dvdid, 255); break;
    case importUnclassified: break;
    }
    return marked && transaction.Commit();
}

// A movie titled by the whole line with a default disc, as one step; its id
// or -1.
long AddTitleOnly(CQuillDatabase &db, const std::string &line, ImportStatus status)
{
    // This transaction wraps the one in AddDiscOf, so a disc that fails also drops the new movie.
    CDbTransaction transaction(db.Connection());
    std::string title = line;
    const long movieid = db.AddMovie(title, std::nullopt, -1, -1, -1, -1, -1, 1);
    if (movieid == -1 || !AddDiscOf(db, movieid, status) || !transaction.Commit())
        return -1;
    return movieid;
}

// Lines are committed in chunks: one durable commit for many lines, while
// every line keeps its own savepoint inside the chunk.
class CChunkedCommit {
public:
    CChunkedCommit(CQuillDatabase &db, ImportResult &result, int linesPerChunk)
        : m_db(db), m_result(result), m_linesPerChunk(std::max(1, linesPerChunk))
    {
    }
    void BeforeLine()
    {
        // A chunk is opened lazily, before the first line of each chunk. If the connection cannot
        // begin one, lines run without a chunk.
        if (!m_chunk) {
            m_chunk.emplace(m_db.Connection());
            if (!m_chunk->IsActive())
                m_chunk.reset();
        }
    }
    // False when the chunk is lost and the import must stop.
    bool AfterLine(bool imported)
    {
        // Lines are counted as imported before the chunk commits; Lose takes them back out if the
        // chunk is lost.
        if (imported) {
            ++m_result.imported;
            ++m_chunkImported;
        }
        if (m_chunk && m_db.Connection().TransactionLost())
            return Lose();
        // Every line counts toward the chunk, imported or not. With 100 lines per chunk, the 100th
        // line commits and resets the count, and the next BeforeLine opens a new chunk.
        if (++m_chunkLines >= m_linesPerChunk)
            return Finish();
        return true;
    }
    // Also called once after the loop for a partial chunk. A failed commit counts as a loss.
    bool Finish()
    {
        m_chunkLines = 0;
        if (!m_chunk)
            return true;
        const bool committed = m_chunk->Commit();
        m_chunk.reset();
        if (!committed)
            return Lose();
        m_chunkImported = 0;
        return true;
    }

private:
    // The engine gave the chunk up: its lines are not in the collection.
    bool Lose()
    {
        m_error = m_db.GetErrorText();
        m_chunk.reset(); // rolls back what is left of it
        // Only this chunk's lines are taken back, and earlier chunks stay counted: 250 imported
        // with 50 in the lost chunk leaves 200.
        m_result.imported -= m_chunkImported;
        m_chunkImported = 0;
        m_result.failed = true;
        m_result.error = m_error;
        return false;
    }

    CQuillDatabase &m_db;
    ImportResult &m_result;
    int m_linesPerChunk;
    std::optional<CDbTransaction> m_chunk; // the open chunk, rolled back unless committed
    int m_chunkLines = 0;
    long m_chunkImported = 0;
    std::string m_error;
};

} // namespace

namespace {

// The data lines of the file, header left out: a delimited file's records,
// or a title list's lines (blank ones are no data).
std::vector<ImportRecord> DataRecords(const std::vector<std::string> &lines, const ImportDescription &description)
{
    std::vector<ImportRecord> records;
    if (description.kind == importDelimited) {
        records = SplitImportRecords(lines, description);
        // The header is the file's first line, or the first record when it
        // starts there.
        if (description.header && !records.empty() && records.front().line == 1)
            records.erase(records.begin());
        return records;
    }
    for (size_t i = description.header ? 1 : 0; i < lines.size(); ++i)
        if (lines[i].find_first_not_of(" \t") != std::string::npos)
            records.push_back({static_cast<long>(i) + 1, {lines[i]}});
    return records;
}

// A DVD element of the program's XML export.
struct XmlDisc {
    std::string title;
    CStringList directors, categories;
};

// Element text as the export writes it, on lines of its own.
std::string XmlValue(const XmlElement &element) { return quilltext::Trim(element.text); }

// The DVD elements of an XML export, as records (their line, the title) and
// the discs they describe. False, with `error` saying why, for a file that
// is no such export.
bool ReadXmlExport(const std::string &path, std::vector<ImportRecord> &records, std::vector<XmlDisc> &discs,
                   std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    XmlElement root;
    std::string why;
    if (!ParseXml(text, root, why)) {
        error = path + " is not well-formed XML (" + why + ")";
        return false;
    }
    // Only the root name of this program's export is accepted.
    if (root.name != kXmlExportRoot) {
        error = path + " is not an XML export of DVD Quill (its root is <" + root.name + ">)";
        return false;
    }
    // Each DVD element becomes one record at its element's line. With several title elements the
    // last one wins, and with none the title stays empty, which the run refuses.
    for (const XmlElement *dvd : root.Children("DVD")) {
        XmlDisc disc;
        for (const XmlElement *title : dvd->Children("title"))
            disc.title = XmlValue(*title);
        for (const XmlElement *director : dvd->Children("director"))
            disc.directors.push_back(XmlValue(*director));
        for (const XmlElement *category : dvd->Children("category"))
            disc.categories.push_back(XmlValue(*category));
        records.push_back({dvd->line, {disc.title}});
        discs.push_back(std::move(disc));
    }
    return true;
}

// The personal rating a line gave, kept with the disc's notes.
bool StoreRating(IPersonalNotes &db, long dvdid, int rating)
{
    std::string notes;
    unsigned char old = 0;
    // The notes are read first, so writing the rating puts the same notes text back.
    db.GetDiscNotes(dvdid, notes, old);
    return db.SetDiscNotes(dvdid, notes, static_cast<unsigned char>(rating));
}

} // namespace

ImportResult RunImport(CQuillDatabase &db, const ImportDescription &description, const ImportProgressFn &progress)
{
    ImportResult result;
    std::vector<ImportRecord> records;
    std::vector<XmlDisc> discs;
    // An XML export is read whole; the other kinds go through line decoding and DataRecords.
    if (description.kind == importXml) {
        if (!ReadXmlExport(description.path, records, discs, result.error))
            return result;
    } else {
        std::vector<std::string> lines;
        if (!ReadImportLines(description.path, lines, &result.error))
            return result;
        records = DataRecords(lines, description);
    }
    // Set only once the file has been read. An unreadable file returns with opened false and the
    // reason in error.
    result.opened = true;
    ImportProgress step;
    step.lineCount = static_cast<long>(records.size());
    // Reused for every record; each path resets or refills it before use.
    CMovieFilterInfo info; // one record for the whole run
    ImportLineExtras extras;
    CChunkedCommit chunk(db, result, description.linesPerCommit);
    std::string why;
    // In a title list or an export, a title met again is the same movie on
    // another disc (the collection keeps titles apart): the movies added so
    // far by their titles.
    std::unordered_map<std::string, long> moviesAdded;
    for (size_t i = 0; i < records.size(); ++i) {
        const ImportRecord &record = records[i];
        bool taken = true;
        ImportLineExtras extras;
        if (description.kind == importDelimited) {
            // For delimited files, the progress position is the count imported so far; for the
            // other kinds it is the record's index.
            step.position = result.imported;
            taken = RecordFromImportFields(record.fields, description, info, &why, &extras);
            step.title = taken ? info.m_strTitle : std::string();
        } else if (description.kind == importXml) {
            step.position = static_cast<long>(i);
            info.Reset();
            info.m_strTitle = discs[i].title;
            info.m_Directors = discs[i].directors;
            info.m_Categories = discs[i].categories;
            ApplyDefaultStatus(info, description.defaultStatus);
            taken = !info.m_strTitle.empty();
            why = "a DVD without a title";
            step.title = info.m_strTitle;
        } else {
            step.position = static_cast<long>(i);
            step.title = record.fields.front();
        }
        // Progress is asked before the record counts as read. Answering false cancels the run, and
        // the open chunk is still committed by Finish after the loop.
        if (progress && !progress(step)) {
            result.cancelled = true;
            break;
        }
        ++result.read;
        if (!taken) {
            // Refused records count as read and open no chunk.
            result.skipped.push_back({record.line, why});
            continue;
        }
        chunk.BeforeLine();
        bool added;
        const std::string &title = description.kind == importXml ? info.m_strTitle : record.fields.front();
        // Delimited lines never reuse a movie; each one goes to AddOrUpdateFromInfo. In title
        // lists and exports, a title met again only adds another disc: "Alien" twice in a title
        // list gives one movie with two discs.
        const auto again = description.kind == importDelimited ? moviesAdded.end() : moviesAdded.find(title);
        if (again != moviesAdded.end()) {
            added = AddDiscOf(db, again->second, description.defaultStatus);
        } else if (description.kind != importTitleList) {
            long movieid = -1, dvdid = -1;
            added = db.AddOrUpdateFromInfo(info, movieid, dvdid, true, description.addSettings);
            // A barcode or rating that cannot be stored keeps the imported movie, but leaves a
            // note among the skipped lines; the line still counts as imported.
            if (added && !extras.barcode.empty() && !SetDiscBarcode(db, dvdid, extras.barcode))
                result.skipped.push_back({record.line, "imported without its barcode: " + db.GetErrorText()});
            if (added && extras.personalRating >= 0 && !StoreRating(db, dvdid, extras.personalRating))
                result.skipped.push_back({record.line, "imported without its rating: " + db.GetErrorText()});
            if (added && description.kind == importXml)
                moviesAdded.emplace(title, movieid);
        } else {
            const long movieid = AddTitleOnly(db, title, description.defaultStatus);
            added = movieid != -1;
            if (added)
                moviesAdded.emplace(title, movieid);
        }
        if (!added)
            result.skipped.push_back({record.line, "the collection refused the title: " + db.GetErrorText()});
        // A lost chunk returns at once. The result already says failed and no longer counts that
        // chunk's lines.
        if (!chunk.AfterLine(added))
            return result;
    }
    // Commits the last partial chunk. A failed commit still marks the result failed, through Lose.
    chunk.Finish();
    return result;
}

std::string ImportResultText(const ImportResult &result, long listLimit)
{
    std::string text = StrFormat("Read %ld lines.\nImported %ld movies successfully.", result.read, result.imported);
    // A failure is reported in place of a cancellation.
    if (result.failed)
        text += "\nThe import stopped: the collection could not keep the last lines (" + result.error + ").";
    else if (result.cancelled)
        text += StrFormat("\nThe import was cancelled after %ld lines.", result.read);
    if (result.skipped.empty())
        return text;
    text += "\nLines not imported:";
    // A negative listLimit lists every skipped line. Otherwise only the first listLimit are listed
    // and the rest are counted: 12 skipped with a limit of 10 list 10, then "... and 2 more."
    const size_t shown =
        listLimit < 0 ? result.skipped.size() : std::min(result.skipped.size(), static_cast<size_t>(listLimit));
    for (size_t i = 0; i < shown; ++i)
        text += StrFormat("\nline %ld: ", result.skipped[i].line) + result.skipped[i].reason;
    if (shown < result.skipped.size())
        text += StrFormat("\n... and %ld more.", static_cast<long>(result.skipped.size() - shown));
    return text;
}

std::string ImportingText(const std::string &title) { return "Importing " + title + "..."; }

} // namespace quill
