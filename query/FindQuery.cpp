/*
 * Turns the search dialog's field values into CDVDMovieQuery criteria and supplies the dialog's
 * texts. BuildQuery walks the pages in tab order and adds a page's criteria only when
 * CFindPagesShown records that page as shown. Small helpers skip empty names and apply each list's
 * "Exact" flag. LeadingNumber and BarcodeSearchKey turn typed text into the number or digit key a
 * criterion needs. The pick-list helpers join names without duplicates.
 */
#include "query/FindQuery.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "db/QuillDatabase.h"
#include "query/DVDMovieQuery.h"

namespace quill {

std::vector<std::string> FindNameList::Names() const
{
    std::vector<std::string> names;
    if (!editText.empty())
        names.push_back(editText);
    names.insert(names.end(), entries.begin(), entries.end());
    return names;
}

double LeadingNumber(const std::string &text)
{
    // scale is 0 until a point is seen; it is then divided by 10 before each fraction digit to
    // give that digit's place value. For example, "12.5 min" gives 12.5, "1.2.3" stops at the
    // second point and gives 1.2, and "-5" or "abc" give 0.
    double value = 0, scale = 0;
    for (char c : text) {
        // A second point fails this test and, not being a digit, ends the number.
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                scale /= 10;
                value += (c - '0') * scale;
            }
        } else {
            break;
        }
    }
    return value;
}

namespace {

long WholeMinutes(const std::string &text)
{
    const double minutes = LeadingNumber(text);
    constexpr double largest = std::numeric_limits<int>::max();
    // The value is clamped to the largest int before the cast, so the conversion stays in range,
    // and the fraction is cut off: "90.7" gives 90.
    return static_cast<long>(std::min(minutes, largest));
}

void AddNames(CDVDMovieQuery &query, void (CDVDMovieQuery::*match)(const QueryValue &, bool), const FindNameList &list)
{
    // Adds one criterion per name, each using the list's single "Exact" setting. An empty list
    // adds nothing.
    for (const std::string &name : list.Names())
        (query.*match)(name, list.exact);
}

void AddName(CDVDMovieQuery &query, void (CDVDMovieQuery::*match)(const QueryValue &, bool), const FindName &name)
{
    if (!name.text.empty())
        (query.*match)(name.text, name.exact);
}

// A choice from a list (studio, edition, language): always an exact name.
void AddChosen(CDVDMovieQuery &query, void (CDVDMovieQuery::*match)(const QueryValue &, bool), const std::string &name)
{
    if (!name.empty())
        (query.*match)(name, true);
}

} // namespace

std::string BarcodeSearchKey(const std::string &typed)
{
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9')
            digits += c;
    // For example, "0-012345-678905" keeps the 13 digits "0012345678905", and the leading 0 is
    // dropped to give "012345678905". A 13-digit code that starts with any other digit is kept
    // whole.
    if (digits.size() == 13 && digits[0] == '0')
        digits.erase(0, 1);
    return digits;
}

std::vector<std::string> ReadAspectRatios(IStatements &db)
{
    std::vector<std::string> ratios;
    std::unique_ptr<CDbStatement> stmt =
        db.Connection().Prepare("SELECT DISTINCT aspectratio FROM dvd WHERE aspectratio IS NOT "
                                "NULL AND aspectratio <> '' ORDER BY aspectratio");
    // If the statement could not be prepared, the result is an empty list rather than an error.
    while (stmt && stmt->Step())
        ratios.push_back(stmt->GetText(0));
    return ratios;
}

