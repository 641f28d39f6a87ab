// The disc list's 48 columns: headers, alignment, where the column chooser
// offers them, how they sort, and the text of every cell; with the row's
// status icon and colour and the information tip. The list window asks these
// for each row it paints.
//
// Errors: a cell that cannot be read is empty; nothing here throws.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "db/DbConnection.h"
#include "filter/OleDateTime.h"

class CQuillDatabase;

class CDVDMovieSet;

namespace quill {

enum ColumnAlign { alignLeft, alignRight, alignCenter };

// How a column sorts.
enum SortKind {
    sortNone,    // clicks change nothing
    sortPlain,   // ORDER BY the expression
    sortLookup,  // by the name an id column refers to (two record sets)
    sortByTitle, // no expression of its own: by title
};

struct DiscColumn {
    int id;
    const char *header;
    ColumnAlign align;
    unsigned mask; // column chooser: 1 general, 2 owned, 4 ordered, 8 loaned, 16 wishlist
    SortKind sort;
    const char *expression; // plain: the order expression; lookup: the id column
    const char *lookupTable = nullptr;
    const char *lookupId = nullptr;
    const char *lookupName = nullptr;
    // A join the sort needs first (the order columns).
    const char *joinTable = nullptr;
    const char *joinCondition = nullptr;
    // The per-person table the sort expression reads; without it in the
    // query the column sorts by title.
    const char *stateTable = nullptr;
};

enum DiscColumnId {
    colTitle = 0,
    colStudio = 1,
    colRating = 2,
    colRuntime = 3,
    colYear = 4,
    colReleaseDate = 5,
    colMSRP = 6,
    colCategories = 7,
    colDirector = 8,
    colPriority = 9,
    colPaid = 10,
    colStore = 11,
    colLoanedTo = 12,
    colOrderPrice = 13,
    colOrderStore = 14,
    colOrderDate = 15,
    colOrderStatus = 16,
    colOrderNumber = 17,
    colCast = 18,
    colEdition = 19,
    colCatalog = 20,
    colISBN = 21,
    colAspectRatio = 22,
    col16x9 = 23,
    colCC = 24,
    colRegion = 25,
    colVideoFormat = 26,
    colAudio = 27,
    colSubtitles = 28,
    colPurchaseDate = 29,
    colSynopsis = 30,
    colWriters = 31,
    colComposers = 32,
    colProducers = 33,
    colCinematographers = 34,
    colLocation = 35,
    colPersonalId = 36,
    colMediaType = 37,
    colDiscType = 38,
    colDiscCount = 39,
    colChapterStops = 40,
    colTHX = 41,
    colCountry = 42,
    colLanguage = 43,
    colColor = 44,
    colNotes = 45,
    colBarcode = 46,
    colDue = 47,
};

// The column of an id, or null outside 0..47.
const DiscColumn *GetDiscColumn(int id);

// How the user wants cells shown.
struct CellSettings {
    using DateFormatter = std::function<std::string(const COleDateTime &)>;
    DateFormatter formatDate; // the user's short date; m/d/yyyy when unset
    bool editionInTitle = false;
    // "exploreractorlimit": flag in bit 8, count in the low byte.
    bool castLimitOn = true;
    int castLimit = 3;
    void SetCastLimitSetting(unsigned value)
    {
        castLimitOn = (value & 0x100) != 0;
        castLimit = static_cast<int>(value & 0xff);
    }
};

// The current person's states of a disc, read once per row.
struct DiscStatus {
    long dvdid = -1;
    bool owned = false, loaned = false, ordered = false, wished = false;
    long borrowerId = -1;
    unsigned char priority = 255;
    std::string formatName;                    // "DVD", "VHS" ... (format list)
    COleDateTime dueOn = COleDateTime::Null(); // of the loan out now; null: none
};

// Icons of the status image lists.
enum StatusIcon {
    iconOwned = 0,
    iconNone = 1,
    iconOwnedLoaned = 3,
    iconOrdered = 4,
    iconWishlist = 5,
    iconLaserdisc = 6,
    iconVHS = 7
};
StatusIcon StatusIconOf(const DiscStatus &status);
// The key of the row's colours ("feature-%s-fg"/"-bg"): "overdue" (a loan
// past its due date on `now`'s day), "loaned", "ordered", "preordered",
// "wishlist0".."wishlist3", "def" or "unclass".
std::string StatusColourKey(const DiscStatus &status, const COleDateTime &releaseDate, const COleDateTime &now);

// Reads the values behind the cells of rows of a CDVDMovieSet. Only the
// columns asked for are read; the statements are prepared once.
class CDiscCellReader {
public:
    CDiscCellReader(CQuillDatabase &db, CellSettings settings);

    const CellSettings &Settings() const { return m_settings; }
    void SetSettings(CellSettings settings) { m_settings = std::move(settings); }

    // The text of a column for the row the set is positioned on; empty when
    // there is no value (or the column id is unknown).
    std::string CellText(int columnId, const CDVDMovieSet &row);
    // The current person's states of the row's disc.
    const DiscStatus &Status(const CDVDMovieSet &row);

    // The information tip; preferences bits 15 (no tip), 16 (no title), 17
    // (no details) and 18 (no status) switch parts off.
    std::string InfoTip(const CDVDMovieSet &row, unsigned preferences, const COleDateTime &now);

    // Forgets the states read (after a command changed them).
    void Forget() { m_status = DiscStatus(); }
    // Forgets the statements too, for a connection that may have been
    // opened anew.
    void Reset()
    {
        Forget();
        m_statements.clear();
    }

private:
    // The reader's own prepared statement for a text, reset after each use
    // (CDbStatementScope); keyed by the text's address, as the texts are
    // the fixed ones of this reader.
    CDbStatement *Statement(const char *sql);
    std::string Names(const char *sql, long id, const char *separator = ", ");
    std::string Text(const char *sql, long id);
    std::string PersonText(const char *sql, long dvdid);
    std::string Date(const COleDateTime &date) const;
    std::string Cast(long movieid);

    CQuillDatabase &m_db;
    CellSettings m_settings;
    DiscStatus m_status;
    std::unordered_map<const char *, std::unique_ptr<CDbStatement>> m_statements;
};

} // namespace quill
