#include "filter/IMDbFilter.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "filter/HtmlView.h"
#include "filter/IMDbPages.h"
#include "filter/SiteSettings.h"
#include "filter/TextUtil.h"

using quill::imdb::Contains;

namespace {
constexpr size_t npos = std::string::npos;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string BaseAddress() { return CSiteSettings::BaseAddress(GetSiteSettings().m_strIMDbHost); }

// Search results and title pages lead to the movie page of the same key.
std::string DetailAddress(const std::string &titleAddress)
{
    const size_t p = titleAddress.find("Title?");
    const std::string key = p == npos ? std::string() : titleAddress.substr(p + 6);
    return BaseAddress() + "Details?" + key;
}

// The page's title: the heading's text, else the window title without the
// year in parentheses. `after` is where the heading's text ends in `html`,
// npos when the title came from the window title.
std::string PageTitle(const IHTMLDocument2 &doc, const std::string &html, size_t &after)
{
    after = npos;
    static const std::string kHeading = "<H1><STRONG>";
    const size_t p = html.find(kHeading);
    if (p != npos) {
        const size_t start = p + kHeading.size();
        const size_t end = std::min(html.find('<', start), html.size());
        if (end > start) {
            after = end;
            return html.substr(start, end - start);
        }
    }
    std::string title = doc.GetTitle();
    const size_t paren = title.rfind('(');
    if (paren != npos)
        title.erase(paren == 0 ? 0 : paren - 1); // the blank before the year goes too
    return quilltext::TrimRight(title);
}

void ReadSearchResults(CIMDbFilter &filter, const IHTMLDocument2 &doc, CMovieFilterInfo &info)
{
    info.Reset();
    IHTMLElementCollection links(doc.GetLinks());
    for (long i = 0;; ++i) {
        const CHtmlDispatch link = links.item(i);
        if (link.IsNull())
            break;
        const std::string address = IHTMLAnchorElement(link).GetHref();
        if (Contains(address, "Title?"))
            filter.AddFuzzyMatch(info, IHTMLElement(link).GetInnerText(), DetailAddress(address));
    }
    info.m_nResult = resultMovieList;
}

bool ReadTitlePage(CIMDbFilter &filter, const IHTMLDocument2 &doc, const std::string &url, CMovieFilterInfo &info)
{
    const std::string detail = DetailAddress(url);
    IHTMLElement body(doc.GetBody());
    if (body.IsNull())
        return false;
    info.Reset();
    size_t after;
    std::string title = PageTitle(doc, body.GetInnerHTML(), after);
    CIMDbFilter::CleanTitle(title);
    filter.AddFuzzyMatch(info, title, detail);
    info.m_nResult = resultMovieList;
    return true;
}

// The cast table holds the anchor named "cast" in its first row; every
// further row is actor, "...", character.
void ReadCast(const IHTMLDocument2 &doc, CMovieFilterInfo &info)
{
    static const char kCellSpace[] = " \n\r\t";
    try {
        IHTMLElement element(IHTMLElementCollection(doc.GetAll()).item("cast"));
        for (int level = 0; level < 4; ++level)
            element = IHTMLElement(element.GetParentElement());
        IHTMLElementCollection rows(IHTMLTable(element.GetDispatch()).GetRows());
        for (long r = 1;; ++r) {
            const CHtmlDispatch row = rows.item(r);
            if (row.IsNull())
                break;
            IHTMLElementCollection cells(IHTMLTableRow(row).GetCells());
            const std::string actor = quilltext::Trim(IHTMLElement(cells.item(0)).GetInnerText(), kCellSpace);
            const std::string role = quilltext::Trim(IHTMLElement(cells.item(2)).GetInnerText(), kCellSpace);
            if (actor.empty() || Contains(actor, "listed alphabetically"))
                continue;
            info.m_Actors.push_back(actor);
            info.m_Roles.push_back(role);
        }
    } catch (const CHtmlDispatchException &e) {
        // A page without the usual cast layout: the cast stays as far as it
        // got, and the rest of the page is still worth reading.
        (void)e.GetErrorMessage();
    }
}

struct CrewMarker {
    const char *marker;
    CStringList CMovieFilterInfo::*list;
};

const CrewMarker kCrewMarkers[] = {
    {"/Glossary/D#director", &CMovieFilterInfo::m_Directors},
    {"/P#producer", &CMovieFilterInfo::m_Producers},
    {"/Glossary/W#writer", &CMovieFilterInfo::m_Writers},
    {"/Glossary/C#composer", &CMovieFilterInfo::m_Composers},
    {"/Glossary/C#cinematographer", &CMovieFilterInfo::m_Cinematographers},
};

const CrewMarker *FindCrewMarker(const std::string &address, size_t &pos)
{
    for (const CrewMarker &crew : kCrewMarkers)
        if ((pos = address.find(crew.marker)) != npos)
            return &crew;
    return nullptr;
}

// Everything the movie page says through its links: genres, companies,
// certificate, year, disc sections, crew, language and country.
void ReadLinks(const IHTMLDocument2 &doc, CMovieFilterInfo &info)
{
    static const std::string kCompanies = "/List?production-companies=";
    static const std::string kCertificate = "/List?certificates=USA%3A";
    static const std::string kYears = "/Sections/Years/";
    IHTMLElementCollection links(doc.GetLinks());
    auto text = [](const CHtmlDispatch &link) { return IHTMLElement(link).GetInnerText(); };
    long i = 0;
    for (CHtmlDispatch link = links.item(i); !link.IsNull(); link = links.item(i)) {
        ++i;
        const std::string address = IHTMLAnchorElement(link).GetHref();
        size_t p;
        if (Contains(address, "/Sections/Genres/")) {
            info.m_Categories.push_back(text(link));
        } else if ((p = address.find(kCompanies)) != npos) {
            // The American company, when one is marked so, is the studio.
            if (info.m_strStudio.empty() || address.find("[us]", p + kCompanies.size()) != npos)
                info.m_strStudio = text(link);
        } else if ((p = address.find(kCertificate)) != npos) {
            info.m_strRating = quill::imdb::TextUpTo(address, p + kCertificate.size(), '&');
        } else if ((p = address.find(kYears)) != npos) {
            info.m_strYear = quill::imdb::DigitsAt(address, p + kYears.size());
        } else if (Contains(address, "DVD?")) {
            info.m_strDVDLink = address;
        } else if (Contains(address, "Laserdisc?")) {
            info.m_strLaserdiscLink = address;
        } else if (const CrewMarker *crew = FindCrewMarker(address, p)) {
            // A heading link: the names follow it, up to the next heading,
            // which the walk then reads in its own turn.
            if (address.size() - (p + std::char_traits<char>::length(crew->marker)) > 1)
                continue; // not the heading itself, only something under it
            for (CHtmlDispatch member = links.item(i); !member.IsNull(); member = links.item(i)) {
                const std::string memberAddress = IHTMLAnchorElement(member).GetHref();
                if (Contains(memberAddress, "Name?"))
                    (info.*(crew->list)).push_back(text(member));
                if (Contains(memberAddress, "/Glossary/"))
                    break;
                ++i;
            }
        } else if (Contains(address, "/Sections/Languages/")) {
            if (info.m_strLanguage.empty())
                info.m_strLanguage = text(link);
        } else if (Contains(address, "/Sections/Countries/")) {
            if (info.m_strCountry.empty())
                info.m_strCountry = text(link);
        }
    }
}

// A movie page names its movie and says at least one thing more about it;
// an error page at a movie address gives a window title and nothing else.
bool IsMovie(const CMovieFilterInfo &info)
{
    if (info.m_strTitle.empty())
        return false;
    const CStringList *lists[] = {&info.m_Actors,  &info.m_Categories, &info.m_Directors,       &info.m_Producers,
                                  &info.m_Writers, &info.m_Composers,  &info.m_Cinematographers};
    for (const CStringList *list : lists)
        if (!list->empty())
            return true;
    const std::string *texts[] = {&info.m_strYear,        &info.m_strSynopsis, &info.m_strStudio,
                                  &info.m_strRating,      &info.m_strLanguage, &info.m_strCountry,
                                  &info.m_strCoverArtURL, &info.m_strDVDLink,  &info.m_strLaserdiscLink};
    for (const std::string *text : texts)
        if (!text->empty())
            return true;
    return info.m_nRuntime != -1;
}

// False, with the record reset, when the page turns out not to be a movie page.
bool ReadMoviePage(const IHTMLDocument2 &doc, const std::string &html, CMovieFilterInfo &info)
{
    info.Reset();

    size_t after;
    std::string title = quilltext::TrimRight(PageTitle(doc, html, after));
    CIMDbFilter::CleanTitle(title);
    if (title.size() >= 1 && title.front() == '"' && title.back() == '"')
        title = quilltext::Trim(title, "\"");
    info.m_strTitle = title;

    size_t from = after == npos ? 0 : after;
    size_t synopsisEnd = npos;
    size_t p = html.find("Plot Outline", from);
    if (p != npos && (p = html.find('>', p)) != npos) {
        synopsisEnd = std::min(html.find('<', p + 1), html.size());
        info.m_strSynopsis = html.substr(p + 1, synopsisEnd - p - 1);
    }

    from = synopsisEnd == npos ? 0 : synopsisEnd;
    if ((p = html.find("Runtime", from)) != npos && (p = html.find("USA:", p)) != npos)
        info.m_nRuntime = quill::imdb::DigitsValue(quill::imdb::DigitsAt(html, p + 4));

    ReadCast(doc, info);
    ReadLinks(doc, info);

    if (info.m_strCoverArtURL.empty())
        info.m_strCoverArtURL = quill::imdb::CoverImage(doc, true, false);

    if (!IsMovie(info)) {
        info.Reset();
        return false;
    }
    const bool discPage = !info.m_strDVDLink.empty() || !info.m_strLaserdiscLink.empty();
    info.m_nResult = discPage ? resultMovieDetails : resultComplete;
    return true;
}
} // namespace

