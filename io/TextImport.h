// The text import: a title list (one title a line) or a delimited file whose
// columns are mapped onto disc and movie attributes. Each line becomes one
// movie with one disc, added as a retrieved record would be. The import runs
// from a plain description, so the wizard, quillctl and the tests share it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/QuillDatabase.h"
#include "db/TypedEntry.h"

class CMovieFilterInfo;

namespace quill {

enum ImportFileKind { importTitleList = 0, importDelimited = 1 };
enum ImportStatus { importOwned = 0, importOrdered = 1, importWishlist = 2, importUnclassified = 3 };

// Column codes beyond the disc list's columns (0..45, which carry their ids).
constexpr int kImportCodeTrackerStatus = 61440; // "DVDTracker Status"
constexpr int kImportCodeBarcode = 61441;       // "Barcode (UPC/EAN)"
constexpr int kImportCodeIgnore = -1;           // "<Ignore>"

struct ImportColumnChoice {
    int code;
    std::string name;
};
// What the column page offers, in its order: the 46 disc list columns, then
// "DVDTracker Status", "Barcode (UPC/EAN)" and "<Ignore>".
const std::vector<ImportColumnChoice> &ImportColumnChoices();
// The name of a code; empty for one that is not offered.
std::string ImportColumnName(int code);
// The presets of "Load configuration" and their mappings.
extern const char kImportPresetDVDTracker[]; // "DVD Tracker"
std::vector<std::string> ImportPresetNames();
// False for a name that is no preset.
bool ImportPresetMapping(const std::string &preset, std::vector<int> &mapping);

struct ImportDescription {
    std::string path;
    ImportFileKind kind = importDelimited;
    bool header = false;
    char separator = ',';
    std::vector<int> mapping; // one code per file column, in file order
    ImportStatus defaultStatus = importOwned;
    // How a date field is read; the user's form in the program, the default
    // (US) form otherwise.
    std::function<COleDateTime(const std::string &)> parseDate;
    // How amounts are read: the user's separators in the program; the plain
    // forms ("1,099.00", "1.099,00", "1099") are read in any case.
    NumberStyle numbers;
    // Handed to the add operation (actor limit, cover directory).
    CQuillDatabase::AddFromInfoSettings addSettings;
    // Lines committed together; each line is still all or nothing.
    int linesPerCommit = 500;
};

// --- Reading the file -------------------------------------------------------
// The file's bytes as UTF-8 text: a leading byte order mark is skipped;
// bytes that are not valid UTF-8 are read as Windows-1252.
std::string DecodeImportText(const std::string &bytes);
// The file's lines (line ends of either kind removed; a last empty line is
// no line). False when the file cannot be read.
bool ReadImportLines(const std::string &path, std::vector<std::string> &lines, std::string *error = nullptr);

// --- The column page's grid ----------------------------------------------------
struct ImportGrid {
    std::vector<std::string> titles; // one a column: "Column", or the header's fields
    std::vector<std::vector<std::string>> rows;
};
ImportGrid BuildImportGrid(const std::vector<std::string> &lines, char separator, bool header);

// --- One line ------------------------------------------------------------------
// Applies one field of a mapped column to the record. The reason when the
// field cannot be taken as it is (an amount or a barcode that cannot be
// read: nothing is guessed); empty when it was taken.
std::string ApplyImportField(CMovieFilterInfo &info, int code, const std::string &field,
                             const std::function<COleDateTime(const std::string &)> &parseDate,
                             const NumberStyle &numbers = {});
// What a line gives beside the record.
struct ImportLineExtras {
    std::string barcode; // checked UPC/EAN digits, empty for none
    std::string refusal; // why the line is not taken; empty when it is
};
// Turns a delimited line into the record (reset first). False when the line
// is not taken: fewer than two fields, nothing mapped, or a field that
// cannot be read (`extras` then says which). A taken record has its state,
// the default applied when the line gave none.
bool RecordFromImportLine(const std::string &line, const ImportDescription &description, CMovieFilterInfo &info,
                          ImportLineExtras *extras = nullptr);

// --- The run -------------------------------------------------------------------
struct ImportProgress {
    long lineCount = 0; // lines of the file, the range of the bar
    long position = 0;  // lines done so far
    std::string title;  // the title being imported, empty when not known
};
struct ImportResult {
    bool opened = false;    // the file could be read
    long read = 0;          // lines read (taken, for a delimited file)
    long imported = 0;      // movies added
    bool cancelled = false; // stopped by the progress callback
    bool failed = false;    // the collection refused to keep the work (GetErrorText)
    std::string error;
    // The lines refused for a field that could not be read:
    // "Line 3: ..." with the reason.
    std::vector<std::string> notTaken;
};
// Called before every line; answering false stops the import there (lines
// done so far stay).
using ImportProgressFn = std::function<bool(const ImportProgress &)>;

ImportResult RunImport(CQuillDatabase &db, const ImportDescription &description,
                       const ImportProgressFn &progress = {});
// "Read %d lines.\nImported %d movies successfully.", with a line more when
// the import was cancelled or failed, and the lines not taken.
std::string ImportResultText(const ImportResult &result);

// The texts of the "Importing" window.
extern const char kImportingCaption[]; // "Importing"
std::string ImportingText(const std::string &title); // "Importing %s..."

} // namespace quill
