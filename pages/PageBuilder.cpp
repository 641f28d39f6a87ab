/*
 * Builds the program's internal HTML pages from theme templates and the collection. BuildPage
 * reads and parses the target's template and passes the document to a filler. FillMovieDiscPage
 * handles disc and report pages in two passes: GatherRow gathers every repeated span's items for
 * each row, then each row's values, dates, cover and span chunks go into a fresh copy of the body,
 * and its HTML is appended to the page. Actor, list-item, borrower and about pages are filled in
 * place. The result is serialized, given the theme's dark style when asked, and returned with its
 * title.
 */
#include "pages/PageBuilder.h"
#include "db/SqliteConnection.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "db/ValueCodes.h"
#include "filter/TextUtil.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace quill {

namespace {

// The eleven repeated spans of a disc page, in the order they are made.
struct SpanSpec {
    const char *span;
    const char *item;
    const char *second;
};
// Each entry's position is its index in the spans vector and in the "$$IC<i>$$" marks; GatherRow
// fills spans[0] to spans[4] and kLoanSpan by these positions, so any reordering must be matched
// there.
constexpr std::array<SpanSpec, 11> kDiscSpans = {{
    {"actortemplate", "actor", "character"},
    {"categorytemplate", "category", ""},
    {"audiotemplate", "audio", ""},
    {"subtitletemplate", "subtitle", ""},
    {"featuretemplate", "feature", ""},
    {"directortemplate", "director", ""},
    {"producertemplate", "producer", ""},
    {"writertemplate", "writer", ""},
    {"composertemplate", "composer", ""},
    {"cinematographertemplate", "cinematographer", ""},
    {"loantemplate", "loanborrower", "loandates"},
}};
// spans[kFirstCrewSpan + i] takes kCrewSpans[i], which covers spans[5] to spans[9].
constexpr size_t kFirstCrewSpan = 5; // director, then the four others of kCrewSpans
constexpr size_t kLoanSpan = 10;

// The crew spans after the first five, with their links and list pages.
struct CrewSpan {
    LinkKind link;
    const char *path;
};
constexpr std::array<CrewSpan, 5> kCrewSpans = {{
    {linkDirector, "director/name"},
    {linkProducer, "producer/name"},
    {linkWriter, "writer/name"},
    {linkComposer, "composer/name"},
    {linkCinematographer, "cinematographer/name"},
}};

const char kReportTitle[] = "Discs At a Glance";

// Two decimals: 12.5 gives "12.50".
std::string Money(double amount) { return StrFormat("%.2f", amount); }
std::string YesNo(bool value) { return value ? "Yes" : "No"; }

// A name as a link on a disc page, as plain text in a report.
std::string NameItem(bool report, const char *path, const std::string &name)
{
    return report ? PageText(name) : MakeLink(path, name);
}

void AddLinkedNames(CQuillDatabase &db, CHtmlRepeater &repeater, LinkKind kind, long owner, bool report,
                    const char *path)
{
    LinkReader reader(&db, kind, owner);
    for (std::string name; reader.NextName(name);)
        repeater.AddItem(path ? NameItem(report, path, name) : PageText(name));
}

std::string DateText(const COleDateTime &date, const DateFormatter &formatDate)
{
    if (!date.IsValid())
        return "on an unknown day";
    // Without a formatter the page's default date text is used.
    return formatDate ? formatDate(date) : DefaultPageDate(date);
}

// Pass 1 of one row: every span's items.
void GatherRow(CQuillDatabase &db, std::vector<CHtmlRepeater> &spans, const CDVDMovieSet &row, bool report,
               const PageOptions &options)
{
    const unsigned actorLimit = options.actorLimit;
    // Every span is reset and finished once per row, including a span that gets no items, so all
    // spans stay in step row by row for the second pass.
    for (CHtmlRepeater &span : spans)
        span.ResetRow();
    const long movieid = row.m_nDVDMovieMovieId;
    const long dvdid = row.m_nDVDId;
    // actorLimit packs a flag and a count: bit 0x100 turns the limit on and the low byte is the
    // count. So 0x103 lists 3 actors, 0x100 still lists one, and 0x003 lists them all.
    const bool limited = (actorLimit & 0x100) != 0;
    const unsigned limit = actorLimit & 0xff;
    {
        CastReader cast(&db, movieid);
        unsigned added = 0;
        for (std::string actor, role; cast.NextName(actor, role);) {
            spans[0].AddItem(NameItem(report, "actor/name", actor), PageText(role));
            // At least one actor is listed whatever the limit says.
            if (limited && ++added >= std::max(limit, 1u))
                break;
        }
    }
    AddLinkedNames(db, spans[1], linkCategory, movieid, report, "category/name");
    {
        DiscAudioReader audio(&db, dvdid);
        for (std::string language, encoding; audio.NextName(language, encoding);)
            spans[2].AddItem(PageText(language + " - " + encoding));
    }
    AddLinkedNames(db, spans[3], linkSubtitle, dvdid, report, nullptr);
    AddLinkedNames(db, spans[4], linkFeature, dvdid, report, nullptr);
    for (size_t i = 0; i < kCrewSpans.size(); ++i)
        AddLinkedNames(db, spans[kFirstCrewSpan + i], kCrewSpans[i].link, movieid, report, kCrewSpans[i].path);
    // Without showLoans the loan span gets no items for the row.
    if (options.showLoans)
        for (const LoanRecord &loan : db.GetDiscLoans(dvdid))
            spans[kLoanSpan].AddItem(NameItem(report, "person/name", loan.borrowerName),
                                     PageText(LoanLineText(loan, options.formatDate, options.today)));
    for (CHtmlRepeater &span : spans)
        span.Finish();
}

// Keys of the value table that switch sections rather than show data.
bool IsSectionKey(const std::string &key)
{
    // Any key that starts with "if" is a section switch.
    return key == "owned" || key == "wishlist" || key == "ordered" || key == "loaned" || key.rfind("if", 0) == 0;
}

// The keys whose "if" sections a row drops: the data values left empty,
// amounts of nothing and dates that are not set.
struct MissingKeys {
    std::vector<std::string> keys;
    void Amount(const char *key, double amount)
    {
        // Only an amount of exactly zero counts as missing.
        if (amount == 0)
            keys.emplace_back(key);
    }
    void Date(const char *key, const COleDateTime &date)
    {
        if (!date.IsValid())
            keys.emplace_back(key);
    }
    void EmptyValues(const PageValues &values)
    {
        // Called after all values are set, so every key still empty drops its "if" section; the
        // status keys set to "" are skipped, because they are sections themselves.
        for (const auto &[key, value] : values)
            if (value.empty() && !IsSectionKey(key))
                keys.push_back(key);
    }
};

// Pass 2, step 1 and the dates: the row's values and the user's status.
PageValues RowValues(CQuillDatabase &db, const CDVDMovieSet &row, bool report, const IHTMLElementCollection &all,
                     const PageOptions &options, MissingKeys &missing)
{
    const DateFormatter &formatDate = options.formatDate;
    PageValues values;
    const long movieid = row.m_nDVDMovieMovieId;
    const long dvdid = row.m_nDVDId;
    values["title"] = PageText(StripNumberSuffix(row.m_strTitle));
    const std::string studio = db.GetStudioName(row.m_nStudioId);
    values["studio"] = NameItem(report, "studio/name", studio);
    // A null or zero runtime is left empty, so its section is dropped.
    values["runtime"] = (row.IsFieldNull(CDVDMovieSet::fldRuntime) || row.m_nRuntime == 0)
                            ? std::string()
                            : StrFormat("%ld", static_cast<long>(row.m_nRuntime));
    values["year"] = PageText(row.m_strYear);
    values["rating"] = PageText(RatingToText(row.m_nRating));
    values["releasestudio"] = NameItem(report, "releasestudio/name", db.GetStudioName(row.m_nReleaseStudioId));
    values["edition"] = PageText(db.GetEditionName(row.m_nEditionId));
    // The region code is always written; a value above 8 only drops its section.
    values["regioncode"] = StrFormat("%d", row.m_nRegionCode);
    if (row.m_nRegionCode > 8) // 255: not known
        missing.keys.emplace_back("regioncode");
    values["chapterstops"] = StrFormat("%ld", row.m_nChapterStops);
    if (row.m_nChapterStops <= 0) // not counted rather than none
        missing.keys.emplace_back("chapterstops");
    values["videoformat"] = PageText(VideoFormatToText(row.m_nVideoFormat));
    values["anamorphicallyenhancedyn"] = YesNo(row.m_bAnamorphic);
    values["closedcaptionyn"] = YesNo(row.m_bClosedCaption);
    // Only the opposite key is emptied: an anamorphic disc empties "ifnotanamorphic" and keeps
    // "ifanamorphic".
    values[row.m_bAnamorphic ? "ifnotanamorphic" : "ifanamorphic"] = "";
    values[row.m_bClosedCaption ? "ifnotclosedcaption" : "ifclosedcaption"] = "";
    values["aspectratio"] = PageText(AspectRatioToDisplay(row.m_strAspectRatio));
    values["aspectratioalt"] = PageText(AspectRatioToDisplay(row.m_strAspectRatioAlt));
    values["format"] = PageText(db.GetListItemName(kindFormat, row.m_nFormat));
    values["isbn"] = PageText(row.m_strISBN);
    values["dvdid"] = PageText(row.m_strStudioDVDId);
    // The price is held in cents: 1999 shows as "19.99", and zero drops the msrp section.
    values["msrp"] = Money(row.m_nMSRP / 100.0);
    missing.Amount("msrp", row.m_nMSRP);
    std::string synopsis, notes;
    unsigned char rating = 255;
    db.GetMovieSynopsis(movieid, synopsis);
    db.GetDiscNotes(dvdid, notes, rating);
    values["synopsis"] = PageText(synopsis);
    values["notes"] = PageText(notes);

    // The status checks run in the order owned, wished, ordered, and each branch empties the other
    // status sections; a disc in none of them empties all three.
    if (db.IsOwned(dvdid)) {
        values["wishlist"] = values["ordered"] = "";
        CQuillDatabase::OwnedInfo owned;
        if (db.GetOwnedInfo(dvdid, owned)) {
            values["purchaseprice"] = Money(owned.price);
            values["purchasestore"] = PageText(owned.vendorName);
            values["storagelocation"] = PageText(owned.locationName);
            // Dates go straight into the elements through SetElementsDate, not through the value
            // table.
            SetElementsDate(all, "purchasedate", owned.purchaseDate, formatDate);
        }
        // These run even when GetOwnedInfo failed, on whatever owned holds at that point.
        missing.Amount("purchaseprice", owned.price);
        missing.Date("purchasedate", owned.purchaseDate);
        // A section is emptied without its own values being set: a theme
        // keeps a loan's values inside "loaned" and the count in "daysoverdue".
        LoanRecord loan;
        if (options.showLoans && db.GetLoan(dvdid, loan)) {
            values["loanedto"] = NameItem(report, "person/name", loan.borrowerName);
            values["loanedon"] = PageText(DateText(loan.lentOn, formatDate));
            // An unset due date leaves loandue empty, so its section is dropped.
            values["loandue"] = loan.dueOn.IsValid() ? PageText(DateText(loan.dueOn, formatDate)) : "";
            values["loannote"] = PageText(loan.note);
            const long overdue = DaysOverdue(loan, options.today);
            // 1 gives "1 day overdue" and 3 gives "3 days overdue"; a loan that is not overdue
            // leaves the value empty.
            values["daysoverdue"] =
                overdue > 0 ? StrFormat(overdue == 1 ? "%ld day overdue" : "%ld days overdue", overdue) : "";
        } else {
            values["loanedto"] = "";
            values["loaned"] = ""; // a theme's "lent to" wording around the name
        }
    } else if (db.IsWished(dvdid)) {
        values["owned"] = values["ordered"] = "";
        values["wishlistpriority"] = PageText(db.GetWishPriorityName(dvdid));
    } else if (db.IsOrdered(dvdid)) {
        values["wishlist"] = values["owned"] = "";
        CQuillDatabase::OrderedInfo order;
        if (db.GetOrderedInfo(dvdid, order)) {
            values["orderprice"] = Money(order.price);
            values["orderstore"] = PageText(order.vendorName);
            values["orderstatus"] = PageText(OrderStatusToText(order.status));
            values["ordernumber"] = PageText(order.orderNumber);
            SetElementsDate(all, "orderdate", order.orderDate, formatDate);
        }
        // As for owned discs, these run whether or not GetOrderedInfo succeeded.
        missing.Amount("orderprice", order.price);
        missing.Date("orderdate", order.orderDate);
    } else {
        values["wishlist"] = values["owned"] = values["ordered"] = "";
    }
    // The history section says so when the disc was never lent; without
    // loans shown the whole section goes.
    if (!options.showLoans)
        values["loans"] = "";
    else if (!db.GetDiscLoans(dvdid).empty())
        values["ifneverlent"] = "";
    missing.EmptyValues(values);
    return values;
}

// The head of a report file: the template's HEAD (or its style sheets), with
// the theme folder as base so the file finds the theme's pictures and styles
// from the temporary folder; then the BODY start tag.
std::string ReportHead(const IHTMLDocument2 &document, const std::string &baseUrl)
{
    const IHTMLElementCollection all(document.GetAll());
    std::string head, styles, bodyTag = "<BODY>";
    const long count = all.GetLength();
    // Scans the elements in document order: the first HEAD is kept, STYLE elements are collected
    // for use when there is no HEAD, and the scan stops at BODY.
    for (long i = 0; i < count; ++i) {
        IHTMLElement element(all.item(CHtmlVariant(i)));
        const std::string tag = element.GetTagName();
        if (tag == "HEAD" && head.empty()) {
            head = element.GetOuterHTML();
        } else if (tag == "STYLE") {
            styles += element.GetOuterHTML();
        } else if (tag == "BODY") {
            const std::string outer = element.GetOuterHTML();
            const size_t close = outer.find('>');
            // Only the BODY start tag is kept, with its attributes.
            if (close != std::string::npos)
                bodyTag = outer.substr(0, close) + ">";
            break;
        }
    }
    if (head.empty())
        head = "<HEAD>" + styles + "</HEAD>";
    const std::string base = "<BASE href=\"" + PageText(baseUrl) + "\">";
    const size_t open = head.find('>');
    // BASE goes right after the HEAD start tag, ahead of the links it resolves; a head without '>'
    // gets it at the end.
    head.insert(open == std::string::npos ? head.size() : open + 1, base);
    return "<HTML>" + head + bodyTag;
}

std::string ReadFile(const std::string &path, bool &ok)
{
    std::ifstream in(path, std::ios::binary);
    // ok tells only whether the file opened.
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fills a titles span ("actorfilmtemplate", "directorfilmtemplate" ...) with
// links to the titles' discs: the full title in the address, so the link
// finds its disc, the shortened one shown.
void FillFilmography(const IHTMLElementCollection &all, const std::string &kindName,
                     const std::vector<std::string> &titles)
{
    CHtmlRepeater films(all, kindName + "filmtemplate", "film");
    for (const std::string &title : titles)
        films.AddItem(MakeLink("disc/title", title, StripNumberSuffix(title)));
    // All the titles form one chunk, and it is applied straight away.
    films.Finish();
    films.ApplyNextChunk();
}

// The theme's dark style sheet after the page's own styles, so its rules
// win; a theme without one is shown as it is.
void AddDarkStyle(std::string &html, const std::string &directory)
{
    const char kDarkStyle[] = "dark.css";
    // A dark style sheet is linked only when its file opens in the theme directory.
    if (!std::ifstream(directory + kDarkStyle))
        return;
    const std::string link = std::string("<LINK rel=stylesheet href=\"") + kDarkStyle + "\">";
    size_t head = std::string::npos;
    // The earlier of the two closing-tag spellings is used, since npos is the largest value; a
    // page with neither gets no link.
    for (const char *close : {"</HEAD>", "</head>"})
        head = std::min(head, html.find(close));
    if (head != std::string::npos)
        html.insert(head, link);
}

void ResolveBodyMarkers(const IHTMLDocument2 &document)
{
    IHTMLElement body(document.GetBody());
    // Markers are resolved in the body's HTML after all the fills, and the body is parsed again.
    body.SetInnerHTML(ResolveMarkers(body.GetInnerHTML()));
}

} // namespace

std::string FileUrl(const std::string &path)
{
    std::string url = "file://";
    size_t from = 0;
    for (;;) {
        const size_t slash = path.find('/', from);
        std::string part;
        EncodeURI(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from).c_str(), part);
        url += part;
        if (slash == std::string::npos)
            break;
        url += '/';
        from = slash + 1;
    }
    return url;
}

