/*
 * Reads two kinds of shop pages, chosen by the address in ProcessDocument. On the coming-releases
 * list, the linked titles become fuzzy matches. On a catalog page, a two-column table of labels
 * and values fills one complete record. Each reader starts from a reset record and sets the result
 * only after reading the page through. Feature codes, studio names and the window title each have
 * a small parser of their own, and any other address changes only the result, to none.
 */
#include "filter/LaserviewsFilter.h"

#include <algorithm>
#include <iterator>

#include "filter/HtmlView.h"
#include "filter/SitePage.h"
#include "filter/SiteSettings.h"
#include "filter/TextUtil.h"

using namespace quillsite;

namespace {
// Language and format go into two lists side by side, one entry in each per track, so the two
// lists stay the same length.
void AddEnglishTrack(CMovieFilterInfo &info, const char *encoding)
{
    info.m_AudioLanguages.push_back("English");
    info.m_AudioFormats.push_back(encoding);
}

// The shop's feature codes: "LBX/P&S/AC3/CC".
void ReadFeatureCodes(const std::string &value, CMovieFilterInfo &info)
{
    static const struct {
        const char *code;
        const char *feature;
    } kCaseFeatures[] = {{"JC", "Jewel case"}, {"KC", "Keep case"}, {"FLIP", "Flipper"}};
    // Codes are read in order: "LBX/P&S/AC3/CC" gives aspect ratio LBX, alternative ratio P&S, an
    // English 5.1 track and closed captions. P&S takes the main ratio only while that is empty,
    // and empty pieces from "//" are skipped.
    for (const std::string &code : Split(value, '/')) {
        if (code.empty())
            continue;
        if (code == "16X9") {
            info.m_bAnamorphic = true;
        } else if (code == "AC3") {
            AddEnglishTrack(info, "5.1");
        } else if (code == "DTS") {
            AddEnglishTrack(info, "dts");
        } else if (code == "SUR") {
            AddEnglishTrack(info, "2.0");
        } else if (code == "MONO") {
            AddEnglishTrack(info, "Mono");
        } else if (code == "CC") {
            info.m_bClosedCaptioned = true;
        } else if (code == "LBX") {
            info.m_strAspectRatio = "LBX";
        } else if (code == "P&S") {
            (info.m_strAspectRatio.empty() ? info.m_strAspectRatio : info.m_strAltAspectRatio) = "P&S";
        } else if (code == "SUB") {
            info.m_Subtitles.push_back("English");
        } else if (code.compare(0, 3, "REG") == 0) {
            // "REG2": the region as the fourth character's digit value.
            if (code.size() > 3)
                info.m_nRegionCode = static_cast<std::uint8_t>(code[3] - '0');
        } else {
            // Case codes become their names, so "KC" gives Keep case; any other code is kept as a
            // feature just as it is written.
            const auto known = std::find_if(std::begin(kCaseFeatures), std::end(kCaseFeatures),
                                            [&](const auto &entry) { return code == entry.code; });
            info.m_Features.push_back(known != std::end(kCaseFeatures) ? known->feature : code);
        }
    }
}

// "20th: 20th Century Fox DVD" gives 20th Century Fox.
std::string StudioName(const std::string &value)
{
    // The cut is at the first colon or blank, whichever comes first. In the example that is the
    // colon at 4, which leaves " 20th Century Fox DVD"; then " DVD" and the edge blanks go.
    const size_t separator = value.find_first_of(": ");
    std::string studio = separator == std::string::npos ? value : value.substr(separator + 1);
    const size_t dvd = studio.find(" DVD");
    if (dvd != std::string::npos)
        studio.erase(dvd);
    return quilltext::Trim(studio);
}

// Reads one "label | value" row; false for a label of no field.
bool ReadCatalogRow(const std::string &label, const std::string &value, CMovieFilterInfo &info)
{
    // Labels are compared with their colon, after trimming. A known label counts as read even when
    // its value is empty.
    if (label == "Catalog ID:")
        info.m_strCatalogNumber = value;
    else if (label == "Features:")
        ReadFeatureCodes(value, info);
    else if (label == "Studio:")
        info.m_strStudio = StudioName(value);
    else if (label == "Genre:")
        AppendSplit(info.m_Categories, value, '/');
    else if (label == "Price:")
        info.m_fMSRP = static_cast<float>(ReadDecimal(value));
    else if (label == "Street Date:")
        info.m_dtReleaseDate.ParseDateTime(value, true);
    else if (label == "Year:")
        info.m_strYear = value;
    else if (label == "Running Time:")
        info.m_nRuntime = static_cast<int>(ReadNumber(value));
    else if (label == "Rating:")
        info.m_strRating = value;
    else if (label == "Starring:")
        AppendSplit(info.m_Actors, value, ',');
    else
        return false;
    return true;
}

// "Alien (LD)": the title, and the media by the letter after the "(".
void ReadDocumentTitle(const std::string &title, CMovieFilterInfo &info)
{
    const size_t paren = title.find('(');
    if (paren == std::string::npos) {
        info.m_strTitle = title;
        return;
    }
    // The blank before the "(" is dropped: "Alien (LD)" has its "(" at 6 and gives "Alien". A "("
    // at 0 gives an empty title, and a letter other than L or D leaves the disc type unset.
    info.m_strTitle = title.substr(0, paren > 0 ? paren - 1 : 0);
    const char media = paren + 1 < title.size() ? title[paren + 1] : '\0';
    if (media == 'L')
        info.m_strDiscType = "Laserdisc";
    else if (media == 'D')
        info.m_strDiscType = "DVD";
}

bool ReadComingReleases(CFilter &filter, const IHTMLDocument2 &document, CMovieFilterInfo &info)
{
    // The release list is the first table inside the document's first table.
    const CHtmlDispatch outer = FindNthTag(document.GetAll(), "TABLE", 1);
    const CHtmlDispatch list = FindNthTag(IHTMLElement(outer).GetAll(), "TABLE", 1);
    if (list.IsNull())
        return false;
    for (long n = 1;; ++n) {
        const CHtmlDispatch row = TableRow(list, n);
        if (row.IsNull())
            break;
        // A row without a first cell ends the read with false, which keeps the matches already
        // added but sets no list result.
        if (RowCell(row, 1).IsNull())
            return false; // the shop's own reader gave up on a row without cells
        // Each title is the first link in the second cell: its text becomes the match name and its
        // address the page to load.
        const IHTMLAnchorElement link(FindNthTag(IHTMLElement(RowCell(row, 2)).GetAll(), "A", 1));
        if (!link.IsNull())
            filter.AddFuzzyMatch(info, IHTMLElement(link.GetDispatch()).GetInnerText(), link.GetHref());
    }
    info.m_nResult = resultMovieList;
    return true;
}

bool ReadCatalogPage(const IHTMLDocument2 &document, CMovieFilterInfo &info)
{
    ReadDocumentTitle(document.GetTitle(), info);
    const CHtmlDispatch table = FindNthTag(document.GetAll(), "TABLE", 2);
    if (table.IsNull())
        return false;
    // Known is ORed over every row, so one recognised label anywhere in the table is enough.
    bool known = false;
    for (long n = 1;; ++n) {
        const CHtmlDispatch row = TableRow(table, n);
        if (row.IsNull())
            break;
        const std::string label = quilltext::Trim(InnerText(RowCell(row, 1)));
        known |= ReadCatalogRow(label, quilltext::Trim(InnerText(RowCell(row, 2))), info);
    }
    // An error page in the shop's layout has its two tables but none of the
    // labels: its title alone is no disc the collection should take.
    if (!known || quilltext::Trim(info.m_strTitle).empty())
        return false;
    info.m_nResult = resultComplete;
    return true;
}
} // namespace

bool CLaserviewsFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strLaserviewsFragment);
}

bool CLaserviewsFilter::ProcessDocument(CHtmlView *view, CMovieFilterInfo &info)
{
    const std::string url = view->GetLocationURL();
    const IHTMLDocument2 document(view->GetHtmlDocument());
    // Each reader gets a reset record, so fields from a page shown earlier cannot carry over into
    // this one.
    if (url.find("street-date-dvd.html") != std::string::npos) {
        info.Reset();
        return ReadComingReleases(*this, document, info);
    }
    if (url.find("/catalog/") != std::string::npos) {
        info.Reset();
        return ReadCatalogPage(document, info);
    }
    // On other addresses the record's fields stay as they were; only the result changes, to none.
    info.m_nResult = resultNone;
    return false;
}
