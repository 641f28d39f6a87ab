// The markers the site filters and the page templates look for, on pages
// written the way pages of that time were: lower-case tags, unquoted and
// quoted values, end tags left out.
#include "HtmlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The text after `marker` up to the next `end`, as the filters cut values
// out of inner HTML; "<missing>" when the marker is not there.
std::string After(const std::string &html, const std::string &marker, const std::string &end = "<",
                  std::size_t from = 0)
{
    // Example: After("<B>x</B>", "<B>") finds the marker at 0, starts at 3, stops at the "<" at 4,
    // and returns "x".
    const std::size_t at = html.find(marker, from);
    if (at == std::string::npos)
        return "<missing>";
    const std::size_t start = at + marker.size();
    // If end is absent, find returns npos and substr clamps the length, so the rest of the string
    // is returned.
    return html.substr(start, html.find(end, start) - start);
}

TEST(MarkerTest, MovieDatabasePages)
{
    // Movie page: title, plot and running time.
    const std::string movie =
        BodyHtml("<h1><strong>Alien</strong> <small>(<a href=/Sections/Years/1979>1979</a>)</small></h1>\n"
                 "<b class=ch>Plot Outline:</b> In space no one can hear you scream. <a href=plot>(more)</a><br>\n"
                 "<b class=ch>Runtime:</b> USA:117 / UK:116<br>");
    // The serialiser writes tag names in upper case, so every marker is spelled in upper case.
    EXPECT_EQ(After(movie, "<H1><STRONG>"), "Alien");
    // Searching from "Plot Outline", the first ">" closes the "</B>". The value keeps its leading
    // and trailing spaces up to the "<A".
    EXPECT_EQ(After(movie, ">", "<", movie.find("Plot Outline")), " In space no one can hear you scream. ");
    // Starting at "Runtime" skips any earlier "USA:". The value stops at the "<BR>", so it spans
    // both countries.
    EXPECT_EQ(After(movie, "USA:", "<", movie.find("Runtime")), "117 / UK:116");

    // DVD section page: one disc per H3, ending at the next ruler.
    const std::string dvd =
        BodyHtml("<h3>Alien: Special Edition</h3>\n"
                 "<table><tr><td><a href=\"/Sections/DVDs/Labels/20th+Century+Fox/\">20th Century Fox</a> "
                 "[us] <font size=-1>Catalog #2000529</font><br>\n"
                 "<b>Runtime:</b>117 minutes<br><b>Released:</b> 1/6/1999<br>\n"
                 "<b>List Price:</b> $29.98<br><b>Closed Captioning:</b> CC<br>"
                 "<b>Chapter stops:</b> 36<br>\n"
                 "<a href=\"/Sections/DVDs/Subtitles/English/\">English</a><br>Dolby Digital 5.1\n"
                 "<br>Dolby Surround<br>\n<b>Subtitles:</b> <a href=\"/Sections/DVDs/Subtitles/French/\">French</a>"
                 "</table>\n"
                 "<table><tr><td><b>SUPPLEMENTS</b><tr><td>Commentary<br>\nTrailer<br>\n</td></table>\n"
                 "<hr noshade size=1>\n<h3>Alien: Widescreen</h3>");
    // The page must start with the first disc's H3 and hold a second H3 later. This is what the
    // one-disc-per-H3 split relies on.
    EXPECT_EQ(dvd.find("<H3>"), 0u);
    EXPECT_NE(dvd.find("<H3>", 1), std::string::npos);
    // The valueless noshade attribute is written as "noShade".
    const std::size_t ruler = dvd.find("<HR noShade");
    ASSERT_NE(ruler, std::string::npos);
    EXPECT_LT(dvd.find("SUPPLEMENTS"), ruler);
    // The label is the path segment between "Labels/" and the next "/". It keeps its "+" signs.
    EXPECT_EQ(After(dvd, "/Sections/DVDs/Labels/", "/"), "20th+Century+Fox");
    const std::size_t minutes = dvd.find("minutes");
    // The five characters before "minutes" show that the running time follows the closing "</B>"
    // directly.
    EXPECT_EQ(dvd.substr(minutes - 5, 5), ">117 ");
    EXPECT_EQ(After(dvd, "Released:</B> "), "1/6/1999");
    // "$" is searched from "List Price:" so that only the price is taken.
    EXPECT_EQ(After(dvd, "$", "<", dvd.find("List Price:")), "29.98");
    EXPECT_NE(dvd.find("CC", dvd.find("Closed Captioning:")), std::string::npos);
    // The value is the text after the first BR following the English link. It runs to the next
    // tag, so its newline is kept.
    EXPECT_EQ(After(dvd, "<BR>", "<", dvd.find("/Sections/DVDs/Subtitles/English/")), "Dolby Digital 5.1\n");
    // The French link must still lie inside the table that opens before "Subtitles:", even though
    // the row and cell end tags were left out.
    EXPECT_LT(dvd.find("/Sections/DVDs/Subtitles/French/"), dvd.find("</TABLE>", dvd.find("Subtitles:")));
    // Adding 12 skips "SUPPLEMENTS" (11 characters) and the "<" of its "</B>". The next "<TD>" is
    // therefore the second row's cell.
    const std::size_t cell = dvd.find("<TD>", dvd.find("SUPPLEMENTS") + 12);
    // The cell's inner HTML keeps the source newlines and the upper-cased BR tags.
    EXPECT_EQ(After(dvd, "<TD>", "</TD>", cell), "Commentary<BR>\nTrailer<BR>\n");

    // Laserdisc page: the header table's first line of text holds the label.
    IHTMLDocument2 ld = Parse("<table id=t><tr><td><span class=ch>Disc Title:</span> Alien<br>\n"
                              "<span class=ch>Pioneer</span> <span class=smalltxt>PSE91-18</span></td></tr></table>");
    IHTMLElement table = ById(ld, "t");
    const std::string text = table.GetInnerText();
    // In inner text the BR becomes CRLF, and the newline after it in the source adds nothing. The
    // first line is therefore the title line.
    EXPECT_EQ(text.substr(0, text.find_first_of("\r\n")), "Disc Title: Alien");
    // Adding 12 skips "Disc Title:" (11 characters) and the space after it.
    EXPECT_EQ(text.substr(text.find("Disc Title:") + 12), "Alien\r\nPioneer PSE91-18");
    IHTMLElementCollection inCell(table.GetAll());
    // The implied TBODY is item 0, then TR and TD. The first span is therefore item 3, the BR item
    // 4, the Pioneer span item 5 and the catalog span item 6.
    EXPECT_EQ(IHTMLElement(inCell.item(3)).GetClassName(), "ch");
    EXPECT_EQ(IHTMLElement(inCell.item(6)).GetClassName(), "smalltxt");
}