void FillMovieDiscPage(CQuillDatabase &db, const IHTMLDocument2 &document, long movieid, long dvdid,
                       const PageOptions &options, BuiltPage &page)
{
    // A report query makes this a report: many rows, names as plain text, and a head of its own.
    const bool report = options.reportQuery != nullptr;
    IHTMLElement body(document.GetBody());
    std::vector<CHtmlRepeater> spans;
    {
        const IHTMLElementCollection all(document.GetAll());
        // The repeaters are made from the template before its body text is saved as prepared.
        for (const SpanSpec &spec : kDiscSpans)
            spans.emplace_back(all, spec.span, spec.item, spec.second);
    }
    // Every row is filled from a fresh copy of the prepared body, so a status
    // section one disc removes is still there for the next.
    const std::string prepared = body.GetInnerHTML();

    CDVDMovieSet rows(&db);
    // A single disc has one row; a report counts its query's records.
    long count = 1;
    if (report) {
        if (!rows.Open(*options.reportQuery, 0))
            return;
        count = rows.GetRecordCount();
    } else if (!(dvdid != -1 ? rows.OpenByDiscId(dvdid) : rows.OpenByMovieId(movieid))) {
        return;
    }
    // Each row counts twice, once in each pass: 50 report rows report progress up to 100.
    const long total = 2 * count;
    long done = 0;
    auto progress = [&] {
        ++done;
        if (options.progress)
            options.progress(done, total);
    };

    try {
        // Outside a report the loop stops after the first row, because more becomes false.
        for (bool more = rows.MoveFirst(); more && !rows.IsEOF(); more = report && rows.MoveNext()) {
            GatherRow(db, spans, rows, report, options);
            progress();
        }
    } catch (const CDbException &) {
        // The rows read so far are shown.
    }

    std::string text;
    try {
        bool fresh = true; // the body is still as prepared
        for (bool more = rows.MoveFirst(); more && !rows.IsEOF(); more = report && rows.MoveNext()) {
            if (!fresh)
                body.SetInnerHTML(prepared);
            fresh = false;
            // The elements are fetched again after each body reset, because the old ones belong to
            // the replaced HTML.
            const IHTMLElementCollection all(document.GetAll());
            MissingKeys missing;
            const PageValues values = RowValues(db, rows, report, all, options, missing);
            SetElementsDate(all, "releasedate", rows.m_dtReleaseDate, options.formatDate);
            missing.Date("releasedate", rows.m_dtReleaseDate);
            // "crew" stands for the five crew spans together, for a heading above them.
            bool crew = false;
            // A span with no items for this row drops the section named after its item key; any
            // non-empty crew span keeps "crew".
            for (size_t i = 0; i < spans.size(); ++i) {
                if (spans[i].IsNextChunkEmpty())
                    missing.keys.emplace_back(kDiscSpans[i].item);
                else if (i >= kFirstCrewSpan && i < kFirstCrewSpan + kCrewSpans.size())
                    crew = true;
            }
            if (!crew)
                missing.keys.emplace_back("crew");
            // "people": the cast and the crew together.
            if (!crew && spans[0].IsNextChunkEmpty())
                missing.keys.emplace_back("people");
            // Sections are dropped before the values and the chunks go in.
            DropSectionsWithout(all, missing.keys);
            std::string cover;
            // The page's browser reads the picture in this process: a cover
            // naming a collection's own file would drop its locks.
            if (!db.GetMedia(rows.m_nDVDId, cover) || cover.empty() || CSqliteConnection::IsDatabaseFileInUse(cover))
                cover = options.noCoverImage;
            SetElementsSrc(all, "coverart", cover.empty() ? std::string() : FileUrl(cover));
            ApplyValues(all, values);
            // Each span's chunk goes in as a mark and is put in place in
            // the row's text, so the chunks are parsed once with the page.
            std::vector<std::pair<std::string, std::string>> chunks;
            for (size_t i = 0; i < spans.size(); ++i) {
                // Span 3, for example, gets the mark "$$IC3$$".
                std::string mark = "$$IC" + std::to_string(i) + "$$";
                std::string chunk = spans[i].MarkNextChunk(all, mark);
                chunks.emplace_back(std::move(mark), std::move(chunk));
            }
            std::string row = body.GetInnerHTML();
            for (const auto &[mark, chunk] : chunks)
                row = quilltext::ReplaceAll(std::move(row), mark, chunk);
            text += row + "<BR>\n";
            // The first filled row names a single-disc page.
            if (page.title.empty())
                page.title = report ? kReportTitle : rows.m_strTitle;
            progress();
        }
    } catch (const CDbException &) {
        // As above: what was filled stays.
    }
    // A last (0, 0) call follows both passes, even after a database exception.
    if (options.progress)
        options.progress(0, 0);
    // A report's title is set even when no row was filled.
    if (report)
        page.title = kReportTitle;
    text = ResolveMarkers(std::move(text));
    if (report) {
        // A report is built as text: the template's head with its base, then all the rows; the
        // template's own body is not used.
        page.html = ReportHead(document, page.baseUrl) + text + "</BODY></HTML>";
    } else {
        // The page is the template around the filled body; the body's text
        // goes in as it is rather than through another parse.
        const std::string mark = "$$IBODY$$";
        // As inner text the mark survives serialization unchanged, and the joined rows then
        // replace it.
        body.SetInnerText(mark);
        page.html = quilltext::ReplaceAll(SerializeHtmlDocument(document.GetDispatch()), mark, text);
    }
}

