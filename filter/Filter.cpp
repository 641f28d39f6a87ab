/*
 * Provides the base filter's defaults and the helpers shared by all site filters. ProcessTitle
 * splits a trailing edition name off a title. HasHostFragment and HasServerAddress match
 * addresses. FindFilter picks or keeps the site filter for an address, and TryStructuredRecord
 * then gives the embedded-record filter its turn. IsElementOfTag and FindNthTag locate page
 * elements whose tag really answers the properties the filters read.
 */
#include "filter/Filter.h"

#include "filter/DVDEmpireFilter.h"
#include "filter/DVDFileFilter.h"
#include "filter/DVDListFilter.h"
#include "filter/HtmlView.h"
#include "filter/IMDbFilter.h"
#include "filter/LaserviewsFilter.h"
#include "filter/StructuredFilter.h"
#include "filter/TextUtil.h"

CFilter::~CFilter() = default;

int CFilter::GetDiscInfo(CHtmlView *, CMovieFilterInfo &, Format) { return 1; }

void CFilter::AddDiscMatch(CMovieFilterInfo &info, const std::string &name, const std::string &key)
{
    info.m_DiscMatchNames.push_back(name);
    info.m_DiscMatchKeys.push_back(key);
}

void CFilter::AddFuzzyMatch(CMovieFilterInfo &info, const std::string &title, const std::string &url)
{
    info.m_FuzzyMatchTitles.push_back(title);
    info.m_FuzzyMatchURLs.push_back(url);
}

int CFilter::SelectDisc(CHtmlView *, CMovieFilterInfo &, const std::string &) { return 1; }

namespace {
// notFound means the word is absent or not at the title's end, so the next word may be tried;
// noColon means it matched but no ':' exists, so the title is kept whole.
enum class Split { notFound, noColon, done };

// "Title: Something Edition" and "Title: Something Edition (1939)": the word
// must end the title, give or take one character, or be followed by " (".
Split SplitOffEdition(const std::string &title, const std::string &word, CMovieFilterInfo &info)
{
    const size_t p = title.find(word);
    if (p == std::string::npos)
        return Split::notFound;
    // For "Title: Special Edition (1939)", "Edition" is at 15 and after is 23, where '(' stands,
    // so the split goes ahead; with no year, after is past the end.
    const size_t after = p + word.size() + 1;
    if (title.size() > after && title[after] != '(')
        return Split::notFound;
    const size_t colon = title.rfind(':');
    if (colon == std::string::npos)
        return Split::noColon;
    const std::string before = title.substr(0, p);
    info.m_strTitle = quilltext::Trim(before.substr(0, colon));
    // rfind searches the whole title, so a ':' after the word gives an empty edition part and the
    // edition is the word alone.
    const std::string edition = colon < before.size() ? before.substr(colon + 1) : std::string();
    info.m_strEdition = quilltext::Trim(edition + word);
    return Split::done;
}
} // namespace

void CFilter::ProcessTitle(const std::string &title, CMovieFilterInfo &info)
{
    // "Collection" is tried only when "Edition" is absent; a noColon on "Edition" ends the search
    // and the title is stored unchanged.
    Split split = SplitOffEdition(title, "Edition", info);
    if (split == Split::notFound)
        split = SplitOffEdition(title, "Collection", info);
    if (split != Split::done)
        info.m_strTitle = title;
}

bool HasHostFragment(const std::string &url, const std::string &fragment)
{
    return !fragment.empty() && url.find(fragment) != std::string::npos;
}

bool HasServerAddress(const std::string &url, const std::string &address)
{
    if (address.empty())
        return false;
    const std::string marker = "//" + address;
    for (size_t p = url.find(marker); p != std::string::npos; p = url.find(marker, p + 1)) {
        const size_t end = p + marker.size();
        if (end == url.size() || url[end] == '/' || url[end] == ':')
            return true;
    }
    return false;
}

bool FindFilter(CFilter *&filter, const std::string &url)
{
    if (filter) {
        if (filter->IsSiteURL(url))
            return true; // the filter keeps its state from page to page of its site
        // The old filter is deleted before probing, so `filter` is null unless a site below claims
        // the address.
        delete filter;
        filter = nullptr;
    }
    if (CIMDbFilter::IsSiteAddress(url))
        filter = new CIMDbFilter;
    else if (CDVDListFilter::IsSiteAddress(url))
        filter = new CDVDListFilter;
    else if (CLaserviewsFilter::IsSiteAddress(url))
        filter = new CLaserviewsFilter;
    else if (CDVDFileFilter::IsSiteAddress(url))
        filter = new CDVDFileFilter;
    else if (CDVDEmpireFilter::IsSiteAddress(url))
        filter = new CDVDEmpireFilter;
    return filter != nullptr;
}

bool TryStructuredRecord(CFilter *&filter, CHtmlView *view, CMovieFilterInfo &info, bool processed)
{
    if (processed && info.m_nResult != resultNone)
        return true;
    CStructuredFilter *structured = new CStructuredFilter;
    // A record from the embedded data replaces the site filter even when that filter had accepted
    // the page.
    if (structured->ProcessDocument(view, info)) {
        delete filter;
        filter = structured;
        return true;
    }
    delete structured;
    // A site filter that accepted the page with resultNone is kept when no embedded record is
    // found, and true is returned.
    if (!processed) {
        delete filter;
        filter = nullptr;
    }
    return processed;
}

bool IsElementOfTag(const CHtmlDispatch &element, const std::string &tag)
{
    using quilltext::EqualsNoCase;
    const IHTMLElement named(element);
    if (named.IsNull() || !EqualsNoCase(named.GetTagName(), tag))
        return false;
    // The kinds the filters go on to read by their own properties. An
    // element that only bears the name (one of an SVG or MathML drawing, a
    // tag whose name runs on in odd characters) answers none of them.
    try {
        // These reads only test that the property exists, since a failing read throws; their
        // values are discarded, and other tags pass on the name alone.
        if (EqualsNoCase(tag, "TABLE"))
            IHTMLTable(element).GetRows();
        else if (EqualsNoCase(tag, "TR"))
            IHTMLTableRow(element).GetCells();
        else if (EqualsNoCase(tag, "TD") || EqualsNoCase(tag, "TH"))
            IHTMLTableCell(element).GetBgColor();
        else if (EqualsNoCase(tag, "A"))
            IHTMLAnchorElement(element).GetHref();
        else if (EqualsNoCase(tag, "IMG"))
            IHTMLImgElement(element).GetSrc();
    } catch (const CHtmlDispatchException &) {
        return false;
    }
    return true;
}

CHtmlDispatch FindNthTag(const IHTMLElementCollection &collection, const std::string &tag, int n)
{
    // A zero or negative n returns null without scanning.
    if (n < 1)
        return CHtmlDispatch();
    for (long i = 0;; ++i) {
        const CHtmlDispatch element = collection.item(i);
        if (element.IsNull())
            return CHtmlDispatch();
        // Short-circuit evaluation decrements n only on matches: with n = 2, the second matching
        // element is returned.
        if (IsElementOfTag(element, tag) && --n == 0)
            return element;
    }
}