bool CIMDbFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strIMDbFragment);
}

bool CIMDbFilter::ProcessDocument(CHtmlView *view, CMovieFilterInfo &info)
{
    // Until this page is read through, the record holds no result the
    // browser could act on, even when the page's markup stops the reading.
    info.m_nResult = resultNone;
    if (!view)
        return false;
    IHTMLDocument2 doc(view->GetHtmlDocument());
    const std::string url = doc.GetUrl();

    if (Contains(url, "Tfuzzy?") || Contains(url, "M/multi-search")) {
        ReadSearchResults(*this, doc, info);
        return true;
    }
    if (Contains(url, "Title?"))
        return ReadTitlePage(*this, doc, url, info);
    if (Contains(url, "Details?")) {
        IHTMLElement body(doc.GetBody());
        if (body.IsNull())
            return false;
        return ReadMoviePage(doc, body.GetInnerHTML(), info);
    }
    const bool dvdSection = Contains(url, "DVD?");
    if (!dvdSection && !Contains(url, "Laserdisc?"))
        return false;
    // A disc section completes the movie read from the movie page before it;
    // on its own it would make a record of discs without a movie.
    if (info.m_strTitle.empty())
        return false;
    if (dvdSection)
        quill::imdb::ReadDvdSectionPage(*this, view, doc, info);
    else
        quill::imdb::ReadLaserdiscSectionPage(*this, view, doc, info);
    return true;
}

