// The template devices on small documents: value elements, repeated spans,
// markers and the text that must stay text.
#include <gtest/gtest.h>

#include "html/HtmlDocument.h"
#include "pages/PageTemplate.h"

using namespace quill;

namespace {

// Wraps the fragment in an html and body shell and parses it against a file address, so each test
// works on its own fresh document.
IHTMLDocument2 Page(const std::string &body)
{
    return IHTMLDocument2(ParseHtmlDocument("<html><body>" + body + "</body></html>", "file:///t/x.html"));
}

// Gives the body's markup as the parser writes it back: uppercase tag names and unquoted
// attributes, which is the form the expected strings below use.
std::string Body(const IHTMLDocument2 &doc) { return IHTMLElement(doc.GetBody()).GetInnerHTML(); }

TEST(PageValues, FillsEveryElementWithTheKeyAndOnlyExactIds)
{
    // Two elements share the id "title" and a third differs only in case. The value lands in both
    // exact matches, and the "Title" element keeps its text. In the expected markup the value is
    // followed by a blank.
    auto doc = Page("<span id=title>x</span><b id=Title>keep</b><i id=title>y</i>");
    ApplyValues(IHTMLElementCollection(doc.GetAll()), {{"title", "Alien"}});
    EXPECT_EQ(Body(doc), "<SPAN id=title>Alien </SPAN><B id=Title>keep</B><I id=title>Alien </I>");
}

TEST(PageValues, StoredMarkupAndMarkersStayText)
{
    auto doc = Page("<p id=title></p>");
    // The PageText value holds tags, text shaped like markers, and a dollar sign. Once markers are
    // resolved, none of the tags appear as markup, but the marker-like text and "$5" come through
    // literally. So the value is never read as markers or as markup.
    ApplyValues(IHTMLElementCollection(doc.GetAll()),
                {{"title", PageText("<script>alert(1)</script><b>x</b> $$D$$i$$E$$ & $5")}});
    const std::string html = ResolveMarkers(Body(doc));
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<i>"), std::string::npos) << html;
    EXPECT_NE(html.find("$$D$$i$$E$$"), std::string::npos) << html;
    EXPECT_NE(html.find("$5"), std::string::npos) << html;
}

TEST(PageValues, LinksBecomeMarkupOnlyWhenResolved)
{
    // Before ResolveMarkers, a link holds no '<'. Resolving builds the address from
    // kInternalPrefix, the kind path and the name percent-encoded as UTF-8. Blanks become %20 and
    // '&' becomes %26, while the apostrophe is left as is. The visible text escapes '&' as &amp;.
    const std::string link = MakeLink("actor/name", "Zoë O'Neil & Co");
    EXPECT_EQ(link.find('<'), std::string::npos);
    EXPECT_EQ(ResolveMarkers(link), std::string("<A HREF=\"") + kInternalPrefix +
                                        "actor/name/Zo%c3%ab%20O'Neil%20%26%20Co\">Zoë O'Neil &amp; Co</A>");
    // An empty name yields an empty string, so no empty anchor is made.
    EXPECT_EQ(MakeLink("actor/name", ""), "");
}

TEST(PageRepeater, SeparatorBetweenItemsAndEndOnce)
{
    // The template span holds the item, the separator and the end element. Their ids are the ones
    // the repeater looks for.
    auto doc = Page("<span id=categorytemplate><b id=category></b><i id=separator>, </i><u id=end>.</u></span>");
    CHtmlRepeater span(IHTMLElementCollection(doc.GetAll()), "categorytemplate", "category");
    ASSERT_TRUE(span.IsValid());
    for (const char *name : {"A", "B", "C"})
        span.AddItem(name);
    // Finish closes the chunk of three items, and ApplyNextChunk writes it into the page. "A, B,
    // C." shows the separator appears only between items and the end appears once.
    span.Finish();
    span.ApplyNextChunk();
    IHTMLElement body(doc.GetBody());
    EXPECT_EQ(body.GetInnerText(), "A, B, C.");
}

TEST(PageRepeater, RowsApplyInTurnAndAnEmptyRowEmptiesTheSpan)
{
    auto doc = Page("<div id=actortemplate><b id=actor></b> as <i id=character></i>; </div>");
    CHtmlRepeater span(IHTMLElementCollection(doc.GetAll()), "actortemplate", "actor", "character");
    span.AddItem("Ann", "Queen");
    span.Finish();
    // The second Finish, with no items added, makes an empty chunk. Chunks apply in the order they
    // were finished: the first call fills the span and the second empties it.
    span.Finish(); // a movie without a cast
    span.ApplyNextChunk();
    EXPECT_NE(Body(doc).find("<B id=actor>Ann</B> as <I id=character>Queen</I>"), std::string::npos) << Body(doc);
    span.ApplyNextChunk();
    EXPECT_EQ(IHTMLElement(doc.GetBody()).GetInnerText(), "");
}

TEST(PageRepeater, MissingSpanOrItemIsInvalidAndHarmless)
{
    auto doc = Page("<span id=featuretemplate>no item</span>");
    // The first repeater has its span but no "feature" element; the second has neither id. Both
    // report invalid, and the calls below on the invalid one leave the body untouched.
    CHtmlRepeater noItem(IHTMLElementCollection(doc.GetAll()), "featuretemplate", "feature");
    CHtmlRepeater noSpan(IHTMLElementCollection(doc.GetAll()), "actortemplate", "actor");
    EXPECT_FALSE(noItem.IsValid());
    EXPECT_FALSE(noSpan.IsValid());
    noItem.AddItem("x");
    noItem.Finish();
    noItem.ApplyNextChunk();
    EXPECT_EQ(Body(doc), "<SPAN id=featuretemplate>no item</SPAN>");
}

TEST(PageTitles, StripNumberSuffix)
{
    // Only a parenthesised run of digits at the end of the title, possibly empty, is removed when
    // text comes before it. The blank before it stays. A bare "(2)" and a non-digit "(x)" are kept
    // unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"Alien (2)", "Alien "}, {"Alien(12)", "Alien"},     {"(2)", "(2)"}, {"Alien ()", "Alien "},
        {"Alien", "Alien"},      {"Alien (x)", "Alien (x)"}, {"", ""},       {"M*A*S*H (1970)", "M*A*S*H "},
    };
    for (const auto &[title, shown] : cases)
        EXPECT_EQ(StripNumberSuffix(title), shown) << title;
}

} // namespace
