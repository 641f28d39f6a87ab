#include "filter/DVDListFilter.h"

#include "filter/HtmlView.h"
#include "filter/SitePage.h"
#include "filter/SiteSettings.h"
#include "filter/TextUtil.h"

using namespace quillsite;

namespace {
// The detail page is a table of labels and values, each value in a
// <FONT size=2>: a field is the text after the first "2>" behind its label,
// up to the next tag.
class CDetailMarkup {
public:
    explicit CDetailMarkup(std::string html) : m_html(std::move(html)) {}

    // False when the label or the "2>" behind it is missing.
    bool Value(const char *label, std::string &value) const
    {
        size_t start = 0;
        if (!ValueStart(label, start))
            return false;
        value = Clean(m_html.substr(start, m_html.find('<', start) - start));
        return true;
    }

    // "Starring": every "2>" up to the end of the label's value cell starts a name.
    bool Names(const char *label, CStringList &names) const
    {
        size_t start = 0;
        if (!ValueStart(label, start))
            return false;
        const size_t cellEnd = m_html.find("</TD>", start);
        for (size_t p = start; p != std::string::npos && p <= cellEnd;) {
            const size_t end = m_html.find('<', p);
            AppendName(names, Clean(m_html.substr(p, end - p)));
            p = m_html.find("2>", p);
            if (p != std::string::npos)
                p += 2;
        }
        return true;
    }

private:
    bool ValueStart(const char *label, size_t &start) const
    {
        const size_t at = m_html.find(label);
        if (at == std::string::npos)
            return false;
        const size_t marker = m_html.find("2>", at);
        if (marker == std::string::npos)
            return false;
        start = marker + 2;
        return true;
    }

    // The markup's entities and line breaks are not part of the value.
    static std::string Clean(const std::string &text) { return quilltext::Trim(DecodeEntities(text)); }

    std::string m_html;
};

void ReadDetailPage(const CDetailMarkup &page, CMovieFilterInfo &info)
{
    std::string value;
    if (page.Value("Studio", value))
        info.m_strStudio = value;
    if (page.Value("Release Date", value))
        info.m_dtReleaseDate.ParseDateTime(value, true);
    if (page.Value("Sound", value)) {
        info.m_AudioLanguages.push_back("English"); // the site lists the English track only
        info.m_AudioFormats.push_back(value);
    }
    if (page.Value("Version", value) && value.find("16:9") != std::string::npos)
        info.m_bAnamorphic = true;
    if (page.Value("Price", value) && !value.empty()) {
        // After the currency sign, which may take several bytes ("\xC2\xA3").
        size_t after = 1;
        while (after < value.size() && (static_cast<unsigned char>(value[after]) & 0xC0) == 0x80)
            ++after;
        info.m_fMSRP = static_cast<float>(ReadDecimal(value.substr(after)));
    }
    if (page.Value("Rating", value))
        info.m_strRating = value;
    if (page.Value("Year", value))
        info.m_strYear = value;
    if (page.Value("Genre", value))
        AppendSplit(info.m_Categories, value, '/');
    if (page.Value("Running Time", value))
        info.m_nRuntime = static_cast<int>(ReadNumber(value));
    page.Names("Starring", info.m_Actors);
    if (page.Value("Aspect Ratio", value))
        info.m_strAspectRatio = value;
    if (page.Value("Extras", value))
        AppendSplit(info.m_Features, value, ';');
    if (page.Value("Additional Specs", value))
        AppendSplit(info.m_Features, value, ';');
}

// "Alien: Special Edition" gives the title Alien and the edition.
void ReadTitle(const std::string &value, CMovieFilterInfo &info)
{
    info.m_strTitle = value;
    const size_t colon = value.rfind(':');
    if (value.find("Edition") == std::string::npos || colon == std::string::npos)
        return;
    info.m_strEdition = colon + 2 <= value.size() ? value.substr(colon + 2) : std::string();
    info.m_strTitle = value.substr(0, colon);
}
} // namespace

bool CDVDListFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strDVDListFragment);
}

bool CDVDListFilter::ProcessDocument(CHtmlView *view, CMovieFilterInfo &info)
{
    const std::string url = view->GetLocationURL();
    const IHTMLDocument2 document(view->GetHtmlDocument());
    if (url.find("TitleResults.CFM") != std::string::npos) {
        info.Reset();
        const IHTMLElementCollection links(document.GetLinks());
        for (long i = 0;; ++i) {
            const IHTMLAnchorElement link(links.item(i));
            if (link.IsNull())
                break;
            const std::string address = link.GetHref();
            if (address.find("Detail.CFM") != std::string::npos)
                AddFuzzyMatch(info, IHTMLElement(link.GetDispatch()).GetInnerText(), address);
        }
        info.m_nResult = resultMovieList;
        return true;
    }
    if (url.find("Detail.CFM") != std::string::npos) {
        const IHTMLElement body(document.GetBody());
        if (body.IsNull()) {
            info.m_nResult = resultNone;
            return false;
        }
        info.Reset();
        const CDetailMarkup page(body.GetInnerHTML());
        // A page without a title (an error page at the detail address) is no
        // disc: the record stays empty and is not offered for adding.
        std::string title;
        if (!page.Value("DVD Title", title) || title.empty())
            return false;
        ReadTitle(title, info);
        ReadDetailPage(page, info);
        info.m_nResult = resultComplete;
        return true;
    }
    info.m_nResult = resultNone;
    return false;
}
