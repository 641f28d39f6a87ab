/*
 * Builds a disc and movie query as text: a table list for FROM and a WHERE clause. Each Match
 * method turns one criterion into table names, which AddTable lists only once, and condition
 * strings. Plain conditions go to m_conditions; actor, category and feature criteria go to their
 * own group and become sub-selects that GetWhere joins with "and" or "or", depending on the
 * group's match-all flag. Values are passed through SqlQuote unless the cmpNumber flag puts a
 * number in as it is. The order of calls matters: JoinPersonState, MatchStore, MatchBorrower and
 * MatchLoaned look at the tables and conditions added before them.
 */
#include "query/DVDMovieQuery.h"

#include <algorithm>
#include <cstdio>

#include "db/DiscNarrowing.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"
#include "db/ValueCodes.h"

namespace {

std::string Joined(const std::vector<std::string> &parts, const char *separator)
{
    std::string text;
    for (const std::string &p : parts) {
        if (!text.empty())
            text += separator;
        text += p;
    }
    return text;
}

const char *OperatorText(unsigned char flags)
{
    // LIKE is tested first, so it wins over any other flag. Less and greater become <= or >= when
    // cmpEqual is also set. With no known flag the column is followed directly by the value.
    if (flags & cmpLike)
        return " LIKE ";
    if (flags & cmpLess)
        return (flags & cmpEqual) ? " <= " : " < ";
    if (flags & cmpGreater)
        return (flags & cmpEqual) ? " >= " : " > ";
    if (flags & cmpNotEqual)
        return " <>";
    if (flags & cmpEqual)
        return " = ";
    return "";
}

// A match that is not exact becomes LIKE, and AddCondition then wraps the value in "*" on both
// sides, so the name may appear anywhere in the column.
unsigned char NameFlags(bool exact) { return exact ? cmpEqual : cmpLike; }

// A negative direction means at most, zero means exactly, and a positive one means at least.
const char *DirectionOperator(short direction) { return direction < 0 ? " <= " : direction == 0 ? " = " : " >= "; }

// The sub-select of one group fragment; %d is the fragment's number within
// its group, %s the fragment.
std::string GroupSubSelect(QueryGroup group, int i, const std::string &fragment)
{
    // The fragment's number is appended to every alias, so the sub-selects of one group stay
    // apart. For example fragment 1 of the actors uses ma1 and a1. The fragment comes right after
    // the name column and so has to begin with its operator.
    const std::string n = std::to_string(i);
    switch (group) {
    case groupActors:
        return "movie.movieid IN (SELECT ma" + n + ".movieid FROM movieactor ma" + n + ", actor a" + n + " WHERE  a" +
               n + ".actorname " + fragment + " AND a" + n + ".actorid = ma" + n + ".actorid)";
    case groupCategories:
        return "movie.movieid IN (SELECT mc" + n + ".movieid FROM moviecategory mc" + n + ", category c" + n +
               " WHERE  c" + n + ".categoryname " + fragment + " AND c" + n + ".categoryid = mc" + n + ".categoryid)";
    case groupFeatures:
        return "dvd.dvdid IN (SELECT df" + n + ".dvdid FROM dvdfeature df" + n + ", feature f" + n + " WHERE  f" + n +
               ".featurename " + fragment + " AND f" + n + ".featureid = df" + n + ".featureid)";
    case groupNone: break;
    }
    // groupNone has no sub-select and gives an empty string.
    return {};
}

// A release-date text goes into the statement between "#" signs as it is
// when it can only be a date; any other text is read as a date first, and
// what is not a date at all is compared as quoted text, so the text can
// never change the statement.
std::string ReleaseDateOperand(const std::string &text)
{
    // A text made only of digits, "/", ":" and blanks is put between "#" signs unchanged. For
    // example "12/25/2001" becomes #12/25/2001#.
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '/' || c == ':' || c == ' ';
    });
    if (plain)
        return "#" + text + "#";
    COleDateTime date;
    if (date.ParseDateTime(text))
        return date.ToSqlLiteral();
    return quill::SqlQuote(text);
}

} // namespace

CDVDMovieQuery::CDVDMovieQuery(INamedLists *database) : m_pDatabase(database) {}

CDVDMovieQuery::CDVDMovieQuery() = default;

// Without a database there is no current person, and -1 is answered.
long CDVDMovieQuery::CurrentPersonId() const { return m_pDatabase ? m_pDatabase->GetCurrentPersonId() : -1; }

std::vector<std::string> &CDVDMovieQuery::Group(QueryGroup group)
{
    switch (group) {
    case groupActors: return m_actors;
    case groupCategories: return m_categories;
    case groupFeatures: return m_features;
    case groupNone: break;
    }
    // groupNone, and any other value, lands in the plain conditions.
    return m_conditions;
}