TEST(MarkerTest, DiscShopPageCellsSplitIntoLines)
{
    // The cells and rows have no end tags. Each <tr> closes the previous row, and the newline
    // before it is dropped from the cell's text.
    IHTMLDocument2 doc = Parse("<table id=t><tr><td>Widescreen 2.35:1<br>Full Frame 1.33:1\n"
                               "<tr><td><b>ENGLISH:</b> Dolby Digital 5.1 [CC]<br>\nFRENCH: Dolby Surround</table>");
    IHTMLElementCollection rows(IHTMLTable(ById(doc, "t")).GetRows());
    auto cellText = [&](long row) {
        return IHTMLElement(IHTMLElementCollection(IHTMLTableRow(rows.item(row)).GetCells()).item(0)).GetInnerText();
    };
    EXPECT_EQ(cellText(0), "Widescreen 2.35:1\r\nFull Frame 1.33:1");
    // The B tag leaves no mark in the text. A BR followed by a newline yields a single CRLF.
    EXPECT_EQ(cellText(1), "ENGLISH: Dolby Digital 5.1 [CC]\r\nFRENCH: Dolby Surround");
}

TEST(MarkerTest, DiscDatabasePageColoursAndLabelLines)
{
    IHTMLDocument2 doc =
        Parse("<table id=list><tr bgcolor=\"#9BBF9A\"><td>Title<td>Studio</table>"
              "<table id=detail><tr><td bgcolor=#9bbf9a><b>Alien</b>: Special Edition<td>Fox / $29.98 / 1/6/1999"
              "</table>"
              "<table id=specs><tr><td><b>Disc Specifications</b><br><b>Region Code:</b> 1<br>"
              "<b>Subtitles:</b>  English, French and Spanish<br>\n"
              "<b>Catalog Number:</b>\t2000529</table>");
    IHTMLTableRow listRow(IHTMLElementCollection(IHTMLTable(ById(doc, "list")).GetRows()).item(0));
    // The colour reads back as written in the source, quoted or not.
    EXPECT_EQ(listRow.GetBgColor().GetText(), "#9BBF9A");
    IHTMLTableRow titleRow(IHTMLElementCollection(IHTMLTable(ById(doc, "detail")).GetRows()).item(0));
    // A row without bgcolor gives empty text, so the colour must be read from the cell.
    EXPECT_EQ(titleRow.GetBgColor().GetText(), "");
    IHTMLElementCollection titleCells(titleRow.GetCells());
    // The lower-case spelling is kept; colour values are not normalised.
    EXPECT_EQ(IHTMLTableCell(titleCells.item(0)).GetBgColor().GetText(), "#9bbf9a");
    EXPECT_EQ(IHTMLElement(titleCells.item(0)).GetInnerText(), "Alien: Special Edition");
    EXPECT_EQ(IHTMLElement(titleCells.item(1)).GetInnerText(), "Fox / $29.98 / 1/6/1999");
    // The double space and the tab both collapse to one space in inner text.
    EXPECT_EQ(IHTMLElement(ById(doc, "specs")).GetInnerText(),
              "Disc Specifications\r\nRegion Code: 1\r\nSubtitles: English, French and Spanish\r\n"
              "Catalog Number: 2000529");
}

