#include "filter/DVDFileFilter.h"

#include <cstdio>

#include "filter/HtmlView.h"
#include "filter/SitePage.h"
#include "filter/SiteSettings.h"
#include "filter/TextUtil.h"

using namespace quillsite;

namespace {
// The database server marks the first row of its result list, and the title
// cell of a disc page, with this background colour.
bool IsMarkerColour(const CHtmlVariant &colour)
{
    const std::string text = colour.GetText();
    return text.size() >= 6 && quilltext::EqualsNoCase(text.substr(0, 6), "#9bbf9");
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool StartsWithNoCase(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size() && quilltext::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// A row or cell the detail page lacks ends the parse with this number.
struct CParseError {
    int m_nError;
};

// The details block of a disc page: lines of "label: value" under
// section headings, read by a small state machine.
class CDetailsReader {
public:
    explicit CDetailsReader(CMovieFilterInfo &info) : m_info(info) {}

    void ReadLine(const std::string &line);

private:
    enum State { beforeDetails, disc, video, audio, features };

    void ReadDisc(const std::string &label, const std::string &value);
    void ReadVideo(const std::string &label, const std::string &value);
    void ReadAudio(const std::string &label, const std::string &value);
    void ReadFeature(const std::string &line);

    CMovieFilterInfo &m_info;
    State m_state = beforeDetails;
};

// A value without a letter or digit says nothing.
bool IsBlankValue(const std::string &value)
{
    for (unsigned char c : value)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
    return true;
}

void CDetailsReader::ReadLine(const std::string &line)
{
    // The headings exactly as dvdfile.com prints them on a disc page.
    static const struct {
        State from;
        const char *heading;
        State to;
    } kHeadings[] = {
        {beforeDetails, "Disc Specifications", disc},
        {disc, "Video Specifications", video},
        {video, "Audio Specifications", audio},
        {audio, "Disc Features", features},
    };
    for (const auto &heading : kHeadings) {
        if (m_state == heading.from && StartsWith(line, heading.heading)) {
            m_state = heading.to;
            return;
        }
    }
    if (m_state == features) {
        ReadFeature(line);
        return;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    const std::string label = line.substr(0, colon);
    std::string value = quilltext::TrimLeft(line.substr(colon + 1), " ");
    value = quilltext::TrimRight(value.substr(0, value.find_first_of("\r\n")));
    switch (m_state) {
    case disc: ReadDisc(label, value); break;
    case video: ReadVideo(label, value); break;
    case audio: ReadAudio(label, value); break;
    default: break;
    }
}

void CDetailsReader::ReadDisc(const std::string &label, const std::string &value)
{
    if (IsBlankValue(value))
        return;
    if (label == "Disc Type") {
        m_info.m_Features.push_back(value);
    } else if (label == "Region Code") {
        // The first character as a digit: "A" gives 17, as the site's own script read it.
        m_info.m_nRegionCode = static_cast<std::uint8_t>(value[0] - '0');
    } else if (label == "Subtitles") {
        // "English, French and Spanish"
        CStringList words = Split(value, ' ');
        SanitizeList(words);
        for (const std::string &word : words)
            AppendName(m_info.m_Subtitles, quilltext::TrimRight(word, " ,"));
    } else if (label == "Closed Captioning") {
        if (quilltext::EqualsNoCase(value, "English"))
            m_info.m_bClosedCaptioned = true;
    } else if (label == "THX Certified") {
        if (quilltext::EqualsNoCase(value, "Yes"))
            m_info.m_Features.push_back("THX Certified");
    } else if (label == "Catalog Number") {
        m_info.m_strCatalogNumber = value;
    }
}

void CDetailsReader::ReadVideo(const std::string &label, const std::string &value)
{
    const bool no = IsBlankValue(value) || quilltext::EqualsNoCase(value, "No");
    if (label == "Full Frame") {
        if (!no)
            m_info.m_strAltAspectRatio = value;
    } else if (label == "Widescreen") {
        if (!no) {
            m_info.m_strAspectRatio = value;
        } else {
            // Full frame only: the full-frame ratio is the disc's ratio.
            m_info.m_strAspectRatio = m_info.m_strAltAspectRatio;
            m_info.m_strAltAspectRatio.clear();
        }
    } else if (label == "16x9 Enhanced") {
        if (quilltext::EqualsNoCase(value, "Yes"))
            m_info.m_bAnamorphic = true;
    }
}

void CDetailsReader::ReadAudio(const std::string &label, const std::string &value)
{
    // "DTS" and "PCM" are listed too, but say nothing a track needs.
    if (label != "Dolby Digital" || IsBlankValue(value))
        return;
    // "English 5.1, French 2.0": the first word is the language, the rest the encoding.
    CStringList items = Split(value, ',');
    SanitizeList(items);
    for (std::string item : items) {
        // The last item of a list may come as "and Spanish 2.0".
        if (StartsWith(item, "and "))
            item = quilltext::TrimLeft(item.substr(4), " ");
        const size_t end = item.find_first_of(" ,");
        const std::string language = item.substr(0, end);
        if (language.empty())
            continue;
        m_info.m_AudioLanguages.push_back(language);
        m_info.m_AudioFormats.push_back(end == std::string::npos ? std::string() : quilltext::Trim(item.substr(end)));
    }
}

// "Dolby Surround: Yes" gives "Dolby Surround", "Commentary: No" nothing,
// "Director: Jane Doe" itself and "Access Features: Large print menu" the value alone.
void CDetailsReader::ReadFeature(const std::string &line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    std::string label = line.substr(0, colon);
    if (label == "Access Features")
        label.clear();
    std::string value = quilltext::TrimLeft(line.substr(colon + 1), " ");
    if (StartsWithNoCase(value, "No"))
        return;
    if (StartsWithNoCase(value, "Yes"))
        value = quilltext::TrimLeft(value.substr(3), " ");
    value = quilltext::TrimRight(value);
    std::string feature = label;
    if (!value.empty()) {
        const unsigned char first = static_cast<unsigned char>(value[0]);
        const bool word =
            (first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
        if (feature.empty())
            feature = value;
        else
            feature += (word ? ": " : " ") + value;
    }
    AppendName(m_info.m_Features, feature);
}

// "Paramount / $29.99 / Street date 3/21/2000"
void ReadStudioPriceDate(const std::string &text, CMovieFilterInfo &info)
{
    const size_t slash = text.find('/');
    info.m_strStudio = quilltext::TrimRight(text.substr(0, slash), " \r\n");
    if (slash == std::string::npos)
        return;
    // Without a price the layout of the rest is unknown: no date is looked for.
    const size_t dollar = text.find('$', slash);
    if (dollar == std::string::npos)
        return;
    info.m_fMSRP = static_cast<float>(ReadDecimal(text.substr(dollar + 1)));
    const size_t next = text.find('/', dollar);
    if (next == std::string::npos)
        return;
    // Words before the date ("Street date") are dropped one at a time.
    std::string rest = quilltext::TrimLeft(text.substr(next + 1), " \t");
    // Each attempt reads the whole rest, and a date is a few words: a long
    // rest is tried from one of its last words on.
    static constexpr size_t kLongestDate = 128;
    if (rest.size() > kLongestDate) {
        size_t blank = rest.find(' ', rest.size() - kLongestDate);
        if (blank == std::string::npos)
            blank = rest.rfind(' ');
        rest.erase(0, blank == std::string::npos ? 0 : blank + 1);
    }
    while (!info.m_dtReleaseDate.ParseDateTime(rest, true)) {
        const size_t blank = rest.find(' ');
        if (blank == std::string::npos)
            return;
        rest = rest.substr(blank + 1);
    }
}

void ReadResultList(CFilter &filter, const CHtmlDispatch &table, CMovieFilterInfo &info)
{
    for (long row = 2;; ++row) {
        const CHtmlDispatch cell = TableCell(table, row, 3);
        if (cell.IsNull())
            break;
        const IHTMLAnchorElement link(FindNthTag(IHTMLElement(cell).GetAll(), "A", 1));
        if (!link.IsNull())
            filter.AddFuzzyMatch(info, IHTMLElement(link.GetDispatch()).GetInnerText(), link.GetHref());
    }
    info.m_nResult = resultMovieList;
}

// False when the title table gives no title: no disc the collection could take.
bool ReadDetailPage(CFilter &filter, const IHTMLDocument2 &document, const CHtmlDispatch &before,
                    const CHtmlDispatch &titleRow, CMovieFilterInfo &info)
{
    filter.ProcessTitle(InnerText(RowCell(titleRow, 1)), info);
    if (quilltext::Trim(info.m_strTitle).empty())
        return false;

    const CHtmlDispatch studio = RowCell(titleRow, 2);
    if (studio.IsNull())
        throw CParseError{0};
    ReadStudioPriceDate(InnerText(studio), info);

    const CHtmlDispatch specRow = TableRow(before, 3);
    if (specRow.IsNull())
        throw CParseError{3};
    const CHtmlDispatch specCell = RowCell(specRow, 2);
    if (specCell.IsNull())
        throw CParseError{4};
    CDetailsReader reader(info);
    const std::string details = InnerText(specCell);
    for (size_t start = 0; start <= details.size();) {
        size_t end = details.find('\n', start);
        if (end == std::string::npos)
            end = details.size();
        reader.ReadLine(details.substr(start, end - start));
        start = end + 1;
    }

    for (const std::string &address : ImageAddresses(document))
        if (address.find("/box_art") != std::string::npos && address.find("default.gif") == std::string::npos)
            info.m_strCoverArtURL = address; // the last one is the box
    info.m_strDiscType = "DVD";
    info.m_nResult = resultComplete;
    return true;
}
} // namespace

bool CDVDFileFilter::IsSiteAddress(const std::string &url)
{
    const CSiteSettings &settings = GetSiteSettings();
    return HasHostFragment(url, settings.m_strDVDFileFragment) || HasServerAddress(url, settings.m_strDVDFileServer);
}

bool CDVDFileFilter::ProcessDocument(CHtmlView *view, CMovieFilterInfo &info)
{
    const std::string url = view->GetLocationURL();
    if (url.find("/disc/DVD-video/database/action.lasso") == std::string::npos &&
        url.find("/clients/dvdfile/disc/action.lasso") == std::string::npos) {
        info.m_nResult = resultNone;
        return false;
    }
    info.Reset();
    const IHTMLDocument2 document(view->GetHtmlDocument());
    const std::vector<CHtmlDispatch> tables = ElementsByTag(document.GetAll(), "TABLE");
    try {
        // The page's own tables start at the fourth; the first row says what it is.
        for (size_t n = 3; n < tables.size(); ++n) {
            const CHtmlDispatch first = TableRow(tables[n], 1);
            if (IsMarkerColour(IHTMLTableRow(first).GetBgColor())) {
                ReadResultList(*this, tables[n], info);
                return true;
            }
            if (IsMarkerColour(IHTMLTableCell(RowCell(first, 1)).GetBgColor()))
                return ReadDetailPage(*this, document, tables[n - 1], first, info);
        }
        return false; // no list and no disc: not a page of the database
    } catch (const CParseError &error) {
        char text[64];
        std::snprintf(text, sizeof text, "Exception %d during dvdfile.com parse\n", error.m_nError);
        view->MessageBox(text);
        return false;
    }
}