void CDVDMovieQuery::AddTable(const std::string &name)
{
    // Several criteria can need the same table (owneddvd, dvdaudio, studio ...); it is listed only
    // once, and the later criteria share its rows.
    if (!HasTable(name))
        m_tables.push_back(name);
}

bool CDVDMovieQuery::HasTable(const std::string &name) const
{
    return std::find(m_tables.begin(), m_tables.end(), name) != m_tables.end();
}

void CDVDMovieQuery::AddJoin(const std::string &table, const std::string &condition)
{
    // An empty table name adds only the condition. The condition is always pushed, even when the
    // table was already listed.
    if (!table.empty())
        AddTable(table);
    m_conditions.push_back(condition);
}

void CDVDMovieQuery::AddCondition(const std::string &table, const std::string &column, unsigned char flags,
                                  const QueryValue &value, QueryGroup group)
{
    if (!table.empty())
        AddTable(table);
    std::string text = column;
    // An empty value tests the column for NULL, whatever the flags say.
    if (!value) {
        text += " IS NULL";
    } else {
        text += OperatorText(flags);
        // With cmpNumber the value goes in unquoted, so only numbers may reach this branch;
        // AddNumberCondition guarantees that by building the value with std::to_string.
        if (flags & cmpNumber)
            text += *value;
        else if (flags & cmpLike)
            text += quill::SqlQuote("*" + *value + "*");
        else
            text += quill::SqlQuote(*value);
    }
    Group(group).push_back(std::move(text));
}

void CDVDMovieQuery::AddNumberCondition(const std::string &table, const std::string &column, unsigned char flags,
                                        long number, QueryGroup group)
{
    AddCondition(table, column, static_cast<unsigned char>(flags | cmpNumber), std::to_string(number), group);
}

void CDVDMovieQuery::NarrowTo(const std::string &typed)
{
    const std::string condition = quill::NarrowingCondition(typed);
    // A typed text that yields no condition leaves the query unchanged.
    if (!condition.empty())
        AddJoin({}, condition);
}

void CDVDMovieQuery::SetOrderBy(const std::string &expression, bool ascending)
{
    m_strOrderBy = ascending ? expression : expression + " DESC";
}

bool CDVDMovieQuery::GetTables(std::string &out) const
{
    out = Joined(m_tables, ",");
    // False tells the caller that no criterion added a table.
    return !m_tables.empty();
}

void CDVDMovieQuery::GetWhere(std::string &out) const
{
    out = Joined(m_conditions, " and ");
    const struct {
        QueryGroup group;
        const std::vector<std::string> &fragments;
        bool matchAll;
    } groups[] = {
        {groupActors, m_actors, m_bActorsMatchAll},
        {groupCategories, m_categories, m_bCategoriesMatchAll},
        {groupFeatures, m_features, m_bFeaturesMatchAll},
    };
    // Each non-empty group is appended as one bracketed part after the plain conditions. For
    // example conditions {A, B} with two actor fragments that need not both match give "A and B
    // and (sub0 or sub1)"; with no plain conditions the text starts at "(".
    for (const auto &g : groups) {
        if (g.fragments.empty())
            continue;
        out += out.empty() ? "(" : " and (";
        for (size_t i = 0; i < g.fragments.size(); ++i) {
            if (i > 0)
                out += g.matchAll ? " and " : " or ";
            out += GroupSubSelect(g.group, static_cast<int>(i), g.fragments[i]);
        }
        out += ")";
    }
}

std::string CDVDMovieQuery::GetWhere() const
{
    std::string where;
    GetWhere(where);
    return where;
}

void CDVDMovieQuery::CopyFrom(const CDVDMovieQuery &other)
{
    // The self-check skips a copy onto itself.
    if (this != &other)
        *this = other;
}

// The same three directions as DirectionOperator, expressed as comparison flags for AddCondition.
unsigned char CDVDMovieQuery::DirectionFlags(short direction)
{
    if (direction < 0)
        return cmpLess | cmpEqual;
    if (direction == 0)
        return cmpEqual;
    return cmpGreater | cmpEqual;
}

// --- Criteria ---------------------------------------------------------------

void CDVDMovieQuery::MatchTitle(const QueryValue &title, bool exact)
{
    AddCondition({}, "MOVIE.TITLE", NameFlags(exact), title);
}

