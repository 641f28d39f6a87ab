// discs: lists the discs of a collection that match criteria named after
// the query's criteria, or prints the statement that would list them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "Commands.h"
#include "ConsoleMessages.h"
#include "db/Engines.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "query/ColumnSets.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"
#include "query/DiscRowSource.h"
#include "query/ExplorerNodes.h"

namespace {

// The parsed command line. Optionals tell an option that was not given from one given with an
// empty or zero value, and each criterion reaches the query only when present.
struct DiscsOptions {
    std::string file;
    std::optional<std::string> title;
    bool exact = false;
    std::vector<std::string> actors;
    bool anyActor = false;
    std::vector<std::string> categories;
    std::optional<std::string> director, studio;
    std::vector<std::string> states; // owned, ordered, wishlist, loaned, unclassified, in the order given
    std::optional<long> person;
    std::optional<std::string> year;
    // Set to 0 for an exact year, 1 for --at-least and -1 for --at-most, and stored only after the
    // whole command line is read.
    short yearDirection = 0;
    std::optional<COleDateTime> releasedBefore;
    std::string order;
    bool descending = false;
    bool sqlOnly = false;
    std::vector<int> columns;      // --columns: the cells printed
    std::optional<int> sortColumn; // --sort: the list's sort plan
    // Flags passed with nodeValue to quill::BuildNodeQuery before any other criterion.
    std::optional<uint32_t> nodeFlags;
    std::string nodeValue;
};

// Column ids separated by commas, each 0..47.
bool ParseColumns(const std::string &text, std::vector<int> &columns)
{
    // Allows only one- or two-digit ids with single commas between them, so stoi cannot overflow
    // and empty items are rejected.
    if (!std::regex_match(text, std::regex("[0-9]{1,2}(,[0-9]{1,2})*")))
        return false;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const int id = std::stoi(text.substr(start, end - start));
        // Ids are appended, so a second --columns extends the first list, and duplicates print
        // twice.
        if (id >= quill::kColumnCount)
            return false;
        columns.push_back(id);
        start = end + 1;
    }
    return true;
}

// Explorer node flags: decimal or 0x hexadecimal.
bool ParseFlags(const std::string &text, uint32_t &flags)
{
    // Ten decimal digits can still exceed 32 bits, hence the range check below; base 0 lets stoull
    // read the 0x prefix.
    if (!std::regex_match(text, std::regex("0[xX][0-9a-fA-F]{1,8}|[0-9]{1,10}")))
        return false;
    const unsigned long long v = std::stoull(text, nullptr, 0);
    if (v > 0xffffffffull)
        return false;
    flags = static_cast<uint32_t>(v);
    return true;
}

bool ParseNumber(const std::string &text, long &value)
{
    // At most nine digits keeps the value inside a 32-bit long, so stol cannot throw on range.
    if (!std::regex_match(text, std::regex("-?[0-9]{1,9}")))
        return false;
    value = std::stol(text);
    return true;
}

// Month/day/year, as dates are written in statements.
bool ParseDate(const std::string &text, COleDateTime &date)
{
    std::smatch m;
    if (!std::regex_match(text, m, std::regex("([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})")))
        return false;
    // The captures are month, day and year but are passed as year, month, day; IsValid rejects
    // impossible dates such as 2/30/2021.
    date = COleDateTime(std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2]));
    return date.IsValid();
}

// An order is column names (optionally bracketed and qualified), separated by
// commas: nothing else may reach the statement from the command line.
bool IsColumnList(const std::string &text)
{
    // Each item is an optional qualifier like [Movie]. or Movie., then a plain or bracketed word,
    // then an optional ASC or DESC. "Title, [Movie].[Year] desc" passes, but any other punctuation
    // or a function call fails.
    static const std::regex columns(R"(\s*(\[?\w+\]?\.)?\[?\w+\]?(\s+(ASC|DESC|asc|desc))?\s*)"
                                    R"((,\s*(\[?\w+\]?\.)?\[?\w+\]?(\s+(ASC|DESC|asc|desc))?\s*)*)");
    return std::regex_match(text, columns);
}