void FillActorPage(CQuillDatabase &db, const IHTMLDocument2 &document, long actorid)
{
    const IHTMLElementCollection all(document.GetAll());
    TitleListRequest request;
    request.kind = kindActor;
    request.id = actorid;
    db.GetActorTitles(request);
    SetElementsHtml(all, "actor", PageText(db.GetActorName(actorid)));
    SetElementsHtml(all, "actorbiography", PageText(db.GetBiography(actorid)));
    FillFilmography(all, "actor", request.titles);
    ResolveBodyMarkers(document);
}

void FillListItemPage(CQuillDatabase &db, const IHTMLDocument2 &document, ListKind kind, long itemid)
{
    const IHTMLElementCollection all(document.GetAll());
    // The kind's name is the key of both the item's elements and its "<kind>filmtemplate" span.
    const std::string kindName = CQuillDatabase::GetKindName(kind, 0);
    TitleListRequest request;
    request.kind = kind;
    request.id = itemid;
    db.GetListItemTitles(request);
    SetElementsHtml(all, kindName, PageText(db.GetListItemName(kind, itemid)));
    FillFilmography(all, kindName, request.titles);
    ResolveBodyMarkers(document);
}

void FillAboutPage(IStatistics &db, const IHTMLDocument2 &document)
{
    const IHTMLElementCollection all(document.GetAll());
    SetElementsHtml(all, "owner", PageText(db.GetCurrentPersonName()));
    SetElementsHtml(all, "disccount", StrFormat("%ld", db.CountAllDiscs()));
    SetElementsHtml(all, "ownedcount", StrFormat("%ld", db.CountOwned()));
    SetElementsHtml(all, "orderedcount", StrFormat("%ld", db.CountOrdered()));
    SetElementsHtml(all, "wishlistcount", StrFormat("%ld", db.CountWished()));
    ResolveBodyMarkers(document);
}

