#include "filter/DVDEmpireFilter.h"

#include <cstdio>

#include "filter/HtmlView.h"
#include "filter/SitePage.h"
#include "filter/SiteSettings.h"
#include "filter/TextUtil.h"

using namespace quillsite;

namespace {
// The page has no ids or labels a program could rely on: everything is found
// by the position of its table, and a table the layout lacks ends the parse
// with the number the user is shown.
struct CLayoutError {
    int m_nError;
};

class CEmpirePage {
public:
    CEmpirePage(CFilter &filter, const IHTMLDocument2 &document, CMovieFilterInfo &info)
        : m_filter(filter), m_document(document), m_all(document.GetAll()), m_info(info)
    {
    }

    void Read();

private:
    CHtmlDispatch Table(int n, int error) const
    {
        CHtmlDispatch table = FindNthTag(m_all, "TABLE", n);
        if (table.IsNull())
            throw CLayoutError{error};
        return table;
    }

    void ReadHead();
    void ReadDiscDetails(const CHtmlDispatch &table);
    void ReadAudio(const std::string &text);
    void ReadCredits(const CHtmlDispatch &table);
    void ReadDiscData(const CHtmlDispatch &table);
    void ReadMovieData(const CHtmlDispatch &table);
    void ReadPrice(const CHtmlDispatch &table);
    void ReadCover();

    CFilter &m_filter;
    const IHTMLDocument2 &m_document;
    IHTMLElementCollection m_all;
    CMovieFilterInfo &m_info;
};

void CEmpirePage::Read()
{
    ReadHead();

    // A page with a larger picture has the synopsis one table earlier.
    const std::string picture = quilltext::Trim(InnerText(Table(6, 4)));
    int base =
        quilltext::EqualsNoCase(picture, "Click for Larger") || quilltext::EqualsNoCase(picture, "Click for Smaller")
            ? 5
            : 6;

    const std::string synopsis = InnerText(Table(base, 4));
    const size_t lineBreak = synopsis.find_first_of("\r\n");
    m_info.m_strSynopsis = quilltext::Trim(lineBreak == std::string::npos ? synopsis : synopsis.substr(lineBreak + 1));

    // An extra notice table shifts the rest of the page.
    if (InnerText(Table(base + 3, 6)).find("IMPORTANT NOTE") != std::string::npos)
        ++base;

    ReadDiscDetails(Table(base + 4, 5));
    ReadCredits(Table(base + 8, 10));
    ReadDiscData(Table(base + 6, 13));
    ReadMovieData(Table(base + 10, 13));
    ReadPrice(Table(base + 12, 14));
    ReadCover();
}

// "Release Date 12/2/1999 ... Title: Alien: Special Edition": the date is the
// first run of digits and slashes after the word, the title what follows the
// first colon after it.
void CEmpirePage::ReadHead()
{
    const std::string head = InnerText(TableCell(Table(4, 0), 1, 1));
    const size_t release = head.find("Release");
    if (release != std::string::npos) {
        const std::string rest = head.substr(release + 1);
        const std::string date = DigitRun(rest, "0123456789/");
        if (!date.empty())
            m_info.m_dtReleaseDate.ParseDateTime(date, true);
        const size_t colon = rest.find(':');
        if (colon != std::string::npos)
            m_filter.ProcessTitle(quilltext::Trim(rest.substr(colon + 1)), m_info);
    }
    // A head without a title is not a movie page (an error or "not found"
    // page in the site's layout): the record would be added without a name.
    if (m_info.m_strTitle.empty())
        throw CLayoutError{0};
}

void CEmpirePage::ReadDiscDetails(const CHtmlDispatch &table)
{
    AppendSplit(m_info.m_Features, InnerText(TableCell(table, 3, 1)), '\n');

    for (const std::string &line : Split(InnerText(TableCell(table, 5, 1)), '\n')) {
        const std::string ratio = DigitRun(line, "0123456789.");
        if (ratio.empty())
            continue;
        if (m_info.m_strAspectRatio.empty())
            m_info.m_strAspectRatio = ratio;
        else
            m_info.m_strAltAspectRatio = ratio;
    }

    ReadAudio(InnerText(TableCell(table, 7, 1)));

    const std::string subtitles = quilltext::Trim(InnerText(TableCell(table, 9, 1)));
    if (!quilltext::EqualsNoCase(subtitles, "[None]"))
        AppendSplit(m_info.m_Subtitles, subtitles, ',');
}

// One track a line: "ENGLISH: Dolby Digital 5.1 [CC]".
void CEmpirePage::ReadAudio(const std::string &text)
{
    for (const std::string &line : Split(text, '\n')) {
        const CStringList fields = Split(line, ':');
        if (fields.size() < 2 || fields[0].empty())
            continue;
        std::string language = quilltext::ToLower(fields[0]);
        if (language[0] >= 'a' && language[0] <= 'z')
            language[0] = static_cast<char>(language[0] - 'a' + 'A');
        std::string encoding = fields[1];
        if (encoding.find("[CC]") != std::string::npos) {
            m_info.m_bClosedCaptioned = true;
            encoding = quilltext::TrimRight(encoding, "C[] ");
        }
        m_info.m_AudioLanguages.push_back(language);
        m_info.m_AudioFormats.push_back(encoding);
    }
}

// Labels in rows 2, 4, ... 10, the names as links in the row under each.
void CEmpirePage::ReadCredits(const CHtmlDispatch &table)
{
    for (long row = 2; row <= 10; row += 2) {
        const CHtmlDispatch labelRow = TableRow(table, row);
        if (labelRow.IsNull())
            return;
        const std::string label = quilltext::Trim(InnerText(RowCell(labelRow, 1)));
        const std::vector<CHtmlDispatch> links =
            ElementsByTag(IHTMLElement(TableCell(table, row + 1, 1)).GetAll(), "A");
        CStringList names;
        for (const CHtmlDispatch &link : links)
            AppendName(names, quilltext::Trim(InnerText(link)));
        if (quilltext::EqualsNoCase(label, "STUDIO")) {
            if (!names.empty())
                m_info.m_strStudio = names.front();
        } else if (quilltext::EqualsNoCase(label, "ACTORS")) {
            for (const std::string &name : names) {
                m_info.m_Actors.push_back(name);
                m_info.m_Roles.emplace_back(); // the site names no characters
            }
        } else if (quilltext::EqualsNoCase(label, "DIRECTORS")) {
            m_info.m_Directors.insert(m_info.m_Directors.end(), names.begin(), names.end());
        } else if (quilltext::EqualsNoCase(label, "PRODUCERS")) {
            m_info.m_Producers.insert(m_info.m_Producers.end(), names.begin(), names.end());
        } else if (quilltext::EqualsNoCase(label, "WRITERS")) {
            m_info.m_Writers.insert(m_info.m_Writers.end(), names.begin(), names.end());
        }
    }
}

void CEmpirePage::ReadDiscData(const CHtmlDispatch &table)
{
    m_info.m_strDiscFormat = quilltext::TrimRight(InnerText(TableCell(table, 2, 2)));
    m_info.m_nChapterStops = static_cast<int>(ReadNumber(InnerText(TableCell(table, 4, 1))));
    m_info.m_strCatalogNumber = quilltext::TrimRight(InnerText(TableCell(table, 6, 2)));
}

void CEmpirePage::ReadMovieData(const CHtmlDispatch &table)
{
    m_info.m_strYear = quilltext::TrimRight(InnerText(TableCell(table, 2, 1)));
    m_info.m_strRating = quilltext::TrimRight(InnerText(TableCell(table, 4, 2)));

    // "2 hrs. 15 mins.": pairs of number and unit.
    const CStringList words = Split(InnerText(TableCell(table, 4, 1)), ' ');
    long minutes = 0;
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        const long number = ReadNumber(words[i]);
        if (quilltext::EqualsNoCase(words[i + 1], "hrs."))
            minutes += 60 * number;
        else if (quilltext::EqualsNoCase(words[i + 1], "mins."))
            minutes += number;
        if (minutes > INT_MAX / 2)
            minutes = INT_MAX / 2; // nonsense stays a number, not an overflow
    }
    m_info.m_nRuntime = static_cast<int>(minutes);