// False on an unknown option or a missing or malformed value.
bool ParseDiscsOptions(const Args &args, DiscsOptions &o)
{
    // The year direction is collected here and stored only once --year is known to be present.
    short direction = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Consumes the next argument. When none is left, the option's branch is skipped, and since
        // it starts with '-' it reaches the final else and fails.
        auto value = [&](std::string &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--title" && value(v))
            o.title = v;
        else if (a == "--exact")
            o.exact = true;
        else if (a == "--actor" && value(v))
            o.actors.push_back(v);
        else if (a == "--any-actor")
            o.anyActor = true;
        else if (a == "--category" && value(v))
            o.categories.push_back(v);
        else if (a == "--director" && value(v))
            o.director = v;
        else if (a == "--studio" && value(v))
            o.studio = v;
        else if (a == "--owned" || a == "--ordered" || a == "--wishlist" || a == "--loaned" || a == "--unclassified")
            o.states.push_back(a.substr(2));
        else if (a == "--person" && value(v)) {
            long id;
            if (!ParseNumber(v, id))
                return false;
            o.person = id;
        } else if (a == "--year" && value(v)) {
            if (!std::regex_match(v, std::regex("[0-9]{1,4}")))
                return false;
            o.year = v;
        } else if (a == "--at-least" || a == "--at-most") {
            // Only one of --at-least and --at-most, given once.
            if (direction != 0)
                return false;
            direction = a == "--at-least" ? 1 : -1;
        } else if (a == "--released-before" && value(v)) {
            COleDateTime date;
            if (!ParseDate(v, date))
                return false;
            o.releasedBefore = date;
        } else if (a == "--order" && value(v)) {
            if (!IsColumnList(v))
                return false;
            o.order = v;
        } else if (a == "--columns" && value(v)) {
            if (!ParseColumns(v, o.columns))
                return false;
        } else if (a == "--sort" && value(v)) {
            long id;
            if (!ParseNumber(v, id) || id < 0 || id >= quill::kColumnCount)
                return false;
            o.sortColumn = static_cast<int>(id);
        } else if (a == "--node" && value(v)) {
            uint32_t flags;
            if (!ParseFlags(v, flags))
                return false;
            o.nodeFlags = flags;
            // The value is taken only if the file is already known and the next argument does not
            // start with '-' (an empty one counts). With "FILE --node 0x10 Drama", Drama is the
            // value; with "--node 0x10 Drama FILE", Drama becomes the file and FILE fails.
            if (i + 1 < args.size() && (args[i + 1].empty() || args[i + 1][0] != '-') && !o.file.empty())
                o.nodeValue = args[++i];
        } else if (a == "--desc")
            o.descending = true;
        else if (a == "--sql")
            o.sqlOnly = true;
        else if (!a.empty() && a[0] != '-' && o.file.empty())
            o.file = a;
        else
            return false;
    }
    if (direction != 0 && !o.year)
        return false;
    o.yearDirection = direction;
    // A file is required, --desc needs --order or --sort to act on, and --sort cannot be combined
    // with --order.
    return !o.file.empty() && (!o.descending || !o.order.empty() || o.sortColumn) &&
           !(o.sortColumn && !o.order.empty());
}

