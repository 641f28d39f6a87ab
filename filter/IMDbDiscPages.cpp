// The IMDb DVD and laserdisc sections: one page lists every edition of a
// title. Each becomes a chained record and a disc match; the one the user
// picks is read into the record itself.
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "filter/HtmlView.h"
#include "filter/IMDbFilter.h"
#include "filter/IMDbPages.h"
#include "filter/TextUtil.h"

using namespace quill::imdb;

namespace {
constexpr size_t npos = std::string::npos;

// A key or disc number as the site's keys are written: leading digits,
// anything else reads as 0.
unsigned long KeyNumber(const std::string &key)
{
    const std::string digits = DigitsAt(key, 0);
    if (digits.size() > 9)
        return ~0ul; // more discs than any page holds
    return digits.empty() ? 0 : std::stoul(digits);
}

// A number written the way the page writes it: blanks, then digits.
int ValueOf(const std::string &text)
{
    const size_t start = std::min(text.find_first_not_of(" \t\r\n"), text.size());
    return DigitsValue(DigitsAt(text, start));
}

// Leading digits of a value, when the value starts with any.
bool LeadingValue(const std::string &text, int &value)
{
    const std::string digits = DigitsAt(quilltext::TrimLeft(text), 0);
    if (digits.empty())
        return false;
    value = DigitsValue(digits);
    return true;
}

// Where each DVD's section starts: every "<H3>" of the body's markup.
std::vector<size_t> SectionStarts(const std::string &html)
{
    std::vector<size_t> starts;
    for (size_t p = html.find("<H3>"); p != npos; p = html.find("<H3>", p + 4))
        starts.push_back(p);
    return starts;
}

// A record the site writes in its own terms cut down to the name alone:
// "Columbia TriStar [us]" gives "Columbia TriStar".
void DropCountry(std::string &name)
{
    const size_t bracket = name.find('[');
    if (bracket != npos)
        name.erase(bracket == 0 ? 0 : bracket - 1);
}

// The path step after a section marker: "/Sections/DVDs/Regions/1/" gives "1".
bool SectionValue(const std::string &section, const char *marker, std::string &value)
{
    const size_t p = section.find(marker);
    if (p == npos)
        return false;
    value = TextUpTo(section, p + std::char_traits<char>::length(marker), '/');
    return true;
}

void ReadDvdAudioAndSubtitles(const std::string &s, size_t from, CMovieFilterInfo &info)
{
    static const std::string kLanguage = "/Sections/DVDs/Subtitles/";
    const size_t subtitles = s.find("Subtitles:", from);

    // The audio languages are links; the encodings follow the last of them,
    // one after each line break.
    const size_t audio = s.find(kLanguage, from);
    if (audio != npos) {
        const size_t end = std::min(s.find("Subtitles:", audio), s.size());
        size_t last = npos;
        for (size_t p = audio; p != npos && p < end; p = s.find(kLanguage, p + kLanguage.size())) {
            info.m_AudioLanguages.push_back(TextUpTo(s, p + kLanguage.size(), '/'));
            last = p;
        }
        for (size_t p = s.find("<BR>", last + kLanguage.size()); p != npos && p < end; p = s.find("<BR>", p + 4))
            info.m_AudioFormats.push_back(TextUpTo(s, p + 4, '<'));
    }

    if (subtitles != npos) {
        const size_t end = std::min(s.find("</TABLE>", subtitles), s.size());
        for (size_t p = s.find(kLanguage, subtitles); p != npos && p < end; p = s.find(kLanguage, p + kLanguage.size()))
            info.m_Subtitles.push_back(TextUpTo(s, p + kLanguage.size(), '/'));
    }
}

// One DVD's section of the page, from its heading to the next rule.
void ReadDvdSection(const std::string &s, CMovieFilterInfo &info)
{
    static const std::string kLabel = "/Sections/DVDs/Labels/";
    size_t p;
    if ((p = s.find(kLabel)) != npos) {
        const size_t start = p + kLabel.size();
        info.m_strDVDStudio = TextUpTo(s, start, '/');
        const size_t slash = s.find('/', start);
        const size_t tag = slash == npos ? npos : s.find('<', slash);
        if (tag != npos) {
            const std::string number = FirstDigitRun(s, tag);
            if (!number.empty())
                info.m_strCatalogNumber = number;
        }
    }
    if ((p = s.find("minutes")) != npos) {
        const size_t start = p < 5 ? 0 : p - 5;
        const std::string before = s.substr(start, p - start);
        const size_t gt = before.rfind('>');
        if (gt != npos)
            info.m_nRuntime = ValueOf(before.substr(gt + 1));
    }
    static const std::string kReleased = "Released:</B> ";
    if ((p = s.find(kReleased)) != npos)
        info.m_dtReleaseDate.ParseDateTime(TextUpTo(s, p + kReleased.size(), '<'), true);
    if ((p = s.find("List Price:")) != npos)
        ReadPrice(s, p, info.m_fMSRP);
    std::string value;
    if (SectionValue(s, "/Sections/DVDs/AspectRatios/", value))
        info.m_strAspectRatio = value.substr(0, value.find('_'));
    if (Contains(s, "/Sections/DVDs/PictureFormats/Anamorphic_Widescreen/"))
        info.m_bAnamorphic = true;
    if (SectionValue(s, "/Sections/DVDs/Regions/", value)) {
        const int region = ValueOf(value);
        if (region <= 255)
            info.m_nRegionCode = static_cast<std::uint8_t>(region);
    }
    if (SectionValue(s, "/Sections/DVDs/Video/", value))
        info.m_strVideoFormat = value;
    if ((p = s.find("Closed Captioning:")) != npos && s.find("CC", p) != npos)
        info.m_bClosedCaptioned = true;
    if (SectionValue(s, "/Sections/DVDs/DiscFormats/", value))
        info.m_strDiscFormat = value;
    const size_t chapters = s.find("Chapter stops:");
    if (chapters != npos) {
        const std::string number = FirstDigitRun(s, chapters);
        if (!number.empty())
            info.m_nChapterStops = DigitsValue(number);
    }
    ReadDvdAudioAndSubtitles(s, chapters == npos ? 0 : chapters, info);
    if ((p = s.find("SUPPLEMENTS")) != npos) {
        const size_t cell = s.find("<TD>", p + 12);
        if (cell != npos) {
            const size_t end = std::min(s.find("</TD>", cell), s.size());
            std::string features = s.substr(cell + 4, end - cell - 4);
            CIMDbFilter::StripTags(features);
            CIMDbFilter::SplitLines(features, info.m_Features);
        }
    }

    CIMDbFilter::CleanTitle(info.m_strTitle);
    CIMDbFilter::CleanTitle(info.m_strStudio);
    CIMDbFilter::CleanTitle(info.m_strDVDStudio);
    DropCountry(info.m_strStudio);
    DropCountry(info.m_strDVDStudio);
    info.m_nResult = resultComplete;
}

// The DVD of section n (from 0) of the page whose section starts are given.
int SelectDvd(const std::string &html, const std::vector<size_t> &starts, unsigned long n, CMovieFilterInfo &info)
{
    if (n >= starts.size())
        return 0;
    // A section ends at its rule; where the page left the rule out, at the
    // next edition's heading, so no edition reads another's details.
    const size_t start = std::min(starts[n] + 5, html.size());
    const size_t next = n + 1 < starts.size() ? std::max(starts[n + 1], start) : html.size();
    const std::string_view section = std::string_view(html).substr(start, next - start);
    ReadDvdSection(std::string(section.substr(0, section.find("<HR noShade"))), info);
    return 1;
}

// A new record for the next disc of the chain: the movie part carried over
// from the disc before, the disc part its own.
CMovieFilterInfo *AppendDisc(CMovieFilterInfo *&previous)
{
    auto disc = std::make_unique<CMovieFilterInfo>();
    *disc = *previous;
    disc->ResetDiscInfo();
    previous->m_pNextDisc = disc.release();
    previous = previous->m_pNextDisc;
    return previous;
}

// The head of a section page starts a new chain.
void StartChain(CMovieFilterInfo &info)
{
    info.ResetDiscInfo();
    delete info.m_pNextDisc;
    info.m_pNextDisc = nullptr;
}

// The laserdisc section's TABLE elements from the eighth on (the seven
// before are the site's frame), each with the first line of its text.
struct LaserdiscTable {
    IHTMLElement table;
    std::string text;
    bool isHeader; // the first line carries "Disc Title:"
};

std::vector<LaserdiscTable> LaserdiscTables(const IHTMLDocument2 &doc)
{
    std::vector<LaserdiscTable> tables;
    IHTMLElementCollection all(doc.GetAll());
    int count = 0;
    for (long i = 0;; ++i) {
        IHTMLElement element(all.item(i));
        if (element.IsNull())
            break;
        if (!quilltext::EqualsNoCase(element.GetTagName(), "TABLE") || ++count < 8)
            continue;
        std::string text = element.GetInnerText();
        const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
        tables.push_back({element, std::move(text), Contains(firstLine, "Disc Title:")});
    }
    return tables;
}

// The cells of a row of a table (from 0).
IHTMLElementCollection RowCells(const IHTMLElement &table, long row)
{
    IHTMLElementCollection rows(IHTMLTable(table.GetDispatch()).GetRows());
    return IHTMLElementCollection(IHTMLTableRow(rows.item(row)).GetCells());
}

// A cell of a table by row and column (from 0); false when there is none.
bool TableCell(const IHTMLElement &table, long row, long column, IHTMLElement &result)
{
    result = IHTMLElement(RowCells(table, row).item(column));
    return !result.IsNull();
}

// Whether an element carries a value: text of its own, unlike the line
// breaks and pictures between a label and its value.
bool HasText(const std::string &text) { return !quilltext::Trim(text).empty(); }

// Header: "Disc Title:" label, studio label, catalogue number, then the
// running time and the list price.
bool ReadLaserdiscHeader(const IHTMLElement &table, CMovieFilterInfo &info)
{
    IHTMLElement cell;
    if (!TableCell(table, 0, 0, cell))
        return false;
    enum { beforeTitle, studio, catalogue, details } state = beforeTitle;
    bool priceNext = false;
    IHTMLElementCollection elements(cell.GetAll());
    for (long i = 0;; ++i) {
        IHTMLElement element(elements.item(i));
        if (element.IsNull())
            break;
        const std::string className = element.GetClassName();
        if (className == "ch") {
            const std::string text = element.GetInnerText();
            if (Contains(text, "Disc Title:")) {
                state = studio;
            } else if (state == beforeTitle) {
                continue;
            } else if (Contains(text, "List Price:")) {
                priceNext = true;
            } else if (state == studio) {
                info.m_strDVDStudio = quilltext::Trim(text);
                state = catalogue;
            }
            continue;
        }
        // Only a value the reading waits for is looked at: an element's text
        // holds all of its descendants', which in nested markup adds up.
        const bool wanted = priceNext || state == catalogue || (state == details && className == "smalltxt");
        if (!wanted)
            continue;
        const std::string text = element.GetInnerText();
        if (!HasText(text))
            continue;
        if (priceNext) {
            ReadPrice(text, 0, info.m_fMSRP);
            priceNext = false;
        } else if (state == catalogue) {
            info.m_strCatalogNumber = FirstDigitRun(text);
            state = details;
        } else if (state == details && className == "smalltxt" && Contains(text, "minutes")) {
            LeadingValue(text, info.m_nRuntime);
        }
    }
    return true;
}

// "2 (CLV)": the count and the format in parentheses.
void ReadCountAndFormat(const std::string &text, int &count, std::string &format)
{
    LeadingValue(text, count);
    const size_t open = text.find('(');
    if (open != npos)
        format = TextUpTo(text, open + 1, ')');
}

bool ReadVideoInformation(const IHTMLElement &table, std::string &language, CMovieFilterInfo &info)
{
    IHTMLElement flags, values;
    if (!TableCell(table, 1, 0, flags))
        return false;
    IHTMLElementCollection flagElements(flags.GetAll());
    for (long i = 0;; ++i) {
        IHTMLElement element(flagElements.item(i));
        if (element.IsNull())
            break;
        if (element.GetClassName() == "ch" && Contains(element.GetInnerText(), "16:9"))
            info.m_bAnamorphic = true;
    }
    if (!TableCell(table, 1, 1, values))
        return false;
    enum { none, captions, sides, chapters, audioLanguage, subtitle } label = none;
    IHTMLElementCollection elements(values.GetAll());
    for (long i = 0;; ++i) {
        IHTMLElement element(elements.item(i));
        if (element.IsNull())
            break;
        if (element.GetClassName() == "ch") {
            const std::string text = element.GetInnerText();
            label = Contains(text, "Closed Captioning") ? captions
                    : Contains(text, "Sides")           ? sides
                    : Contains(text, "Chapter stops")   ? chapters
                    : Contains(text, "Language")        ? audioLanguage
                    : Contains(text, "Subtitle")        ? subtitle
                                                        : none;
            continue;
        }
        const std::string text = label != none ? element.GetInnerText() : std::string();
        if (label != none && HasText(text)) {
            const std::string value = quilltext::Trim(text);
            switch (label) {
            case captions:
                if (!Contains(value, "none"))
                    info.m_bClosedCaptioned = true;
                break;
            case sides: ReadCountAndFormat(value, info.m_nDiscCount, info.m_strDiscFormat); break;
            case chapters: ReadCountAndFormat(value, info.m_nChapterStops, info.m_strDiscFormat); break;
            case audioLanguage: language = value; break;
            case subtitle: info.m_Subtitles.push_back(value); break;
            case none: break;
            }
            label = none;
            continue;
        }
        if (element.GetTagName() == "IMG" &&
            quilltext::EqualsNoCase(IHTMLImgElement(element.GetDispatch()).GetAlt(), "THX"))
            info.m_bTHX = true;
    }
    return true;
}

// One picture per audio track, its encoding told by the picture's name.
bool ReadSoundEncoding(const IHTMLElement &table, const std::string &language, CMovieFilterInfo &info)
{
    static const std::pair<const char *, const char *> kEncodings[] = {
        {"mono.gif", "Mono"}, {"dd51.gif", "DD5.1"}, {"dolbysur.gif", "Surround"}, {"dts.jpg", "dts"}};
    const IHTMLElementCollection cells = RowCells(table, 1);
    if (cells.item(0).IsNull())
        return false;
    for (long c = 1;; ++c) {
        IHTMLElement cell(cells.item(c));
        if (cell.IsNull())
            break;
        IHTMLElementCollection elements(cell.GetAll());
        for (long i = 0;; ++i) {
            IHTMLElement element(elements.item(i));
            if (element.IsNull())
                break;
            if (element.GetTagName() != "IMG")
                continue;
            const std::string source = IHTMLImgElement(element.GetDispatch()).GetSrc();
            for (const auto &[picture, encoding] : kEncodings) {
                if (Contains(source, picture)) {
                    info.m_AudioLanguages.push_back(language);
                    info.m_AudioFormats.push_back(encoding);
                    break;
                }
            }
        }
    }
    return true;
}

// A detail table of the disc, told by the text of its first cell. False
// when the table lacks a row or cell the reading needs.
bool ReadLaserdiscDetails(const IHTMLElement &table, std::string &language, CMovieFilterInfo &info)
{
    IHTMLElement heading;
    if (!TableCell(table, 0, 0, heading))
        return false;
    const std::string kind = heading.GetInnerText();
    if (Contains(kind, "Video Information"))
        return ReadVideoInformation(table, language, info);
    if (Contains(kind, "Sound Encoding"))
        return ReadSoundEncoding(table, language, info);
    if (Contains(kind, "NOTES")) {
        IHTMLElementCollection rows(IHTMLTable(table.GetDispatch()).GetRows());
        IHTMLElement notes(rows.item(1));
        if (notes.IsNull())
            return false;
        info.m_strNotes = quilltext::Trim(notes.GetInnerText());
    }
    return true;
}

int SelectLaserdisc(const std::vector<LaserdiscTable> &tables, unsigned long number, CMovieFilterInfo &info)
{
    size_t header = 0;
    for (unsigned long count = 0;; ++header) {
        if (header == tables.size())
            return 0;
        if (tables[header].isHeader && count++ == number)
            break;
    }
    // A table without the rows and cells of the layout ends the reading;
    // what was read so far stays.
    if (!ReadLaserdiscHeader(tables[header].table, info))
        return 1;
    std::string language;
    for (size_t t = header + 1; t < tables.size() && !tables[t].isHeader; ++t)
        if (!ReadLaserdiscDetails(tables[t].table, language, info))
            break;
    return 1;
}

// "Disc Title: X (Widescreen)\r\nPioneer PILF-1234 ..." gives the disc's
// display name "X (Widescreen), Pioneer PILF-1234 ...".
std::string LaserdiscName(const std::string &text)
{
    const size_t p = text.find("Disc Title:");
    std::string name = p + 12 < text.size() ? text.substr(p + 12) : std::string();
    name = quilltext::ReplaceAll(name, "\r", "");
    return quilltext::ReplaceAll(name, "\n", ", ");
}
} // namespace