    for (const CHtmlDispatch &link : ElementsByTag(IHTMLElement(TableCell(table, 6, 1)).GetAll(), "A"))
        AppendSplit(m_info.m_Categories, InnerText(link), '/');
}

void CEmpirePage::ReadPrice(const CHtmlDispatch &table)
{
    const std::string text = InnerText(table);
    const size_t dollar = text.find('$');
    if (dollar == std::string::npos)
        return;
    const size_t start = dollar + 1;
    const size_t end = text.find_first_not_of("0123456789.", start);
    const std::string run = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    m_info.m_fMSRP = static_cast<float>(ReadDecimal(run));
}

void CEmpirePage::ReadCover()
{
    if (!m_info.m_strCoverArtURL.empty())
        return;
    for (const std::string &address : ImageAddresses(m_document)) {
        if (address.find("/Graphics/Movies/") != std::string::npos) {
            m_info.m_strCoverArtURL = address;
            return;
        }
    }
}
} // namespace

bool CDVDEmpireFilter::IsSiteAddress(const std::string &url)
{
    return HasHostFragment(url, GetSiteSettings().m_strDVDEmpireFragment);
}

bool CDVDEmpireFilter::ProcessDocument(CHtmlView *view, CMovieFilterInfo &info)
{
    if (view->GetLocationURL().find("/Exec/movie.asp") == std::string::npos)
        return false; // not the movie page: the record is left as it is
    info.Reset();
    const IHTMLDocument2 document(view->GetHtmlDocument());
    try {
        CEmpirePage(*this, document, info).Read();
    } catch (const CLayoutError &error) {
        char text[64];
        std::snprintf(text, sizeof text, "Error %d attempting to process document", error.m_nError);
        view->MessageBox(text);
        return false;
    }
    info.m_strDiscType = "DVD";
    info.m_nResult = resultComplete;
    return true;
}