TEST(MarkerTest, DvdListValuesFollowFontSize)
{
    const std::string list =
        BodyHtml("<table><tr><td><font size=2><b>DVD Title</b></font><td><font size=\"2\">Alien: Special Edition</font>"
                 "<tr><td><font size=2>Starring</font><td><font size=2>Sigourney Weaver</font>, "
                 "<font size=2>Tom Skerritt</font></table>");
    // The quoted size="2" is serialised as size=2, so the single marker "2>" matches both quoted
    // and unquoted sources.
    EXPECT_EQ(After(list, "2>", "<", list.find("DVD Title")), "Alien: Special Edition");
    // Starring: from the "2>" after the label to the next "</TD>", each
    // "2>" opens a name.
    const std::size_t starring = list.find("2>", list.find("Starring"));
    EXPECT_EQ(list.substr(starring, list.find("</TD>", starring) - starring),
              "2>Sigourney Weaver</FONT>, <FONT size=2>Tom Skerritt</FONT>");
}

TEST(MarkerTest, LaserviewsTitleAndLabelCells)
{
    IHTMLDocument2 doc =
        Parse("<html><head><title>Alien (LD)</title></head><body><table></table>"
              "<table id=t><tr><td>Catalog ID:<td>ID2380FO<tr><td>Features:<td>LBX/P&amp;S/AC3/CC</table>");
    // The title comes from the head and is not part of the body text.
    EXPECT_EQ(doc.GetTitle(), "Alien (LD)");
    IHTMLElementCollection rows(IHTMLTable(ById(doc, "t")).GetRows());
    // Row 1 is the second row.
    IHTMLElementCollection cells(IHTMLTableRow(rows.item(1)).GetCells());
    EXPECT_EQ(IHTMLElement(cells.item(0)).GetInnerText(), "Features:");
    // Inner text decodes &amp; back to "&".
    EXPECT_EQ(IHTMLElement(cells.item(1)).GetInnerText(), "LBX/P&S/AC3/CC");
}