int CIMDbFilter::GetDiscInfo(CHtmlView *view, CMovieFilterInfo &info, Format format)
{
    const std::string *link = nullptr;
    if (format == formatDVD)
        link = &info.m_strDVDLink;
    else if (format == formatLaserdisc)
        link = &info.m_strLaserdiscLink;
    if (!link || link->empty() || !view)
        return 0;
    view->Navigate2(*link);
    return 1;
}

void CIMDbFilter::CleanTitle(std::string &text)
{
    const size_t cut = text.find("&&");
    if (cut != npos)
        text.erase(cut);
    for (char &c : text)
        if (c == '+' || c == '_')
            c = ' ';
    text = quilltext::ReplaceAll(text, "&amp;", "&");

    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsDigit(text[i + 1]) && IsDigit(text[i + 2])) {
            const char byte = static_cast<char>((text[i + 1] - '0') * 16 + (text[i + 2] - '0'));
            if (byte == '\0')
                break; // a zero byte ends a title, as it ends the site's own text
            out += byte;
            i += 2;
        } else {
            out += text[i];
        }
    }
    text = std::move(out);
}

void CIMDbFilter::StripTags(std::string &text)
{
    std::string out;
    out.reserve(text.size());
    int depth = 0;
    for (char c : text) {
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0)
            out += c;
    }
    text = std::move(out);
}

void CIMDbFilter::SplitLines(const std::string &text, CStringList &lines)
{
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const size_t end = text.find_first_of("\r\n", i);
        if (end == npos)
            break; // a last line without a line break is not a whole line
        if (end > i)
            lines.push_back(text.substr(i, end - i));
        i = end + 1;
    }
}

namespace quill::imdb {
std::string BodyHtml(const IHTMLDocument2 &doc) { return IHTMLElement(doc.GetBody()).GetInnerHTML(); }

std::string CoverImage(const IHTMLDocument2 &doc, bool posters, bool last)
{
    const std::string &amazon = GetSiteSettings().m_strAmazonImageHost;
    std::string cover;
    IHTMLElementCollection images(doc.GetImages());
    for (long i = 0;; ++i) {
        const CHtmlDispatch image = images.item(i);
        if (image.IsNull())
            break;
        const std::string address = IHTMLImgElement(image).GetHref();
        if (Contains(address, "/covers/") || Contains(address, "/Covers/") ||
            (posters && Contains(address, "/Posters")) ||
            (!amazon.empty() && address.find(amazon + "/images/") != npos)) {
            cover = address;
            if (!last)
                break;
        }
    }
    return cover;
}

std::string DigitsAt(const std::string &text, size_t pos)
{
    size_t end = pos;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return pos < end ? text.substr(pos, end - pos) : std::string();
}

std::string FirstDigitRun(const std::string &text, size_t pos)
{
    const size_t start = text.find_first_of("0123456789", pos);
    return start == npos ? std::string() : DigitsAt(text, start);
}

std::string TextUpTo(const std::string &text, size_t pos, char stop)
{
    if (pos >= text.size())
        return std::string();
    const size_t end = std::min(text.find(stop, pos), text.size());
    return text.substr(pos, end - pos);
}

int DigitsValue(const std::string &digits)
{
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

bool ReadPrice(const std::string &text, size_t pos, float &price)
{
    const size_t dollar = text.find('$', pos);
    if (dollar == npos)
        return false;
    const size_t start = dollar + 1;
    const size_t end = std::min(text.find_first_not_of("01234567890.", start), text.size());
    // Read with "." as the decimal point whatever the user's locale says.
    double value = 0.0;
    std::from_chars(text.data() + start, text.data() + end, value);
    price = static_cast<float>(value);
    return true;
}
} // namespace quill::imdb