void CDVDMovieQuery::MatchLinkedName(const char *list, const char *link, const QueryValue &name, bool exact)
{
    const std::string l = list, k = link;
    // For "director" this adds the table [director] with the test on director.directorname, then
    // joins [moviedirector] to the movie and to the director through directorid.
    AddCondition("[" + l + "]", l + "." + l + "name", NameFlags(exact), name);
    AddJoin("[" + k + "]", "movie.movieid = " + k + ".movieid");
    AddJoin({}, k + "." + l + "id = " + l + "." + l + "id");
}

void CDVDMovieQuery::MatchDirector(const QueryValue &name, bool exact)
{
    MatchLinkedName("director", "moviedirector", name, exact);
}

void CDVDMovieQuery::MatchCinematographer(const QueryValue &name, bool exact)
{
    MatchLinkedName("cinematographer", "moviecinematographer", name, exact);
}

void CDVDMovieQuery::MatchProducer(const QueryValue &name, bool exact)
{
    MatchLinkedName("producer", "movieproducer", name, exact);
}

void CDVDMovieQuery::MatchWriter(const QueryValue &name, bool exact)
{
    MatchLinkedName("writer", "moviewriter", name, exact);
}

void CDVDMovieQuery::MatchComposer(const QueryValue &name, bool exact)
{
    MatchLinkedName("composer", "moviecomposer", name, exact);
}

void CDVDMovieQuery::MatchActor(const QueryValue &name, bool exact)
{
    // The column is left blank because GroupSubSelect already places the group's name column
    // before the fragment.
    AddCondition({}, " ", NameFlags(exact), name, groupActors);
}

void CDVDMovieQuery::MatchCategory(const QueryValue &name, bool exact)
{
    AddCondition({}, " ", NameFlags(exact), name, groupCategories);
}

void CDVDMovieQuery::MatchFeature(const QueryValue &name, bool exact)
{
    AddCondition({}, " ", NameFlags(exact), name, groupFeatures);
}

// A disc or movie without a studio, edition or format holds either nothing
// or the list's "none" marker (-1, or 255 for the byte ids); both count as
// missing.
void CDVDMovieQuery::MatchReference(const char *table, const char *reference, const char *none, const QueryValue &name,
                                    bool exact)
{
    const std::string t = table, ref = reference;
    // Asking for no name joins no table and accepts either NULL or the list's "none" marker.
    if (!name) {
        AddJoin({}, "(" + ref + " IS NULL OR " + ref + " = " + none + ")");
        return;
    }
    AddJoin(t, ref + " = " + t + "." + t + "id");
    AddCondition({}, t + "." + t + "name", NameFlags(exact), name);
}

void CDVDMovieQuery::MatchStudio(const QueryValue &name, bool exact)
{
    MatchReference("studio", "movie.studioid", "-1", name, exact);
}

void CDVDMovieQuery::MatchReleaseStudio(const QueryValue &name, bool exact)
{
    MatchReference("studio", "dvd.releasestudioid", "-1", name, exact);
}

void CDVDMovieQuery::MatchEdition(const QueryValue &name, bool exact)
{
    MatchReference("edition", "dvd.editionid", "-1", name, exact);
}

void CDVDMovieQuery::MatchFormat(const QueryValue &name, bool exact)
{
    MatchReference("format", "dvd.format", "255", name, exact);
}

void CDVDMovieQuery::MatchFolder(const QueryValue &name, bool exact)
{
    // The folder is reached through the dvdfolder link table; a disc matches when any of its
    // folders has the name.
    AddJoin("dvdfolder", "dvd.dvdid = dvdfolder.dvdid");
    AddJoin("folder", "folder.folderid = dvdfolder.folderid");
    AddCondition({}, "folder.foldername", NameFlags(exact), name);
}

void CDVDMovieQuery::MatchAudioLanguage(const QueryValue &name, bool exact)
{
    AddJoin("dvdaudio", "dvd.dvdid = dvdaudio.dvdid");
    AddJoin("language", "dvdaudio.languageid = language.languageid");
    AddCondition({}, "language.languagename", NameFlags(exact), name);
}

void CDVDMovieQuery::MatchAudioFormat(int encoding)
{
    // Shares the dvdaudio rows with MatchAudioLanguage when both are used, so the encoding and the
    // language must then belong to the same rows.
    AddJoin("dvdaudio", "dvd.dvdid = dvdaudio.dvdid");
    AddNumberCondition({}, "dvdaudio.encoding", cmpEqual, encoding);
}

// The subtitle language has a language row of its own, so that an audio
// language and a subtitle language can be asked for together.
void CDVDMovieQuery::MatchSubtitleLanguage(const QueryValue &name, bool exact)
{
    AddJoin("dvdsubtitle", "dvd.dvdid = dvdsubtitle.dvdid");
    AddJoin("language AS subtitlelanguage", "dvdsubtitle.languageid = subtitlelanguage.languageid");
    AddCondition({}, "subtitlelanguage.languagename", NameFlags(exact), name);
}