void BuildDiscsQuery(const DiscsOptions &o, CDVDMovieQuery &query)
{
    // Node criteria go in first, and the command-line criteria are added to the same query after
    // them.
    if (o.nodeFlags)
        quill::BuildNodeQuery(query, *o.nodeFlags, o.nodeValue, COleDateTime::GetToday());
    if (o.title)
        query.MatchTitle(*o.title, o.exact);
    for (const std::string &c : o.categories)
        query.MatchCategory(c, o.exact);
    if (o.year)
        query.MatchYear(*o.year, o.yearDirection);
    if (o.studio)
        query.MatchStudio(*o.studio, o.exact);
    for (const std::string &a : o.actors)
        query.MatchActor(a, o.exact);
    // Called even without --actor, passing true unless --any-actor was given.
    query.SetActorsMatchAll(!o.anyActor);
    if (o.director)
        query.MatchDirector(*o.director, o.exact);
    if (o.releasedBefore)
        query.MatchReleaseDate(*o.releasedBefore, -1);
    // States are applied in the order given, one matching call per occurrence.
    for (const std::string &s : o.states) {
        if (s == "owned")
            query.MatchOwned();
        else if (s == "ordered")
            query.MatchOrdered();
        else if (s == "wishlist")
            query.MatchWishlist();
        else if (s == "loaned")
            query.MatchLoaned(-1, true);
        else if (s == "unclassified")
            query.MatchUnclassified();
    }
    if (!o.order.empty())
        query.SetOrderBy(o.order, !o.descending);
}

