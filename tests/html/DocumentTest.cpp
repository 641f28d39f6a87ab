// The wrappers: walking a page, null handles, the automation error, tables,
// and changing the document while handles and collections are held.
#include "HtmlTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentTest, WalksElementsInDocumentOrderUntilNull)
{
    IHTMLDocument2 doc = Parse("<title>T</title><div id=a class=c1><p name=b>x<img></div><i name=b></i>");
    IHTMLElementCollection all(doc.GetAll());
    std::string tags;
    long i = 0;
    for (;; ++i) {
        IHTMLElement element(all.item(i));
        if (element.IsNull())
            break;
        tags += element.GetTagName() + " ";
    }
    // HTML, HEAD and BODY are implied even when not written; only elements are listed, never text.
    EXPECT_EQ(tags, "HTML HEAD TITLE BODY DIV P IMG I ");
    EXPECT_EQ(all.GetLength(), i);
    EXPECT_TRUE(all.item(-1).IsNull());

    // By id or name, case-sensitively; an index picks among equal names.
    EXPECT_EQ(IHTMLElement(all.item("a")).GetClassName(), "c1");
    // A name shared by several elements gives the first in document order; the second argument
    // picks further matches, and past the last one the answer is null.
    EXPECT_EQ(IHTMLElement(all.item("b")).GetTagName(), "P");
    EXPECT_EQ(IHTMLElement(all.item("b", 1)).GetTagName(), "I");
    EXPECT_TRUE(all.item("b", 2).IsNull());
    EXPECT_TRUE(all.item("A").IsNull());

    // An element's own collection holds its descendants only.
    IHTMLElementCollection inDiv(ById(doc, "a").GetAll());
    EXPECT_EQ(IHTMLElement(inDiv.item(0)).GetTagName(), "P");
    EXPECT_EQ(inDiv.GetLength(), 2);

    // Parents up to HTML, then null.
    IHTMLElement body(doc.GetBody());
    IHTMLElement html(body.GetParentElement());
    EXPECT_EQ(html.GetTagName(), "HTML");
    // HTML has no parent element, so the upward walk ends in null.
    EXPECT_TRUE(html.GetParentElement().IsNull());
    // Dispatch handles are compared to show both paths reach the very same body element.
    EXPECT_EQ(IHTMLElement(ById(doc, "a").GetParentElement()).GetDispatch(), body.GetDispatch());
    EXPECT_EQ(doc.GetUrl(), "http://www.example.com/dir/page.html");
    EXPECT_EQ(doc.GetTitle(), "T");
}

TEST(DocumentTest, EmptyInputStillHasBodyAndFramePagesAnswerFrameset)
{
    // Even empty input gets an implied BODY; a frame page answers its FRAMESET in place of a body.
    EXPECT_EQ(IHTMLElement(Parse("").GetBody()).GetTagName(), "BODY");
    EXPECT_EQ(IHTMLElement(Parse("<frameset><frame src=a.html></frameset>").GetBody()).GetTagName(), "FRAMESET");
    // The title's whitespace runs collapse to one space and are trimmed at both ends.
    EXPECT_EQ(Parse("<title>\n  Alien \t (1979)\n</title>").GetTitle(), "Alien (1979)");
}