namespace quill::imdb {
void ReadDvdSectionPage(CIMDbFilter &filter, CHtmlView *, const IHTMLDocument2 &doc, CMovieFilterInfo &info)
{
    StartChain(info);

    // Every edition shows its box; the last one found is kept.
    if (info.m_strCoverArtURL.empty())
        info.m_strCoverArtURL = CoverImage(doc, false, true);

    const std::string html = BodyHtml(doc);
    const std::vector<size_t> starts = SectionStarts(html);
    IHTMLElementCollection all(doc.GetAll());
    CMovieFilterInfo *previous = &info;
    unsigned long k = 0;
    for (long i = 0;; ++i) {
        IHTMLElement element(all.item(i));
        if (element.IsNull())
            break;
        if (!quilltext::EqualsNoCase(element.GetTagName(), "H3"))
            continue;
        const std::string title = quilltext::TrimRight(element.GetInnerText());
        CMovieFilterInfo *disc = AppendDisc(previous);
        SelectDvd(html, starts, k, *disc);
        if (!title.empty())
            disc->m_strTitle = title;
        disc->m_strDiscType = "DVD";
        char region[2] = {static_cast<char>('0' + disc->m_nRegionCode), '\0'};
        filter.AddDiscMatch(info,
                            title + " (" + disc->m_strDVDStudio + ": " + disc->m_strCatalogNumber + ") R" + region,
                            std::to_string(k));
        ++k;
    }

    info.m_nResult = resultDiscList;
    info.m_strDiscType = "DVD";
    if (info.m_DiscMatchKeys.size() <= 1) {
        SelectDvd(html, starts, 0, info);
        info.m_nResult = resultComplete;
    }
}

void ReadLaserdiscSectionPage(CIMDbFilter &filter, CHtmlView *, const IHTMLDocument2 &doc, CMovieFilterInfo &info)
{
    StartChain(info);

    const std::vector<LaserdiscTable> tables = LaserdiscTables(doc);
    CMovieFilterInfo *previous = &info;
    unsigned long count = 0;
    for (const LaserdiscTable &table : tables) {
        if (!table.isHeader)
            continue;
        CMovieFilterInfo *disc = AppendDisc(previous);
        if (SelectLaserdisc(tables, count, *disc))
            disc->m_nResult = resultComplete;
        disc->m_strDiscType = "Laserdisc";
        disc->m_nRegionCode = 0;
        filter.AddDiscMatch(info, LaserdiscName(table.text), "L" + std::to_string(count));
        ++count;
    }

    info.m_nResult = resultDiscList;
    info.m_strDiscType = "Laserdisc";
    info.m_nRegionCode = 0;
    if (info.m_DiscMatchKeys.size() <= 1) {
        SelectLaserdisc(tables, 0, info);
        info.m_nResult = resultComplete;
    }
}
} // namespace quill::imdb

int CIMDbFilter::SelectDisc(CHtmlView *view, CMovieFilterInfo &info, const std::string &key)
{
    if (!key.empty() && key[0] == 'L') {
        const int found = ProcessLaserdiscPage(view, info, key.substr(1));
        if (found)
            info.m_nResult = resultComplete;
        return found;
    }
    IHTMLDocument2 doc(view ? view->GetHtmlDocument() : CHtmlDispatch());
    const std::string html = BodyHtml(doc);
    return SelectDvd(html, SectionStarts(html), KeyNumber(key), info);
}

int CIMDbFilter::ProcessLaserdiscPage(CHtmlView *view, CMovieFilterInfo &info, const std::string &number)
{
    IHTMLDocument2 doc(view ? view->GetHtmlDocument() : CHtmlDispatch());
    return SelectLaserdisc(LaserdiscTables(doc), KeyNumber(number), info);
}
