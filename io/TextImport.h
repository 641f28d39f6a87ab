// The text import: a title list (one title a line) or a delimited file whose
// columns are mapped onto disc and movie attributes. Each line becomes one
// movie with one disc, added as a retrieved record would be. The import runs
// from a plain description, so the wizard, quillctl and the tests share it.
//
// Errors: the import never throws; a line that fails is counted, a lost chunk ends the run with the engine's text
// in the result.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/Catalogue.h"
#include "db/TypedEntry.h"

class CMovieFilterInfo;
class CQuillDatabase;

namespace quill {

// The kinds of file the import reads: a title list, a delimited file, or the
// program's own XML export (its DVD elements' titles, directors and
// categories).
enum ImportFileKind { importTitleList = 0, importDelimited = 1, importXml = 3 };
enum ImportStatus { importOwned = 0, importOrdered = 1, importWishlist = 2, importUnclassified = 3 };

// Column codes beyond the disc list's columns (0..45, which carry their ids).
constexpr int kImportCodeTrackerStatus = 61440; // "DVDTracker Status"
constexpr int kImportCodeCategoryList = 61441;  // "Categories, comma separated"
constexpr int kImportCodeDirectorList = 61442;  // "Directors, comma separated"
constexpr int kImportCodeTitleType = 61443;     // "Title Type": a line that is no movie is not taken
constexpr int kImportCodeYourRating = 61444;    // "Your Rating (1-10)": the personal rating
constexpr int kImportCodeBarcode = 61445;       // "Barcode (UPC/EAN)"
constexpr int kImportCodeIgnore = -1;           // "<Ignore>"

struct ImportColumnChoice {
    int code;
    std::string name;
};
// What the column page offers, in its order: the 46 disc list columns, then
// "DVDTracker Status", the four columns of other programs' lists, and
// "<Ignore>".
const std::vector<ImportColumnChoice> &ImportColumnChoices();
// The name of a code; empty for one that is not offered.
std::string ImportColumnName(int code);
// The presets of "Load configuration" and their mappings.
extern const char kImportPresetDVDTracker[]; // "DVD Tracker"
extern const char kImportPresetIMDb[];       // "IMDb list export"
extern const char kImportPresetLetterboxd[]; // "Letterboxd export"
std::vector<std::string> ImportPresetNames();
// The mapping of a preset. DVD Tracker maps by position; the others map the
// file's header fields by name (in any order, absent ones skipped). False
// for a name that is no preset, or a header without the title column.
bool ImportPresetMapping(const std::string &preset, std::vector<int> &mapping,
                         const std::vector<std::string> &header = {});

// How the dates of an import are written: the user's locale decides (the
// default), day/month/year, month/day/year or ISO (year-month-day).
enum ImportDateForm { importDatesLocale = 0, importDatesDmy = 1, importDatesMdy = 2, importDatesIso = 3 };

struct ImportDescription {
    std::string path;
    ImportFileKind kind = importDelimited;
    bool header = false;
    char separator = ',';
    bool csv = false;         // quoted fields as in CSV files (RFC 4180)
    std::vector<int> mapping; // one code per file column, in file order
    ImportStatus defaultStatus = importOwned;
    // How a date field is read, and the form the user's locale writes, which
    // the locale's form stands for (the window asks the locale; elsewhere the
    // default US form).
    ImportDateForm dates = importDatesLocale;
    ImportDateForm localeDates = importDatesMdy;
    // How amounts are read: the user's separators in the program; the plain
    // forms ("1,099.00", "1.099,00", "1099") are read in any case.
    NumberStyle numbers;
    // Handed to the add operation (actor limit, cover directory).
    ICatalogue::AddFromInfoSettings addSettings;
    // Lines committed together; each line is still all or nothing.
    int linesPerCommit = 500;
};

// --- Reading the file -------------------------------------------------------
// One line's bytes as UTF-8 text: NUL bytes are dropped; a line that is
// valid UTF-8 is kept, another is read as Windows-1252.
std::string DecodeImportLine(std::string bytes);
// The file's lines, each decoded on its own (a leading byte order mark is
// skipped; line ends of either kind removed; a last empty line is no line).
// False when the file cannot be read.
bool ReadImportLines(const std::string &path, std::vector<std::string> &lines, std::string *error = nullptr);

// Sets a description up for a preset on the file's lines: the files of
// other programs are CSV with a header, and Letterboxd's watchlist goes to
// the wishlist. False, with `error` saying why, when it does not fit.
bool ApplyImportPreset(const std::string &preset, const std::vector<std::string> &lines, ImportDescription &description,
                       std::string &error);

// --- Records of a delimited file ----------------------------------------------
// One record's fields and the line it starts on (counted from 1).
struct ImportRecord {
    long line = 0;
    std::vector<std::string> fields;
};
// The records of a CSV file: fields split at the separator, a field that
// starts with a double quote runs to the next single one, over line breaks
// ("" inside stands for one quote). Blank lines give no record.
std::vector<ImportRecord> SplitCsvRecords(const std::vector<std::string> &lines, char separator);
// The records as the description reads the file: CSV, or one line each
// split by ParseLine. Blank lines give no record.
std::vector<ImportRecord> SplitImportRecords(const std::vector<std::string> &lines,
                                             const ImportDescription &description);

// --- Dates ------------------------------------------------------------------------
// A date field read in the given form (the locale's form is `localeForm`).
// Three numbers are read in the form's order ("3/4/2001" is 3 April with
// day/month/year); a month written as a word reads the same in every form.
// Anything else, or an impossible date, gives an invalid date; empty text a
// null one.
COleDateTime ParseImportDate(const std::string &text, ImportDateForm form, ImportDateForm localeForm = importDatesMdy);
// Names of the forms for `--dates` ("locale", "dmy", "mdy", "iso"); false for
// another name.
bool ImportDateFormFromName(const std::string &name, ImportDateForm &form);

// --- The column page's grid ----------------------------------------------------
struct ImportGrid {
    std::vector<std::string> titles; // one a column: "Column", or the header's fields
    std::vector<std::vector<std::string>> rows;
};
ImportGrid BuildImportGrid(const std::vector<std::string> &lines, char separator, bool header, bool csv = false);
// How many rows of the grid show how their dates were read.
constexpr size_t kImportGridDateRows = 10;
// Shows in the grid how dates will be read: in the first rows, each field of
// a column the mapping makes a date gets the date it reads as, "3/4/2001 ->
// 2001-04-03" (or "-> not a date").
void MarkImportGridDates(ImportGrid &grid, const std::vector<int> &mapping, ImportDateForm form,
                         ImportDateForm localeForm);

// --- One line ------------------------------------------------------------------
// What a line gives beyond the record.
struct ImportLineExtras {
    int personalRating = -1;  // 0..100, -1 for none
    std::string notMovieType; // a "Title Type" that is no movie kind
    std::string barcode;      // checked UPC/EAN digits, empty for none
};
// Applies one field of a mapped column to the record. The reason when the
// field cannot be taken as it is (an amount or a barcode that cannot be
// read: nothing is guessed); empty when it was taken.
std::string ApplyImportField(CMovieFilterInfo &info, int code, const std::string &field,
                             const ImportDescription &description, ImportLineExtras *extras = nullptr);
// Turns a delimited line's fields into the record (reset first). False when
// the line is not taken: fewer than two fields, nothing mapped, or a title
// type that is no movie, or a field that cannot be read; `why` then says so. A taken record has its state,
// the default applied when the line gave none.
bool RecordFromImportFields(const std::vector<std::string> &fields, const ImportDescription &description,
                            CMovieFilterInfo &info, std::string *why = nullptr, ImportLineExtras *extras = nullptr);
// The same for a line split by ParseLine.
bool RecordFromImportLine(const std::string &line, const ImportDescription &description, CMovieFilterInfo &info,
                          std::string *why = nullptr);

// --- The run -------------------------------------------------------------------
struct ImportProgress {
    long lineCount = 0; // lines of the file, the range of the bar
    long position = 0;  // lines done so far
    std::string title;  // the title being imported, empty when not known
};
// A line of the file that was read but not imported, and why.
struct ImportSkippedLine {
    long line = 0; // counted from 1, as an editor shows it
    std::string reason;
};
struct ImportResult {
    bool opened = false;                    // the file could be read
    long read = 0;                          // data lines read: the file's lines but the header and blank ones
    long imported = 0;                      // movies added
    std::vector<ImportSkippedLine> skipped; // every line read and not imported, in file order
    bool cancelled = false;                 // stopped by the progress callback
    bool failed = false;                    // the collection refused to keep the work (GetErrorText)
    std::string error;
};
// Called before every line; answering false stops the import there (lines
// done so far stay).
using ImportProgressFn = std::function<bool(const ImportProgress &)>;

ImportResult RunImport(CQuillDatabase &db, const ImportDescription &description, const ImportProgressFn &progress = {});
// "Read %d lines.\nImported %d movies successfully.", with a line more when
// the import was cancelled or failed, then the lines not taken, one a line
// ("line 17: only one field"). With a limit, the list stops after that many
// and says how many more there are.
std::string ImportResultText(const ImportResult &result, long listLimit = -1);

// The texts of the "Importing" window.
extern const char kImportingCaption[];               // "Importing"
std::string ImportingText(const std::string &title); // "Importing %s..."

} // namespace quill