// The rows as the disc list shows them: in the sort plan's order, the
// chosen columns' cells (or id, movie id and title) tab-separated.
int PrintListRows(CQuillDatabase &db, const DiscsOptions &o, const CDVDMovieQuery &query)
{
    quill::SortState sort;
    // A column that cannot sort leaves the list by title, as a click on it does.
    if (o.sortColumn && quill::GetDiscColumn(*o.sortColumn)->sort != quill::sortNone)
        sort = {*o.sortColumn, !o.descending};
    // Besides plan.main, the plan may hold a second query in plan.second.
    const quill::SortPlan plan = quill::MakeSortPlan(query, sort);
    if (o.sqlOnly) {
        // With --sql each query's statement is printed instead of rows; the second is printed only
        // when the plan has one.
        for (const CDVDMovieQuery *q : {&plan.main, static_cast<const CDVDMovieQuery *>(plan.second.get())}) {
            if (!q)
                continue;
            std::string tables;
            q->GetTables(tables);
            std::printf("%s\n", CDVDMovieSet::BuildStatement(tables, q->GetWhere(), q->GetOrderBy()).c_str());
        }
        return 0;
    }
    quill::CellSettings settings;
    settings.SetCastLimitSetting(259);
    quill::CDiscRowSource rows(db, settings);
    if (!rows.Open(plan))
        return 1;
    // Without --columns, the three fields match CmdDiscs' plain listing and rows that cannot be
    // read are skipped. With --columns, every row prints, its cells tab-joined in the order the
    // ids were given.
    for (long i = 0, n = rows.GetRowCount(); i < n; ++i) {
        if (o.columns.empty()) {
            if (rows.GetRowAt(i))
                std::printf("%ld\t%ld\t%s\n", rows.Row().m_nDVDId, rows.Row().m_nMovieId,
                            rows.Row().m_strTitle.c_str());
            continue;
        }
        std::string line;
        for (size_t c = 0; c < o.columns.size(); ++c)
            line += (c ? "\t" : "") + rows.CellText(i, o.columns[c]);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace

void ChooseListingPerson(CQuillDatabase &db, const std::optional<long> &person)
{
    // A person from the command line is set without checking that it exists; SettlePerson checks
    // that afterwards.
    if (person) {
        db.SetCurrentPersonId(*person);
    } else if (db.IsOpen()) {
        // A file kept by one person: that person's collection.
        const std::vector<std::string> people = quill::ReadListNames(db, kindPerson);
        // With no people or several, the current person stays as the database has it.
        if (people.size() == 1)
            db.SetCurrentPersonId(db.LookupListItem(kindPerson, people.front(), false));
    }
}

const char kDiscsUsage[] = "FILE [--title TEXT] [--exact] [--actor NAME]... [--any-actor] [--category NAME]... "
                           "[--director NAME] [--studio NAME] [--owned] [--ordered] [--wishlist] [--loaned] "
                           "[--unclassified] [--person ID] [--year Y [--at-least|--at-most]] "
                           "[--released-before M/D/Y] [--order EXPR [--desc]] [--node FLAGS [VALUE]] "
                           "[--sort COLUMN [--desc]] [--columns ID,ID...] [--sql]";

int CmdDiscs(const Args &args)
{
    DiscsOptions o;
    if (!ParseDiscsOptions(args, o))
        return Usage("discs");
    // A server address is not a path, so only other names are checked on disk.
    const bool exists = quill::IsServerAddress(o.file) || std::filesystem::exists(o.file);
    // With --sql a missing file is allowed and the statement is built without opening anything.
    if (!exists && !o.sqlOnly)
        return Fail("no such file: " + o.file);
    CConsoleMessages ui;
    CQuillDatabase db;
    db.SetMessages(&ui);
    // The statement alone needs no file; with one, the current person can be
    // taken from it.
    if (exists && !db.OpenCollectionFile(o.file, CDbConnection::openShared))
        return Fail("Could not open file " + o.file + ": " + db.GetErrorText());
    // Also runs when no file was opened, where only an explicit --person has an effect.
    ChooseListingPerson(db, o.person);

    CDVDMovieQuery query(&db);
    BuildDiscsQuery(o, query);
    // --sort and --columns use the disc list's sort plan and cell text; everything else reads the
    // query directly.
    if (o.sortColumn || !o.columns.empty())
        return PrintListRows(db, o, query);
    std::string tables;
    query.GetTables(tables);
    if (o.sqlOnly) {
        std::printf("%s\n", CDVDMovieSet::BuildStatement(tables, query.GetWhere(), query.GetOrderBy()).c_str());
        return 0;
    }
    CDVDMovieSet set(&db);
    // Opened read-only and forward-only, since each row is printed once and in order.
    if (!set.Open(query, CDVDMovieSet::dbReadOnly | CDVDMovieSet::dbForwardOnly))
        return 1;
    for (; !set.IsEOF(); set.MoveNext())
        std::printf("%ld\t%ld\t%s\n", set.m_nDVDId, set.m_nMovieId, set.m_strTitle.c_str());
    return 0;
}

namespace {
std::optional<long> ParsePerson(const std::string &text)
{
    char *rest = nullptr;
    // strtol stops at the first non-digit, and the check below requires it to have used the whole
    // text, so "12x" and "" are rejected.
    const long id = std::strtol(text.c_str(), &rest, 10);
    if (text.empty() || *rest)
        return std::nullopt;
    return id;
}

} // namespace

// The person the command acts for: the one given, else the only one. A file
// kept by several people needs the choice, since each has a collection; a
// file nobody has opened in the program yet has no person at all.
bool SettlePerson(CQuillDatabase &db, const std::optional<long> &person)
{
    ChooseListingPerson(db, person);
    // Success needs a current person id other than -1 that also has a name in this collection.
    if (db.GetCurrentPersonId() != -1 && !db.GetPersonName(db.GetCurrentPersonId()).empty())
        return true;
    // The message names the likely cause: an unknown id, no people at all, or several people with
    // none chosen.
    if (person)
        Fail("no person " + std::to_string(*person) + " in this collection");
    else if (quill::ReadListNames(db, kindPerson).empty())
        Fail("this collection has no person yet: open it once in DVD Quill, which asks who you are and adds you");
    else
        Fail("several people keep this collection: choose one with --person ID");
    return false;
}

// Takes "--person ID" out of the arguments; false when it is malformed.
bool TakePersonOption(Args &args, std::optional<long> &person)
{
    // Only the first --person is taken; with none, the result is true and person is left
    // unchanged.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--person")
            continue;
        if (i + 1 >= args.size() || !(person = ParsePerson(args[i + 1])))
            return false;
        // Removes the option and its value so the command's own parser never sees them.
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return true;
}
