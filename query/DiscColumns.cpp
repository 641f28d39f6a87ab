/*
 * Turns a disc row of a CDVDMovieSet into what the disc list shows: a fixed table of 48 column
 * descriptions, the text of each cell, the row's status icon and colour key, and a multi-line
 * information tip. CDiscCellReader runs the SQL behind these. It caches its prepared statements,
 * and it keeps the current person's status for the last disc read. CellText and InfoTip call
 * Status, and Status calls PersonText and Text, so every per-person value uses the person id
 * current at the time of the call. After a command changes a disc's states, call Forget. After the
 * connection is reopened, call Reset.
 */
#include "query/DiscColumns.h"

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"
#include "pages/PageTemplate.h"
#include "query/ColumnSets.h"
#include "query/DVDMovieSet.h"

namespace quill {

namespace {

// Names of the per-person tables placed in the stateTable field of the columns that sort by them.
const char kOwned[] = "owneddvd", kOrdered[] = "ordereddvd", kWished[] = "wishlistdvd";

// Entry i must carry id i, because GetDiscColumn indexes this array directly by id. A column with
// a null expression has nothing of its own to order by. The mask values follow the chooser bits
// documented on DiscColumn::mask.
const DiscColumn kColumns[] = {
    {0, "Title", alignLeft, 255, sortByTitle, nullptr}, // without its leading article
    {1, "Studio", alignLeft, 255, sortLookup, "movie.studioid", "studio", "studioid", "studioname"},
    {2, "Rating", alignLeft, 255, sortPlain, "movie.rating"},
    {3, "Runtime", alignRight, 255, sortPlain, "movie.runtime"},
    {4, "Year", alignRight, 255, sortPlain, "movie.year"},
    {5, "Release Date", alignLeft, 255, sortPlain, "dvd.releasedate"},
    {6, "MSRP", alignRight, 255, sortPlain, "dvd.msrp"},
    {7, "Categories", alignLeft, 255, sortNone, nullptr},
    {8, "Director", alignLeft, 255, sortNone, nullptr},
    {9, "Priority", alignLeft, 16, sortPlain, "priority", nullptr, nullptr, nullptr, nullptr, nullptr, kWished},
    {10, "Paid", alignRight, 2, sortPlain, "owneddvd.purchaseprice", nullptr, nullptr, nullptr, nullptr, nullptr,
     kOwned},
    {11, "Store", alignLeft, 2, sortLookup, "owneddvd.purchasestoreid", "store", "storeid", "storename", nullptr,
     nullptr, kOwned},
    {12, "Loaned To", alignLeft, 8, sortLookup, "owneddvd.loanedtopersonid", "person", "personid", "personname",
     nullptr, nullptr, kOwned},
    {13, "Order Price", alignRight, 4, sortPlain, "ordereddvd.orderprice", nullptr, nullptr, nullptr, nullptr, nullptr,
     kOrdered},
    {14, "Order Store", alignLeft, 4, sortLookup, "[order].orderstoreid", "store", "storeid", "storename", "[order]",
     "[order].orderid = ordereddvd.orderid", kOrdered},
    {15, "Order Date", alignLeft, 4, sortPlain, "[order].orderdate", nullptr, nullptr, nullptr, "[order]",
     "[order].orderid = ordereddvd.orderid", kOrdered},
    {16, "Order Status", alignLeft, 4, sortByTitle, nullptr},
    {17, "Order Number", alignLeft, 4, sortPlain, "ordereddvd.orderid", nullptr, nullptr, nullptr, nullptr, nullptr,
     kOrdered},
    {18, "Cast", alignLeft, 255, sortNone, nullptr},
    {19, "Edition", alignLeft, 255, sortLookup, "dvd.editionid", "edition", "editionid", "editionname"},
    {20, "Catalog #", alignLeft, 255, sortPlain, "dvd.studiodvdid"},
    {21, "ISBN", alignLeft, 255, sortPlain, "dvd.isbn"},
    {22, "Aspect Ratio", alignLeft, 255, sortPlain, "dvd.aspectratio"},
    {23, "16x9", alignCenter, 255, sortPlain, "dvd.anamorphicallyenhanced"},
    {24, "CC", alignCenter, 255, sortPlain, "dvd.closedcaption"},
    {25, "Region", alignCenter, 255, sortPlain, "dvd.regioncode"},
    {26, "Video Format", alignCenter, 255, sortPlain, "dvd.videoformat"},
    {27, "Audio", alignLeft, 255, sortNone, nullptr},
    {28, "Subtitles", alignLeft, 255, sortNone, nullptr},
    {29, "Purchase Date", alignRight, 2, sortPlain, "owneddvd.purchasedate", nullptr, nullptr, nullptr, nullptr,
     nullptr, kOwned},
    {30, "Synopsis", alignLeft, 255, sortNone, nullptr},
    {31, "Writers", alignLeft, 255, sortNone, nullptr},
    {32, "Composers", alignLeft, 255, sortNone, nullptr},
    {33, "Producers", alignLeft, 255, sortNone, nullptr},
    {34, "Cinematographers", alignLeft, 255, sortByTitle, nullptr},
    {35, "Location", alignLeft, 2, sortLookup, "owneddvd.locationid", "location", "locationid", "locationname", nullptr,
     nullptr, kOwned},
    {36, "Personal ID", alignLeft, 2, sortPlain, "owneddvd.personalcatalogid", nullptr, nullptr, nullptr, nullptr,
     nullptr, kOwned},
    // The disc's medium is its format column.
    {37, "Media Type", alignLeft, 255, sortPlain, "dvd.format"},
    {38, "Disc Type", alignLeft, 255, sortPlain, "dvd.disctype"},
    {39, "Disc Count", alignLeft, 255, sortPlain, "dvd.count"},
    {40, "Chapter Stops", alignLeft, 255, sortPlain, "dvd.chapterstops"},
    {41, "THX", alignLeft, 255, sortPlain, "dvd.thx"},
    {42, "Country", alignLeft, 255, sortLookup, "movie.countryid", "country", "countryid", "countryname"},
    {43, "Language", alignLeft, 255, sortLookup, "movie.languageid", "language", "languageid", "languagename"},
    {44, "Color", alignLeft, 255, sortPlain, "movie.color"},
    {45, "Notes", alignLeft, 255, sortNone, nullptr},
    {46, "Barcode", alignLeft, 255, sortPlain, "dvd.upc"},
    {47, "Due", alignLeft, 8, sortPlain, "owneddvd.loandue", nullptr, nullptr, nullptr, nullptr, nullptr, kOwned},
};
// Keeps the table the same length as kColumnCount, so that the bounds check in GetDiscColumn
// covers exactly these entries.
static_assert(sizeof kColumns / sizeof kColumns[0] == kColumnCount);

// Converts hundredths to a two-decimal text: 1999 gives "19.99" and 5 gives "0.05".
std::string Money(long hundredths) { return StrFormat("%.2f", static_cast<double>(hundredths) / 100.0); }

} // namespace

// Any id below 0 or at or above kColumnCount gives null, not an out-of-range read.
const DiscColumn *GetDiscColumn(int id) { return id >= 0 && id < kColumnCount ? &kColumns[id] : nullptr; }

// The format name is checked before any state, so an owned or loaned VHS disc still gets the VHS
// icon. Among the states, owned wins over ordered, and ordered wins over wished.
StatusIcon StatusIconOf(const DiscStatus &status)
{
    if (EqualsNoCase(status.formatName, "VHS"))
        return iconVHS;
    if (EqualsNoCase(status.formatName, "Laserdisc"))
        return iconLaserdisc;
    if (status.owned)
        return status.loaned ? iconOwnedLoaned : iconOwned;
    if (status.ordered)
        return iconOrdered;
    if (status.wished)
        return iconWishlist;
    return iconNone;
}

// A loan is checked first, then an order, then the wishlist, then ownership.
std::string StatusColourKey(const DiscStatus &status, const COleDateTime &releaseDate, const COleDateTime &now)
{
    if (status.loaned) {
        // Only the due date is filled in, so IsOverdue here works from the due date and `now`
        // alone.
        LoanRecord loan;
        loan.dueOn = status.dueOn;
        return IsOverdue(loan, now) ? "overdue" : "loaned";
    }
    if (status.ordered)
        return releaseDate.IsValid() && releaseDate > now ? "preordered" : "ordered";
    if (status.wished)
        return StrFormat("wishlist%d", status.priority > 3 ? 3 : status.priority);
    if (status.owned)
        return "def";
    return "unclass";
}

// Keeps a reference to the database, so the database must outlive the reader.
CDiscCellReader::CDiscCellReader(CQuillDatabase &db, CellSettings settings) : m_db(db), m_settings(std::move(settings))
{
}

CDbStatement *CDiscCellReader::Statement(const char *sql)
{
    // The cache is keyed by the pointer, not the text. The same SQL reached through two different
    // pointers gets two statements. If Prepare yields nothing, the slot stays empty and the next
    // call tries again.
    std::unique_ptr<CDbStatement> &slot = m_statements[sql];
    if (!slot)
        slot = m_db.Connection().Prepare(sql);
    return slot.get();
}

std::string CDiscCellReader::Names(const char *sql, long id, const char *separator)
{
    // Joins the first column of every result row with the separator. It gives an empty text when
    // there are no rows or when the statement could not be prepared.
    std::string text;
    CDbStatementScope stmt(Statement(sql));
    if (!stmt)
        return text;
    stmt->BindInt(1, id);
    for (bool first = true; stmt->Step(); first = false) {
        if (!first)
            text += separator;
        text += stmt->GetText(0);
    }
    return text;
}

std::string CDiscCellReader::Text(const char *sql, long id)
{
    CDbStatementScope stmt(Statement(sql));
    if (!stmt)
        return {};
    stmt->BindInt(1, id);
    // Only the first row's first column is read. A missing row and a NULL value both give an empty
    // text.
    return stmt->Step() && !stmt->IsNull(0) ? stmt->GetText(0) : std::string();
}

// A value of the current person's row of a per-person table.
std::string CDiscCellReader::PersonText(const char *sql, long dvdid)
{
    // The SQL must take the row id as its first parameter and the person id as its second. The
    // first id need not be a dvd id: the synopsis column passes a movie id.
    CDbStatementScope stmt(Statement(sql));
    if (!stmt)
        return {};
    stmt->BindInt(1, dvdid);
    stmt->BindInt(2, m_db.GetCurrentPersonId());
    return stmt->Step() && !stmt->IsNull(0) ? stmt->GetText(0) : std::string();
}

std::string CDiscCellReader::Date(const COleDateTime &date) const
{
    // A null or invalid date gives an empty cell, not formatted text.
    if (!date.IsValid())
        return {};
    return m_settings.formatDate ? m_settings.formatDate(date) : DateToUserText(date, true);
}

std::string CDiscCellReader::Cast(long movieid)
{
    std::string text;
    CDbStatementScope stmt(Statement("SELECT actor.actorname FROM movieactor, actor WHERE movieactor.movieid = ? "
                                     "AND actor.actorid = movieactor.actorid ORDER BY movieactor.billingOrder"));
    if (!stmt)
        return text;
    stmt->BindInt(1, movieid);
    // A zero count turns the limit off even when its flag is set.
    const bool limited = m_settings.castLimitOn && m_settings.castLimit > 0;
    for (int n = 0; stmt->Step(); ++n) {
        // The marker is added only when there is a row past the limit. With a limit of 3 and five
        // actors the result is "A, B, C, ...". With exactly three actors no marker is added.
        if (limited && n == m_settings.castLimit) {
            text += ", ...";
            break;
        }
        if (n > 0)
            text += ", ";
        text += stmt->GetText(0);
    }
    return text;
}

const DiscStatus &CDiscCellReader::Status(const CDVDMovieSet &row)
{
    // A one-entry cache keyed by dvd id. Consecutive calls for the same disc run no queries. The
    // returned reference changes when another disc is read or when Forget is called.
    if (m_status.dvdid == row.m_nDVDId)
        return m_status;
    DiscStatus s;
    s.dvdid = row.m_nDVDId;
    const long person = m_db.GetCurrentPersonId();
    {
        CDbStatementScope stmt(
            Statement("SELECT loanedtopersonid, loandue FROM owneddvd WHERE dvdid = ? AND personid = ? LIMIT 1"));
        if (stmt) {
            stmt->BindInt(1, s.dvdid);
            stmt->BindInt(2, person);
            if (stmt->Step()) {
                s.owned = true;
                // A NULL borrower is stored as -1. A disc lent to the current person is owned but
                // does not count as loaned.
                s.borrowerId = stmt->IsNull(0) ? -1 : static_cast<long>(stmt->GetInt(0));
                s.loaned = s.borrowerId != -1 && s.borrowerId != person;
                // The due date is read only for a loan, so dueOn stays null otherwise, and the Due
                // cell is then empty.
                if (s.loaned)
                    s.dueOn = stmt->GetValue(1).AsDate();
            }
        }
    }
    // The query yields "1" when an order row exists, so a non-empty text means the disc is
    // ordered.
    s.ordered = !PersonText("SELECT 1 FROM ordereddvd WHERE dvdid = ? AND personid = ? LIMIT 1", s.dvdid).empty();
    {
        CDbStatementScope stmt(Statement("SELECT priority FROM wishlistdvd WHERE dvdid = ? AND personid = ? LIMIT 1"));
        if (stmt) {
            stmt->BindInt(1, s.dvdid);
            stmt->BindInt(2, person);
            if (stmt->Step()) {
                s.wished = true;
                // A NULL priority becomes 255. Other values are narrowed to unsigned char.
                s.priority = stmt->IsNull(0) ? 255 : static_cast<unsigned char>(stmt->GetInt(0));
            }
        }
    }
    // With no format id the name stays empty. StatusIconOf then falls through to the state icons,
    // and the Media Type cell is empty.
    if (!row.IsFieldNull(CDVDMovieSet::fldFormat))
        s.formatName = Text("SELECT formatname FROM format WHERE formatid = ?", row.m_nFormat);
    m_status = std::move(s);
    return m_status;
}

std::string CDiscCellReader::CellText(int columnId, const CDVDMovieSet &row)
{
    using F = CDVDMovieSet;
    const long dvd = row.m_nDVDId, movie = row.m_nMovieId;
    // True when the row's field is not NULL. Columns guarded by it show an empty cell for NULL,
    // not a default value.
    auto has = [&](F::Field f) { return !row.IsFieldNull(f); };
    // Turns an ISO date text from the database into the user's date format. An empty text stays
    // empty.
    auto dateOf = [&](const std::string &iso) {
        return iso.empty() ? std::string() : Date(COleDateTime::FromIsoText(iso));
    };
    switch (columnId) {
    case colTitle: {
        std::string title = StripNumberSuffix(row.m_strTitle);
        // "Alien (2)" shows as "Alien", without the blank before the number.
        while (title.size() != row.m_strTitle.size() && !title.empty() && title.back() == ' ')
            title.pop_back();
        if (m_settings.editionInTitle && has(F::fldEditionId)) {
            const std::string edition = Text("SELECT editionname FROM edition WHERE editionid = ?", row.m_nEditionId);
            // With editionInTitle set, a named edition is appended: "Alien: Director's Cut".
            if (!edition.empty())
                title += ": " + edition;
        }
        return title;
    }
    case colStudio:
        return has(F::fldStudioId) ? Text("SELECT studioname FROM studio WHERE studioid = ?", row.m_nStudioId) : "";
    case colRating: return has(F::fldRating) ? RatingToText(row.m_nRating) : "";
    // A runtime of 0 is treated like NULL.
    case colRuntime: return has(F::fldRuntime) && row.m_nRuntime != 0 ? StrFormat("%d", row.m_nRuntime) : "";
    case colYear: return row.m_strYear;
    case colReleaseDate: return Date(row.m_dtReleaseDate);
    // Only an MSRP of at least one hundredth is shown. Zero or a negative value gives an empty
    // cell.
    case colMSRP: return has(F::fldMSRP) && row.m_nMSRP >= 1 ? Money(row.m_nMSRP) : "";
    case colCategories:
        return Names("SELECT category.categoryname FROM moviecategory, category WHERE moviecategory.movieid = ? AND "
                     "category.categoryid = moviecategory.categoryid ORDER BY moviecategory.rowid",
                     movie);
    case colDirector:
        return Names("SELECT director.directorname FROM moviedirector, director WHERE moviedirector.movieid = ? AND "
                     "director.directorid = moviedirector.directorid ORDER BY moviedirector.rowid",
                     movie);
    case colPriority:
        return PersonText("SELECT priority.priorityname FROM wishlistdvd, priority WHERE wishlistdvd.dvdid = ? AND "
                          "wishlistdvd.personid = ? AND priority.priorityvalue = wishlistdvd.priority",
                          dvd);
    case colPaid: {
        const std::string paid = PersonText("SELECT purchaseprice FROM owneddvd WHERE dvdid = ? AND personid = ?", dvd);
        // Only a positive price is shown. "1250" gives "12.50", and "0" gives an empty cell.
        return !paid.empty() && std::stol(paid) > 0 ? Money(std::stol(paid)) : "";
    }
    case colStore:
        return PersonText("SELECT store.storename FROM owneddvd, store WHERE owneddvd.dvdid = ? AND owneddvd.personid "
                          "= ? AND store.storeid = owneddvd.purchasestoreid",
                          dvd);
    case colLoanedTo: {
        const DiscStatus &s = Status(row);
        // The borrower's name is looked up only for a disc that counts as loaned in Status.
        return s.loaned ? m_db.GetPersonName(s.borrowerId) : "";
    }
    case colDue: return Date(Status(row).dueOn);
    case colOrderPrice: {
        const std::string price = PersonText("SELECT orderprice FROM ordereddvd WHERE dvdid = ? AND personid = ?", dvd);
        // Unlike Paid, any stored order price is shown, so 0 appears as "0.00".
        return price.empty() ? "" : Money(std::stol(price));
    }
    case colOrderStore:
        return PersonText("SELECT store.storename FROM ordereddvd, [order], store WHERE ordereddvd.dvdid = ? AND "
                          "ordereddvd.personid = ? AND [order].orderid = ordereddvd.orderid AND store.storeid = "
                          "[order].orderstoreid",
                          dvd);
    case colOrderDate:
        return dateOf(PersonText("SELECT [order].orderdate FROM ordereddvd, [order] WHERE ordereddvd.dvdid = ? AND "
                                 "ordereddvd.personid = ? AND [order].orderid = ordereddvd.orderid",
                                 dvd));
    case colOrderStatus: {
        const std::string status = PersonText("SELECT [order].orderstatus FROM ordereddvd, [order] WHERE "
                                              "ordereddvd.dvdid = ? AND ordereddvd.personid = ? AND [order].orderid = "
                                              "ordereddvd.orderid",
                                              dvd);
        // The status is stored as a number and shown through OrderStatusToText.
        return status.empty() ? "" : OrderStatusToText(std::stoi(status));
    }
    case colOrderNumber:
        return PersonText("SELECT [order].storeordernumber FROM ordereddvd, [order] WHERE ordereddvd.dvdid = ? AND "
                          "ordereddvd.personid = ? AND [order].orderid = ordereddvd.orderid",
                          dvd);
    case colCast: return Cast(movie);
    case colEdition:
        return has(F::fldEditionId) ? Text("SELECT editionname FROM edition WHERE editionid = ?", row.m_nEditionId)
                                    : "";
    case colCatalog: return row.m_strStudioDVDId;
    case colISBN: return row.m_strISBN;
    case colAspectRatio: {
        std::string text = AspectRatioToDisplay(row.m_strAspectRatio);
        const std::string alt = AspectRatioToDisplay(row.m_strAspectRatioAlt);
        // The alternate ratio follows the main one after a comma, for example "1.85:1, 1.33:1".
        if (!alt.empty())
            text += ", " + alt;
        return text;
    }
    case col16x9: return row.m_bAnamorphic ? "Yes" : "";
    case colCC: return row.m_bClosedCaption ? "Yes" : "";
    // Region 0 gives an empty cell.
    case colRegion: return row.m_nRegionCode != 0 ? StrFormat("%d", row.m_nRegionCode) : "";
    case colVideoFormat: return has(F::fldVideoFormat) ? VideoFormatToText(row.m_nVideoFormat) : "";
    case colAudio: {
        std::string text;
        CDbStatementScope stmt(
            Statement("SELECT language.languagename, dvdaudio.encoding FROM dvdaudio, language "
                      "WHERE dvdaudio.dvdid = ? AND language.languageid = dvdaudio.languageid ORDER BY "
                      "dvdaudio.rowid"));
        if (!stmt)
            return text;
        stmt->BindInt(1, dvd);
        // Each track is shown as "language - encoding", and tracks are joined with commas in rowid
        // order.
        while (stmt->Step())
            text += (text.empty() ? "" : ", ") + stmt->GetText(0) + " - " +
                    AudioEncodingToText(static_cast<int>(stmt->GetInt(1)));
        return text;
    }
    case colSubtitles:
        return Names("SELECT language.languagename FROM dvdsubtitle, language WHERE dvdsubtitle.dvdid = ? AND "
                     "language.languageid = dvdsubtitle.languageid ORDER BY dvdsubtitle.rowid",
                     dvd);
    case colPurchaseDate:
        return dateOf(PersonText("SELECT purchasedate FROM owneddvd WHERE dvdid = ? AND personid = ?", dvd));
    // Synopses are kept per movie and person, so the movie id fills the first parameter.
    case colSynopsis: return PersonText("SELECT synopsis FROM moviesynopsis WHERE movieid = ? AND personid = ?", movie);
    case colWriters:
        return Names("SELECT writer.writername FROM moviewriter, writer WHERE moviewriter.movieid = ? AND "
                     "writer.writerid = moviewriter.writerid ORDER BY moviewriter.rowid",
                     movie);
    case colComposers:
        return Names("SELECT composer.composername FROM moviecomposer, composer WHERE moviecomposer.movieid = ? AND "
                     "composer.composerid = moviecomposer.composerid ORDER BY moviecomposer.rowid",
                     movie);
    case colProducers:
        return Names("SELECT producer.producername FROM movieproducer, producer WHERE movieproducer.movieid = ? AND "
                     "producer.producerid = movieproducer.producerid ORDER BY movieproducer.rowid",
                     movie);
    case colCinematographers:
        return Names("SELECT cinematographer.cinematographername FROM moviecinematographer, cinematographer WHERE "
                     "moviecinematographer.movieid = ? AND cinematographer.cinematographerid = "
                     "moviecinematographer.cinematographerid ORDER BY moviecinematographer.rowid",
                     movie);
    case colLocation:
        return PersonText("SELECT location.locationname FROM owneddvd, location WHERE owneddvd.dvdid = ? AND "
                          "owneddvd.personid = ? AND location.locationid = owneddvd.locationid",
                          dvd);
    case colPersonalId:
        return PersonText("SELECT personalcatalogid FROM owneddvd WHERE dvdid = ? AND personid = ?", dvd);
    // Reuses the format name that Status already read and cached.
    case colMediaType: return Status(row).formatName;
    case colDiscType:
        return has(F::fldDiscType) ? Text("SELECT disctypename FROM disctype WHERE disctypeid = ?", row.m_nDiscType)
                                   : "";
    case colDiscCount: return has(F::fldCount) ? StrFormat("%d", row.m_nCount) : "";
    case colChapterStops: return has(F::fldChapterStops) ? StrFormat("%ld", row.m_nChapterStops) : "";
    case colTHX: return row.m_bTHX ? "Yes" : "";
    case colCountry:
        return has(F::fldCountryId) ? Text("SELECT countryname FROM country WHERE countryid = ?", row.m_nCountryId)
                                    : "";
    case colLanguage:
        return has(F::fldLanguageId) ? Text("SELECT languagename FROM language WHERE languageid = ?", row.m_nLanguageId)
                                     : "";
    case colColor: return row.m_bColor ? "Yes" : "";
    case colNotes: return PersonText("SELECT notes FROM dvdnotes WHERE dvdid = ? AND personid = ?", dvd);
    // The barcode is read from the dvd table by id, not from a field of the row.
    case colBarcode: return Text("SELECT upc FROM dvd WHERE dvdid = ?", dvd);
    // An unknown column id gives an empty cell.
    default: return {};
    }
}

// The tip is built from title, details and status sections. Each section is skipped when its bit
// is set, and bit 15 suppresses the whole tip.
std::string CDiscCellReader::InfoTip(const CDVDMovieSet &row, unsigned preferences, const COleDateTime &now)
{
    if (preferences & (1u << 15))
        return {};
    std::string tip;
    if (!(preferences & (1u << 16)))
        tip += row.m_strTitle + "\n\n";
    if (!(preferences & (1u << 17))) {
        const std::string categories = CellText(colCategories, row);
        if (!categories.empty())
            tip += categories + ".\n";
        const std::string rating = CellText(colRating, row);
        tip += rating;
        // The rating and runtime share a line. "PG" with 120 minutes gives "PG, 120 minutes.", 120
        // minutes alone gives "120 minutes.", and "PG" alone gives "PG" followed by a line break.
        if (!row.IsFieldNull(CDVDMovieSet::fldRuntime) && row.m_nRuntime != 0)
            tip += (rating.empty() ? "" : ", ") + StrFormat("%d minutes.\n", row.m_nRuntime);
        else if (!rating.empty())
            tip += "\n";
        const std::string directors = CellText(colDirector, row);
        if (!directors.empty())
            tip += "Directed by " + directors + ".\n";
        const std::string cast = CellText(colCast, row);
        // No period is added, as the cast may already end in ", ...".
        if (!cast.empty())
            tip += "Starring " + cast + "\n";
    }
    if (!(preferences & (1u << 18))) {
        const DiscStatus &s = Status(row);
        // Loaned is checked first, then ordered, wished and owned. An owned disc that is also
        // ordered reads "Ordered", although its icon is the owned one.
        if (s.loaned) {
            tip += StrFormat("Loaned to %s.", m_db.GetPersonName(s.borrowerId).c_str());
        } else if (s.ordered) {
            const std::string store = CellText(colOrderStore, row);
            tip += store.empty() ? "Ordered." : StrFormat("Ordered from %s.", store.c_str());
        } else if (s.wished) {
            const std::string priority = CellText(colPriority, row);
            tip += priority.empty() ? "In your wishlist."
                                    : StrFormat("In your wishlist with %s priority.", priority.c_str());
        } else if (s.owned) {
            tip += "Owned.";
        } else {
            tip += "Unclassified.";
        }
        // Only discs not owned get a release line. A release date on or after `now` reads
        // "Coming", and an earlier one reads "Released".
        if (!s.owned && !s.loaned && row.m_dtReleaseDate.IsValid())
            tip += (row.m_dtReleaseDate >= now ? "\nComing " : "\nReleased ") + Date(row.m_dtReleaseDate) + ".";
    }
    return tip;
}

} // namespace quill