// Page templates fill a repeated span by copying its outer HTML (with
// placeholders) into its own inner HTML, once per row.
TEST(MarkerTest, TemplateSpanCopiedIntoItselfRowAfterRow)
{
    IHTMLDocument2 doc = Parse("<p>Cast: <span id=actortemplate><a id=actor href=\"quill:actor\">name</a>"
                               "<span id=separator>, </span></span></p>");
    IHTMLElement span = ById(doc, "actortemplate");
    // Replacing the link's text with a placeholder keeps its href intact.
    ById(doc, "actor").SetInnerText("$$IE1$$");
    ById(doc, "separator").SetInnerText("$$IES$$");
    // The pattern is taken once, before any row is written. Every row copies this snapshot.
    const std::string pattern = span.GetOuterHTML();
    ASSERT_EQ(pattern, "<SPAN id=actortemplate><A id=actor href=\"quill:actor\">$$IE1$$</A>"
                       "<SPAN id=separator>$$IES$$</SPAN></SPAN>");

    // Each name gets its own copy of the pattern. --left reaches 0 only on the last name, so the
    // separator is blanked there. With three names, left goes 2, 1, 0, giving ", ", ", " and "".
    auto row = [&](std::initializer_list<const char *> names) {
        std::string chunk;
        std::size_t left = names.size();
        for (const char *name : names) {
            std::string copy = pattern;
            // 7 is the length of both "$$IE1$$" and "$$IES$$".
            copy.replace(copy.find("$$IE1$$"), 7, name);
            copy.replace(copy.find("$$IES$$"), 7, --left ? ", " : "");
            chunk += copy;
        }
        // SetInnerHTML replaces the span's children, so the previous row's copies are discarded
        // rather than nested.
        span.SetInnerHTML(chunk);
        return IHTMLElement(doc.GetBody()).GetInnerText();
    };
    EXPECT_EQ(row({"Sigourney Weaver", "Tom Skerritt", "John Hurt"}),
              "Cast: Sigourney Weaver, Tom Skerritt, John Hurt");
    // The next row replaces the copies instead of nesting inside them.
    EXPECT_EQ(row({"Ian Holm"}), "Cast: Ian Holm");
    EXPECT_EQ(span.GetInnerHTML(), "<SPAN id=actortemplate><A id=actor href=\"quill:actor\">Ian Holm</A>"
                                   "<SPAN id=separator></SPAN></SPAN>");
}

// Values carry links as markers that survive serialisation untouched and
// become markup once resolved in the page text.
TEST(MarkerTest, TemplateLinkMarkersResolveIntoLinks)
{
    IHTMLDocument2 doc = Parse("<body><b id=studio>x</b> <span id=title></span></body>");
    // The markers contain no "<", ">" or quote characters, so they pass through as plain text. The
    // literal "&" is escaped on output.
    ById(doc, "studio").SetInnerHTML("$$D$$A HREF=$$Q$$quill://studio/Fox%20%26%20Co$$Q$$$$E$$Fox & Co$$D$$/A$$E$$ ");
    ById(doc, "title").SetInnerHTML("1 < 2 ");
    IHTMLElement body(doc.GetBody());
    std::string page = body.GetInnerHTML();
    EXPECT_EQ(page, "<B id=studio>$$D$$A HREF=$$Q$$quill://studio/Fox%20%26%20Co$$Q$$$$E$$Fox &amp; Co"
                    "$$D$$/A$$E$$ </B> <SPAN id=title>1 &lt; 2 </SPAN>");
    // Each marker is five characters long. The entities &amp; and &lt; stay escaped, so only the
    // marker-built tags become markup.
    for (auto [marker, ch] : {std::pair{"$$D$$", "<"}, {"$$E$$", ">"}, {"$$Q$$", "\""}})
        for (std::size_t at; (at = page.find(marker)) != std::string::npos;)
            page.replace(at, 5, ch);
    body.SetInnerHTML(page);
    // The rebuilt anchor is the first link in the document. Its href keeps the percent escapes.
    EXPECT_EQ(IHTMLAnchorElement(IHTMLElementCollection(doc.GetLinks()).item(0)).GetHref(),
              "quill://studio/Fox%20%26%20Co");
    // Inner text decodes the entities. The spaces around the closing tags collapse to one, and the
    // trailing space is dropped.
    EXPECT_EQ(body.GetInnerText(), "Fox & Co 1 < 2");
}

} // namespace