std::string LoanLineText(const LoanRecord &loan, const DateFormatter &formatDate, const COleDateTime &today)
{
    // The text reads like "lent <date>, due <date>, 2 days overdue - note"; the due part is left
    // out when no due date is set.
    std::string text = "lent " + DateText(loan.lentOn, formatDate);
    if (loan.dueOn.IsValid())
        text += ", due " + DateText(loan.dueOn, formatDate);
    // A returned loan shows its return date instead of the overdue count or "out now".
    if (!loan.IsOut()) {
        text += ", returned " + DateText(loan.returnedOn, formatDate);
    } else {
        const long overdue = DaysOverdue(loan, today);
        text += overdue > 0 ? StrFormat(overdue == 1 ? ", %ld day overdue" : ", %ld days overdue", overdue)
                            : std::string(", out now");
    }
    if (!loan.note.empty())
        text += " - " + loan.note;
    return text;
}

void FillBorrowerPage(CQuillDatabase &db, const IHTMLDocument2 &document, long personid, const PageOptions &options)
{
    const IHTMLElementCollection all(document.GetAll());
    SetElementsHtml(all, "person", PageText(db.GetPersonName(personid)));
    const std::vector<LoanRecord> loans = db.GetBorrowerLoans(personid);
    CHtmlRepeater lines(all, "loantemplate", "loandisc", "loandates");
    for (const LoanRecord &loan : loans)
        lines.AddItem(MakeLink("disc/title", loan.title, StripNumberSuffix(loan.title)),
                      PageText(LoanLineText(loan, options.formatDate, options.today)));
    lines.Finish();
    lines.ApplyNextChunk();
    // Any loan empties the "ifneverlent" elements.
    if (!loans.empty())
        SetElementsHtml(all, "ifneverlent", "");
    ResolveBodyMarkers(document);
}