TEST(DocumentTest, NullWrappersAnswerEmptyAndIgnoreSetters)
{
    // A default-constructed wrapper holds nothing; every getter gives null or empty instead of
    // throwing.
    IHTMLDocument2 doc;
    EXPECT_TRUE(doc.GetAll().IsNull());
    EXPECT_TRUE(doc.GetBody().IsNull());
    EXPECT_TRUE(doc.GetImages().IsNull());
    EXPECT_TRUE(doc.GetLinks().IsNull());
    EXPECT_EQ(doc.GetTitle(), "");
    EXPECT_EQ(doc.GetUrl(), "");

    // A chain of calls off a missing element needs no checks.
    IHTMLDocument2 page = Parse("<p>x</p>");
    IHTMLElementCollection all(page.GetAll());
    IHTMLElement missing(all.item(100));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_EQ(missing.GetTagName(), "");
    EXPECT_EQ(missing.GetId(), "");
    EXPECT_EQ(missing.GetClassName(), "");
    EXPECT_EQ(missing.GetInnerHTML(), "");
    EXPECT_EQ(missing.GetOuterHTML(), "");
    EXPECT_EQ(missing.GetInnerText(), "");
    EXPECT_TRUE(missing.GetAll().IsNull());
    // Parent of null is null again, so chains of calls never need checks in between.
    EXPECT_TRUE(IHTMLElement(missing.GetParentElement()).GetParentElement().IsNull());
    // Setters on a null element are ignored without error.
    missing.SetInnerHTML("<b>x</b>");
    missing.SetInnerText("x");
    EXPECT_TRUE(IHTMLElementCollection(missing.GetAll()).item(0).IsNull());
    EXPECT_EQ(IHTMLElementCollection().GetLength(), 0);
    EXPECT_TRUE(IHTMLElementCollection(nullptr).item("x").IsNull());

    // Null image wrapper: SetSrc is dropped and the getters stay empty.
    IHTMLImgElement image;
    image.SetSrc("a.gif");
    EXPECT_EQ(image.GetSrc(), "");
    EXPECT_EQ(image.GetHref(), "");
    EXPECT_EQ(image.GetAlt(), "");
    EXPECT_EQ(IHTMLAnchorElement().GetHref(), "");
    EXPECT_TRUE(IHTMLTable().GetRows().IsNull());
    EXPECT_TRUE(IHTMLTableRow().GetCells().IsNull());
    EXPECT_EQ(IHTMLTableRow().GetBgColor().GetText(), "");
    EXPECT_EQ(IHTMLTableCell().GetBgColor().GetText(), "");
    // The page is untouched by all the calls above; tags come back in uppercase.
    EXPECT_EQ(IHTMLElement(page.GetBody()).GetInnerHTML(), "<P>x</P>");
}