void CDVDMovieQuery::JoinPersonState(const char *table, long personid)
{
    const std::string t = table;
    // When the state table is already in the query, the person fixed by the first call stays, and
    // this call adds nothing.
    if (HasTable(t))
        return;
    AddJoin(t, t + ".dvdid = dvd.dvdid");
    AddNumberCondition({}, t + ".personid", cmpEqual, ResolvePerson(personid));
}

void CDVDMovieQuery::MatchPriority(const QueryValue &name, bool exact)
{
    // The priority belongs to the wishlist of the person that ResolvePerson gives for -1.
    JoinPersonState("wishlistdvd", -1);
    AddJoin("priority", "wishlistdvd.priority = priority.priorityvalue");
    AddCondition({}, "priority.priorityname", NameFlags(exact), name);
}

void CDVDMovieQuery::MatchStore(const QueryValue &name, bool exact)
{
    std::string key;
    // An ordered state already in the query wins over an owned one, so MatchOrdered or MatchOwned
    // has to be called before this to decide which store key is used.
    if (HasTable("ordereddvd")) {
        key = "[order].orderstoreid";
        AddJoin("[order]", "[order].[orderid] = ordereddvd.orderid");
    } else if (HasTable("owneddvd")) {
        key = "owneddvd.purchasestoreid";
    }
    AddTable("store");
    if (!key.empty()) {
        AddJoin({}, key + " = store.storeid");
    } else {
        // Neither state is part of the query: a store stands for the discs
        // the current person ordered from it or bought from it.
        const std::string person = std::to_string(CurrentPersonId());
        AddJoin({}, "(EXISTS (SELECT 1 FROM ordereddvd, [order] WHERE ordereddvd.personid = " + person +
                        " AND ordereddvd.dvdid = dvd.dvdid AND [order].[orderid] = ordereddvd.orderid"
                        " AND [order].orderstoreid = store.storeid)"
                        " OR EXISTS (SELECT 1 FROM owneddvd WHERE owneddvd.personid = " +
                        person + " AND owneddvd.dvdid = dvd.dvdid AND owneddvd.purchasestoreid = store.storeid))");
    }
    AddCondition({}, "store.storename", NameFlags(exact), name);
}

void CDVDMovieQuery::MatchBorrower(const QueryValue &name, bool exact)
{
    // A borrower name equal to the current person's name stands for that person's owned discs, and
    // no loan test or person table is added.
    if (name && m_pDatabase && *name == m_pDatabase->GetCurrentPersonName()) {
        // The current person "borrows" the discs they own.
        JoinPersonState("owneddvd", -1);
        return;
    }
    if (!HasTable("owneddvd"))
        AddJoin("owneddvd", "owneddvd.dvdid = dvd.dvdid");
    AddJoin({}, "owneddvd.loanedtopersonid IS NOT NULL");
    AddJoin("person", "owneddvd.loanedtopersonid = person.personid");
    AddCondition({}, "person.personname", NameFlags(exact), name);
}

void CDVDMovieQuery::MatchOwned(long personid) { JoinPersonState("owneddvd", personid); }

void CDVDMovieQuery::MatchOrdered(long personid) { JoinPersonState("ordereddvd", personid); }

void CDVDMovieQuery::MatchWishlist(long personid) { JoinPersonState("wishlistdvd", personid); }

// Loans are the lender's: the owned rows are those of the given person,
// like the loan counts, unless the query already fixes the owner.
void CDVDMovieQuery::MatchLoaned(long personid, bool loaned)
{
    if (!HasTable("owneddvd"))
        AddJoin("owneddvd", "owneddvd.dvdid = dvd.dvdid");
    const std::string owner = "owneddvd.personid = ";
    // AddNumberCondition with cmpEqual writes "owneddvd.personid = " followed by the number, so an
    // earlier MatchOwned, or any JoinPersonState on owneddvd, is found here and its owner is kept.
    const bool ownerFixed = std::any_of(m_conditions.begin(), m_conditions.end(),
                                        [&](const std::string &c) { return c.compare(0, owner.size(), owner) == 0; });
    if (!ownerFixed)
        AddNumberCondition({}, "owneddvd.personid", cmpEqual, ResolvePerson(personid));
    AddJoin({}, loaned ? "owneddvd.loanedtopersonid IS NOT NULL" : "owneddvd.loanedtopersonid IS NULL");
}