BuiltPage BuildPage(CQuillDatabase &db, const std::string &address, const PageOptions &options)
{
    // Decodes the address, resolves it with the preview flag, then builds the page from the
    // target.
    return BuildPage(db, ResolvePageRequest(db, DecodePageAddress(address), options.preview), options);
}

BuiltPage BuildPage(CQuillDatabase &db, const PageTarget &target, const PageOptions &options)
{
    BuiltPage page;
    page.target = target;
    // A target that is not shown comes back with filled false and no html.
    if (!target.shown)
        return page;
    std::string directory = options.themeDirectory;
    // The directory is given a closing '/' so that the base URL and the template path lie inside
    // it; an empty directory leaves the paths relative.
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    page.baseUrl = FileUrl(directory);
    const std::string path = directory + target.templateFile;
    bool ok = false;
    const std::string text = ReadFile(path, ok);
    if (!ok) {
        // The error names the full path, and filled stays false.
        page.error = "Cannot open file " + path;
        return page;
    }
    const IHTMLDocument2 document(ParseHtmlDocument(text, FileUrl(path)));
    switch (target.kind) {
    case PageKind::disc: {
        // A view that keeps a report query still shows one disc here.
        PageOptions disc = options;
        disc.reportQuery = nullptr;
        FillMovieDiscPage(db, document, target.movieid, target.dvdid, disc, page);
        break;
    }
    case PageKind::report: {
        // A report page without a query comes back unfilled.
        if (!options.reportQuery)
            return page;
        FillMovieDiscPage(db, document, -1, -1, options, page);
        break;
    }
    case PageKind::about: FillAboutPage(db, document); break;
    case PageKind::listItem:
        // Actors and borrowers have fillers of their own; every other list shares
        // FillListItemPage.
        if (target.listKind == kindActor)
            FillActorPage(db, document, target.itemid);
        else if (target.listKind == kindPerson)
            FillBorrowerPage(db, document, target.itemid, options);
        else
            FillListItemPage(db, document, target.listKind, target.itemid);
        break;
    case PageKind::external:
    case PageKind::unknownInternal: return page;
    }
    // Fillers that change the document in place leave page.html empty, so it is serialized here;
    // disc and report pages have already set it.
    if (page.html.empty())
        page.html = SerializeHtmlDocument(document.GetDispatch());
    // The dark style goes into the final text, a report's included.
    if (options.darkPalette)
        AddDarkStyle(page.html, directory);
    // A page whose filler set no title takes the template's TITLE.
    if (page.title.empty())
        page.title = document.GetTitle();
    page.filled = true;
    return page;
}

} // namespace quill