void BuildQuery(const FindFields &f, CDVDMovieQuery &query)
{
    const CFindPagesShown &shown = f.shown;
    // The first page always counts as shown, so the title and categories are added without a
    // check.
    AddName(query, &CDVDMovieQuery::MatchTitle, f.title);
    AddNames(query, &CDVDMovieQuery::MatchCategory, f.categories);
    query.SetCategoriesMatchAll(f.categories.matchAll);

    if (shown.WasShown(findPageMovieDetails)) {
        if (!f.year.empty())
            query.MatchYear(f.year, ChoiceDirection(f.yearChoice));
        if (!f.runtime.empty())
            query.MatchRuntime(WholeMinutes(f.runtime), ChoiceDirection(f.runtimeChoice));
        AddChosen(query, &CDVDMovieQuery::MatchStudio, f.studio);
        // Only -1 means no rating was chosen, so 0 ("not rated") is still a criterion.
        if (f.rating >= 0)
            query.MatchRating(f.rating, ChoiceDirection(f.ratingChoice));
    }
    if (shown.WasShown(findPagePeople)) {
        AddNames(query, &CDVDMovieQuery::MatchActor, f.actors);
        AddName(query, &CDVDMovieQuery::MatchDirector, f.director);
        query.SetActorsMatchAll(f.actors.matchAll);
    }
    if (shown.WasShown(findPageCrew)) {
        AddName(query, &CDVDMovieQuery::MatchProducer, f.producer);
        AddName(query, &CDVDMovieQuery::MatchWriter, f.writer);
        AddName(query, &CDVDMovieQuery::MatchComposer, f.composer);
        AddName(query, &CDVDMovieQuery::MatchCinematographer, f.cinematographer);
    }
    if (shown.WasShown(findPageDiscBasics)) {
        AddChosen(query, &CDVDMovieQuery::MatchReleaseStudio, f.releaseStudio);
        AddChosen(query, &CDVDMovieQuery::MatchEdition, f.edition);
        if (!f.aspectRatio.empty())
            query.AddCondition({}, "dvd.aspectratio", cmpEqual, f.aspectRatio);
        if (f.region >= 0)
            query.MatchRegionCode(f.region, cmpEqual);
        // An undetermined box adds nothing; a checked box asks for true and a cleared box for
        // false.
        if (f.anamorphic != triUndetermined)
            query.MatchAnamorphic(f.anamorphic == triChecked);
        if (f.closedCaption != triUndetermined)
            query.MatchClosedCaption(f.closedCaption == triChecked);
        if (f.videoFormat >= 0)
            query.MatchVideoFormat(f.videoFormat, cmpEqual);
        // The key is empty when no digits were typed, and then no condition is added.
        if (const std::string key = BarcodeSearchKey(f.barcode); !key.empty())
            query.AddCondition({}, "dvd.upc", cmpLike, key);
    }
    if (shown.WasShown(findPageDiscDetails)) {
        AddNames(query, &CDVDMovieQuery::MatchFeature, f.features);
        query.SetFeaturesMatchAll(f.features.matchAll);
        if (!f.msrp.empty())
            query.MatchMsrp(LeadingNumber(f.msrp), ChoiceDirection(f.msrpChoice));
        if (f.releaseDate)
            query.MatchReleaseDate(*f.releaseDate, ChoiceDirection(f.releaseDateChoice));
    }
    if (shown.WasShown(findPageLanguages)) {
        AddChosen(query, &CDVDMovieQuery::MatchAudioLanguage, f.audioLanguage);
        if (f.audioFormat >= 0)
            query.MatchAudioFormat(f.audioFormat);
        AddChosen(query, &CDVDMovieQuery::MatchSubtitleLanguage, f.subtitleLanguage);
    }
    if (shown.WasShown(findPageStatus)) {
        // For owned discs the Loaned box decides: checked adds the loaned match and, when one is
        // chosen, the borrower; cleared adds the loaned match with false; undetermined adds the
        // plain owned match. statusAny adds nothing.
        switch (f.status) {
        case statusOwned:
            if (f.loaned == triChecked) {
                query.MatchLoaned(-1, true);
                AddChosen(query, &CDVDMovieQuery::MatchBorrower, f.borrower);
            } else if (f.loaned == triCleared) {
                query.MatchLoaned(-1, false);
            } else {
                query.MatchOwned(-1);
            }
            break;
        case statusOrdered: query.MatchOrdered(-1); break;
        case statusWishlist: query.MatchWishlist(-1); break;
        case statusUnclassified: query.MatchUnclassified(-1); break;
        case statusAny: break;
        }
    }
}

const char kNoDiscsMatch[] = "No discs match.";

const char *FindPageCaption(FindPage page)
{
    static const char *const captions[kFindPageCount] = {"Movie", "Details",      "People",    "Crew",
                                                         "DVD",   "Disc Details", "Languages", "Status"};
    // A page outside the table gives an empty caption instead of reading past its end.
    return page >= 0 && page < kFindPageCount ? captions[page] : "";
}

std::string SearchResultsTitle(long count)
{
    // For example, 0 gives "Search Results - No matches", 1 gives "Search Results - 1 match" and
    // 12 gives "Search Results - 12 matches".
    const std::string matches = count == 0   ? std::string("No matches")
                                : count == 1 ? std::string("1 match")
                                             : std::to_string(count) + " matches";
    return "Search Results - " + matches;
}

std::string PickListTitle(ListKind kind)
{
    return "Select " + CQuillDatabase::GetKindName(kind, CQuillDatabase::kindNameCapital);
}

std::vector<std::string> MatchPickList(const std::vector<std::string> &selected, const std::vector<std::string> &found)
{
    std::vector<std::string> names = selected;
    AddChosenNames(names, found);
    return names;
}

void AddChosenNames(std::vector<std::string> &entries, const std::vector<std::string> &chosen)
{
    // Each chosen name is compared with the entries as they grow, so a name repeated in chosen is
    // added once, while repeats already in entries stay. For example, entries {A} with chosen {B,
    // A, B} gives {A, B}.
    for (const std::string &name : chosen)
        if (std::find(entries.begin(), entries.end(), name) == entries.end())
            entries.push_back(name);
}

} // namespace quill