void CDVDMovieQuery::MatchOverdue(const COleDateTime &today, long personid)
{
    MatchLoaned(personid, true);
    // Only the date is compared, so a loan due today is not overdue until the next day.
    AddJoin({}, "owneddvd.loandue < " + today.DateOnly().ToSqlLiteral());
}

void CDVDMovieQuery::MatchUnclassified(long personid)
{
    const std::string p = std::to_string(ResolvePerson(personid));
    // A disc is unclassified for a person when it is in none of the person's three lists; each
    // list adds its own NOT IN sub-select.
    for (const char *t : {"owneddvd", "ordereddvd", "wishlistdvd"}) {
        const std::string s = t;
        AddJoin({}, "dvd.dvdid NOT IN (SELECT " + s + ".dvdid FROM " + s + " WHERE " + s + ".personid = " + p + ")");
    }
}

void CDVDMovieQuery::MatchYear(const std::string &year, short direction)
{
    // The year goes through without cmpNumber and is therefore compared as quoted text.
    AddCondition({}, "movie.year", DirectionFlags(direction), year);
}

void CDVDMovieQuery::MatchRuntime(long minutes, short direction)
{
    AddNumberCondition({}, "movie.runtime", DirectionFlags(direction), minutes);
}

void CDVDMovieQuery::MatchRating(int rating, short direction)
{
    // A rating of 0, or no direction, is always an equality test, so asking for 0 finds exactly
    // the unrated movies. For example rating 3 with direction -1 gives "rating <= 3" and "rating
    // <> 0".
    if (rating == 0 || direction == 0) {
        AddNumberCondition({}, "movie.rating", cmpEqual, rating);
        return;
    }
    AddNumberCondition({}, "movie.rating", DirectionFlags(direction), rating);
    if (direction < 0)
        AddNumberCondition({}, "movie.rating", cmpNotEqual, 0); // unrated movies are not "at most"
}

void CDVDMovieQuery::MatchMsrp(double amount, short direction)
{
    // An amount past what a price can hold compares as the largest one.
    const int64_t limit = amount < 0 ? -quill::kMoneyLimitHundredths : quill::kMoneyLimitHundredths;
    // When MoneyToHundredths gives no value, the limit with the amount's sign is used instead, and
    // the price is still compared as a whole number of hundredths.
    AddNumberCondition({}, "dvd.msrp", DirectionFlags(direction),
                       static_cast<long>(quill::MoneyToHundredths(amount).value_or(limit)));
}

void CDVDMovieQuery::MatchRegionCode(int code, unsigned char flags)
{
    // The caller chooses the comparison; the code goes in as an unquoted number.
    AddNumberCondition({}, "dvd.regioncode", flags, code);
}

void CDVDMovieQuery::MatchVideoFormat(int code, unsigned char flags)
{
    AddNumberCondition({}, "dvd.videoformat", flags, code);
}

void CDVDMovieQuery::MatchAnamorphic(bool anamorphic)
{
    // The flag is written as the literal true or false.
    AddJoin({}, std::string("dvd.anamorphicallyenhanced") + (anamorphic ? " = true" : " = false"));
}

void CDVDMovieQuery::MatchClosedCaption(bool closedCaption)
{
    AddJoin({}, std::string("dvd.closedcaption") + (closedCaption ? " = true" : " = false"));
}

void CDVDMovieQuery::MatchReleaseDate(const COleDateTime &date, short direction)
{
    // An invalid date adds no condition, so the query is not narrowed by release date at all.
    if (!date.IsValid())
        return; // no date chosen: nothing to compare with
    char literal[40];
    // The month, day and year are written between "#" signs. Three ints and four other characters
    // fit well within 40 bytes.
    std::snprintf(literal, sizeof literal, "#%d/%d/%d#", date.GetMonth(), date.GetDay(), date.GetYear());
    AddJoin({}, std::string("dvd.releaseDate") + DirectionOperator(direction) + literal);
}

void CDVDMovieQuery::MatchReleaseDateText(const std::string &text, short direction)
{
    // ReleaseDateOperand decides between a "#" literal, a parsed date and quoted text, so the text
    // cannot change the statement.
    AddJoin({}, std::string("dvd.releaseDate") + DirectionOperator(direction) + ReleaseDateOperand(text));
}

void CDVDMovieQuery::MatchMovieIds(const std::vector<long> &ids)
{
    // An empty list adds no condition, which avoids writing an empty "in ()".
    if (ids.empty())
        return;
    std::string list;
    // The ids are written from last to first.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (!list.empty())
            list += ',';
        list += std::to_string(*it);
    }
    AddJoin({}, "movie.movieid in (" + list + ")");
}