TEST(DocumentTest, MissingPropertyRaisesAutomationError)
{
    // Unlike a null wrapper, a wrapper over an element of the wrong kind throws instead of
    // answering empty.
    IHTMLDocument2 doc = Parse("<div id=d><img id=i><a id=a href=x>x</a>"
                               "<table id=t><tr id=r><td id=c>1</table></div>");
    CHtmlDispatch div = ById(doc, "d").GetDispatch();
    CHtmlDispatch img = ById(doc, "i").GetDispatch();
    CHtmlDispatch row = ById(doc, "r").GetDispatch();
    CHtmlDispatch cell = ById(doc, "c").GetDispatch();
    CHtmlDispatch all = doc.GetAll();

    EXPECT_THROW(IHTMLTable(div).GetRows(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLAnchorElement(img).GetHref(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLImgElement(ById(doc, "a").GetDispatch()).GetSrc(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLImgElement(div).SetSrc("x"), CHtmlDispatchException);
    EXPECT_THROW(IHTMLTableRow(cell).GetCells(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLTableCell(row).GetBgColor(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLElement(all).GetTagName(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLDocument2(div).GetBody(), CHtmlDispatchException);
    EXPECT_THROW(IHTMLElementCollection(div).item(0), CHtmlDispatchException);
    EXPECT_THROW(IHTMLElement(doc.GetDispatch()).GetInnerText(), CHtmlDispatchException);

    try {
        IHTMLTable(div).GetRows();
        FAIL() << "no exception";
    } catch (const CHtmlDispatchException &e) {
        // The error code and message say only "member not found"; what() adds the element's tag
        // and the property asked for.
        EXPECT_EQ(e.GetErrorCode(), CHtmlDispatchException::kMemberNotFound);
        EXPECT_EQ(e.GetErrorMessage(), "Member not found.");
        EXPECT_STREQ(e.what(), "Member not found: a DIV element has no property \"rows\"");
    }

    // The cast list's table four levels above its anchor: when the page's
    // layout differs, the walk lands on something that is not a table.
    IHTMLElement anchor(ById(doc, "a"));
    // The anchor's parent here is the DIV, so treating it as a table throws.
    IHTMLElement up(anchor.GetParentElement());
    EXPECT_THROW(IHTMLTable(up).GetRows(), CHtmlDispatchException);
}

TEST(DocumentTest, RowsIncludeImpliedBodyAndSectionsInTableOrder)
{
    // Footer written first, a body row outside any section, a nested table, an explicit body and a
    // header written last.
    IHTMLDocument2 doc = Parse("<table id=t><tfoot><tr><td>f</tfoot>"
                               "<tr><td>a<th>b<td><table><tr><td>inner</table>"
                               "<tbody><tr bgcolor=9bbf9a><td bgcolor=\" #9BBF9A\">c</tbody>"
                               "<thead><tr><td bgcolor=Red>h</thead></table>");
    IHTMLElementCollection rows(IHTMLTable(ById(doc, "t")).GetRows());
    std::string first;
    for (long i = 0;; ++i) {
        IHTMLTableRow row(rows.item(i));
        if (row.IsNull())
            break;
        first += IHTMLElement(IHTMLElementCollection(row.GetCells()).item(0)).GetInnerText() + " ";
    }
    // Rows come header first, then body rows in source order, footer last; the nested table's rows
    // are not listed.
    EXPECT_EQ(first, "h a c f ");

    IHTMLElementCollection cells(IHTMLTableRow(rows.item(1)).GetCells());
    // TD and TH both count as cells of the row.
    EXPECT_EQ(cells.GetLength(), 3);
    EXPECT_EQ(IHTMLElement(cells.item(1)).GetTagName(), "TH");

    // Colours read back as written; the browser's "#" form for bare hex
    // and names.
    IHTMLTableRow colouredRow(rows.item(2));
    // Bare hex gains "#" and keeps its case; the cell's leading space is dropped; the name Red
    // becomes #ff0000; no attribute gives an empty text variant.
    EXPECT_EQ(colouredRow.GetBgColor(), CHtmlVariant("#9bbf9a"));
    EXPECT_EQ(IHTMLTableCell(IHTMLElementCollection(colouredRow.GetCells()).item(0)).GetBgColor(),
              CHtmlVariant("#9BBF9A"));
    IHTMLTableRow headRow(rows.item(0));
    EXPECT_EQ(IHTMLTableCell(IHTMLElementCollection(headRow.GetCells()).item(0)).GetBgColor().GetText(), "#ff0000");
    EXPECT_EQ(IHTMLTableRow(rows.item(1)).GetBgColor(), CHtmlVariant(""));
}

TEST(DocumentTest, SetInnerHtmlParsesInTheElementsContext)
{
    IHTMLDocument2 doc = Parse("<table><tr id=r><td>old</table><span id=s>old</span><img id=i src=a.gif>");
    IHTMLElement span = ById(doc, "s");
    // The stray </i> is dropped and the entity stays escaped; the new element is found by its id
    // at once.
    span.SetInnerHTML("<b id=new>x</b>&amp; </i>y");
    EXPECT_EQ(span.GetInnerHTML(), "<B id=new>x</B>&amp; y");
    EXPECT_EQ(ById(doc, "new").GetTagName(), "B");

    // Cells written into a row become cells of that row.
    IHTMLElement row = ById(doc, "r");
    // Content written into a row is parsed in row context, so each td becomes a cell of that row.
    row.SetInnerHTML("<td>a<td>b");
    EXPECT_EQ(IHTMLElementCollection(IHTMLTableRow(row).GetCells()).GetLength(), 2);
    EXPECT_EQ(row.GetOuterHTML(), "<TR id=r><TD>a</TD><TD>b</TD></TR>");

    // An image has no content to replace.
    ById(doc, "i").SetInnerHTML("<b>x</b>");
    // In output, id is left unquoted while src is quoted.
    EXPECT_EQ(ById(doc, "i").GetOuterHTML(), "<IMG id=i src=\"a.gif\">");

    // A new source is written as given and read back absolute.
    IHTMLImgElement image(ById(doc, "i").GetDispatch());
    // The attribute keeps the text as written, while GetSrc resolves it against the page URL.
    image.SetSrc("/covers/12.jpg");
    EXPECT_EQ(ById(doc, "i").GetOuterHTML(), "<IMG id=i src=\"/covers/12.jpg\">");
    EXPECT_EQ(image.GetSrc(), "http://www.example.com/covers/12.jpg");
}

// A page holding an element with id x, the markup written into it, and its expected inner HTML.
struct ContextCase {
    const char *page;
    const char *html;
    const char *expected; // the element's inner HTML afterwards
};

class ContextTest : public ::testing::TestWithParam<ContextCase> {};

// Content is parsed the way it would be inside that element of the page.
TEST_P(ContextTest, SetInnerHtml)
{
    // Each case parses its own page, so the document's mode comes from that page's DOCTYPE.
    IHTMLDocument2 doc = Parse(GetParam().page);
    IHTMLElement element = ById(doc, "x");
    ASSERT_FALSE(element.IsNull());
    element.SetInnerHTML(GetParam().html);
    EXPECT_EQ(element.GetInnerHTML(), GetParam().expected);
}

// A table gains an implied TBODY, a row closed early lets the next cell open a new row, select
// keeps only option text, title escapes markup, script keeps "</script>" as text and turns CRLF
// into LF, and frameset, body, html and comments are dropped in a div.
INSTANTIATE_TEST_SUITE_P(
    Contexts, ContextTest,
    ::testing::Values(ContextCase{"<table id=x></table>", "<tr><td>a", "<TBODY><TR><TD>a</TD></TR></TBODY>"},
                      ContextCase{"<table><tbody id=x></table>", "<td>a", "<TR><TD>a</TD></TR>"},
                      ContextCase{"<table><tr id=x></table>", "x<td>a</tr><td>b", "x<TD>a</TD><TR><TD>b</TD></TR>"},
                      ContextCase{"<select id=x></select>", "<option>a<option selected>b<b>c</b>",
                                  "<OPTION>a</OPTION><OPTION selected>bc</OPTION>"},
                      ContextCase{"<title id=x></title>", "a &amp; <b>b</title>", "a &amp; &lt;b&gt;b&lt;/title&gt;"},
                      ContextCase{"<textarea id=x></textarea>", "\nline", "\nline"},
                      ContextCase{"<script id=x></script>", "if (a<b && c)\r\n</script>", "if (a<b && c)\n</script>"},
                      ContextCase{"<div id=x></div>", "<frameset><frame></frameset><p>p", "<P>p</P>"},
                      ContextCase{"<div id=x></div>", "<body bgcolor=red>a</body></html><!-- c -->b", "ab"},
                      ContextCase{"<svg id=x></svg>", "<circle r=1></circle>", "<CIRCLE r=1></CIRCLE>"},
                      // The page's mode counts: without a DOCTYPE a table may sit in a
                      // paragraph, as in the browsers of that time.
                      ContextCase{"<div id=x></div>", "<p>a<table></table>", "<P>a<TABLE></TABLE></P>"},
                      ContextCase{"<!DOCTYPE html><div id=x></div>", "<p>a<table></table>",
                                  "<P>a</P><TABLE></TABLE>"}));

TEST(DocumentTest, SetInnerHtmlOnTheHtmlElement)
{
    // The page starts with only a paragraph, so head and body below are rebuilt from the new
    // markup.
    IHTMLDocument2 doc = Parse("<p>old");
    IHTMLElement html(IHTMLElementCollection(doc.GetAll()).item(0));
    html.SetInnerHTML("<title>New</title><p>new");
    EXPECT_EQ(html.GetOuterHTML(), "<HTML><HEAD><TITLE>New</TITLE></HEAD><BODY><P>new</P></BODY></HTML>");
    // The document title follows the new TITLE element at once.
    EXPECT_EQ(doc.GetTitle(), "New");
}

TEST(DocumentTest, SetInnerTextWritesTextAndLineBreaks)
{
    IHTMLDocument2 doc = Parse("<div id=d><b>old</b></div><textarea id=t></textarea>");
    IHTMLElement div = ById(doc, "d");
    // Text is escaped, and each CRLF, LF or CR becomes one BR; reading back turns every BR into
    // CRLF.
    div.SetInnerText("a<b> & c\r\nd\ne\rf");
    EXPECT_EQ(div.GetInnerHTML(), "a&lt;b&gt; &amp; c<BR>d<BR>e<BR>f");
    EXPECT_EQ(div.GetInnerText(), "a<b> & c\r\nd\r\ne\r\nf");
    // Empty text clears all children.
    div.SetInnerText("");
    EXPECT_EQ(div.GetInnerHTML(), "");

    IHTMLElement area = ById(doc, "t");
    // Inside a textarea the line break stays as text instead of becoming a BR.
    area.SetInnerText("one\ntwo");
    EXPECT_EQ(area.GetInnerHTML(), "one\ntwo");
}

// Collections list the elements there were when they were asked for, so a
// loop that writes into the page (even markup holding the same id) ends.
TEST(DocumentTest, CollectionsAreTakenWhenAskedFor)
{
    // Two spans share the id v, so item("v", i) steps through both.
    IHTMLDocument2 doc = Parse("<span id=v>1</span><span id=v>2</span>");
    IHTMLElementCollection all(doc.GetAll());
    long filled = 0;
    for (long i = 0;; ++i) {
        IHTMLElement element(all.item("v", i));
        if (element.IsNull())
            break;
        // Each write adds another span with id v, yet the held collection still lists only the
        // first two, so the loop stops at 2.
        element.SetInnerHTML("<span id=v>nested</span> ");
        ++filled;
    }
    EXPECT_EQ(filled, 2);
    // A fresh collection sees the two new nested spans.
    EXPECT_EQ(IHTMLElementCollection(doc.GetAll()).GetLength(), all.GetLength() + 2);
}

TEST(DocumentTest, RemovedContentStaysReadableWhileHeld)
{
    IHTMLDocument2 doc = Parse("<div id=box><b id=old>old <i>text</i></b></div>");
    // Handles and a collection taken before the replacement below.
    IHTMLElement old = ById(doc, "old");
    IHTMLElement box = ById(doc, "box");
    IHTMLElementCollection before(doc.GetAll());

    box.SetInnerHTML("<p>1</p><p>2</p><p>3</p>");
    // The replaced element is gone from fresh collections.
    EXPECT_TRUE(IHTMLElementCollection(doc.GetAll()).item("old").IsNull());

    // A handle to removed content still reads it; it has no parent now.
    EXPECT_EQ(old.GetOuterHTML(), "<B id=old>old <I>text</I></B>");
    // The removed element has no parent now, but its own subtree keeps its links.
    EXPECT_TRUE(old.GetParentElement().IsNull());
    IHTMLElement italic(IHTMLElementCollection(old.GetAll()).item(0));
    EXPECT_EQ(IHTMLElement(italic.GetParentElement()).GetDispatch(), old.GetDispatch());

    // Enough replacements to free the unheld content many times over; the
    // held elements, what hangs below them and what an earlier collection
    // lists survive every sweep.
    for (int i = 0; i < 3000; ++i)
        box.SetInnerHTML("<p>" + std::to_string(i) + "</p><p><b>x</b></p>");
    EXPECT_EQ(italic.GetInnerText(), "text");
    EXPECT_EQ(old.GetInnerText(), "old text");
    // The collection taken before still lists the removed element by name.
    EXPECT_EQ(IHTMLElement(before.item("old")).GetOuterHTML(), "<B id=old>old <I>text</I></B>");
    EXPECT_EQ(box.GetInnerHTML(), "<P>2999</P><P><B>x</B></P>");

    // Changing removed content is allowed and does not touch the page.
    old.SetInnerHTML("new");
    EXPECT_EQ(old.GetInnerHTML(), "new");
    // Body text joins paragraphs with a blank line in CRLF form, and shows that writing into the
    // removed element left the page unchanged.
    EXPECT_EQ(IHTMLElement(doc.GetBody()).GetInnerText(), "2999\r\n\r\nx");
}

TEST(DocumentTest, HandlesKeepTheDocumentAlive)
{
    // Declared outside the block so they outlive the document wrapper.
    IHTMLElement body;
    CHtmlDispatch links;
    {
        // The document wrapper is destroyed at the end of the block; the held handles must keep
        // the page readable.
        IHTMLDocument2 doc = Parse("<a href=x>x</a>");
        body = IHTMLElement(doc.GetBody());
        links = doc.GetLinks();
    }
    EXPECT_EQ(body.GetInnerHTML(), "<A href=\"x\">x</A>");
    // The link held past the document still resolves against the page URL.
    EXPECT_EQ(IHTMLAnchorElement(IHTMLElementCollection(links).item(0)).GetHref(), "http://www.example.com/dir/x");
}

} // namespace
