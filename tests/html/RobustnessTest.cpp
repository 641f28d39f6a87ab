// Any input is a page: nothing crashes, nothing recurses with the depth of
// the page, and memory stays proportionate to what the page holds.
#include "HtmlTestUtil.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <random>

namespace {

bool IsValidUtf8(const std::string &s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size())
            return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

std::string Repeat(const std::string &piece, std::size_t times)
{
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

TEST(RobustnessTest, BinaryGarbageGivesAPageOfValidText)
{
    std::mt19937 random(20240501);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(4096, '\0');
        for (char &b : bytes)
            b = static_cast<char>(random() & 0xFF);
        if (round % 2) // with markup characters mixed in
            for (std::size_t i = 0; i < bytes.size(); i += 7)
                bytes[i] = "<>/&=\"'!-;#"[random() % 11];
        IHTMLDocument2 doc = Parse(bytes);
        IHTMLElement body(doc.GetBody());
        const std::string html = body.GetOuterHTML();
        EXPECT_TRUE(IsValidUtf8(html)) << round;
        EXPECT_TRUE(IsValidUtf8(body.GetInnerText())) << round;
        EXPECT_TRUE(IsValidUtf8(doc.GetTitle())) << round;
        body.SetInnerHTML(bytes);
        EXPECT_TRUE(IsValidUtf8(body.GetInnerHTML())) << round;
    }
}

TEST(RobustnessTest, WindowsCodePageTextIsReadAsSuch)
{
    EXPECT_EQ(BodyText("caf\xE9 \x93quoted\x94 \x80"), "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC");
    EXPECT_EQ(BodyText("\xEF\xBB\xBF"
                       "caf\xC3\xA9"),
              "caf\xC3\xA9");
}

TEST(RobustnessTest, BrokenEntitiesAndStrayEndTags)
{
    EXPECT_EQ(BodyHtml("&amp &#xZZ; &#99999999; &#0; & &; &#x110000;"),
              "&amp; &amp;#xZZ; \xEF\xBF\xBD \xEF\xBF\xBD &amp; &amp;; \xEF\xBF\xBD");
    // The parser decodes this one into a byte that is not UTF-8.
    EXPECT_EQ(BodyHtml("<p title=&#X88888888>&#X88888888</p>"), "<P title=\"\xEF\xBF\xBD\">\xEF\xBF\xBD</P>");
    IHTMLDocument2 doc = Parse("<div id=d>x</div>");
    IHTMLElement div = ById(doc, "d");
    div.SetInnerHTML("</div></table></td></tr></body></html>text</span></b>");
    EXPECT_EQ(div.GetInnerHTML(), "text");
    div.SetInnerHTML("<table><tr><td>open");
    EXPECT_EQ(div.GetInnerHTML(), "<TABLE><TBODY><TR><TD>open</TD></TR></TBODY></TABLE>");
}

// An element of SVG named like an HTML one must not be taken for that HTML
// element when content is parsed into it (the parser would fail an
// assertion).
TEST(RobustnessTest, ForeignElementsNamedLikeHtmlOnes)
{
    IHTMLDocument2 doc = Parse("<svg><html><title>t</title></html></svg><math></math>");
    IHTMLElementCollection all(doc.GetAll());
    int written = 0;
    for (long i = 4; i < all.GetLength(); ++i) {
        IHTMLElement element(all.item(i));
        element.SetInnerHTML("<html><title><head></head><body></body></title></html><frameset><tr>");
        EXPECT_TRUE(IsValidUtf8(element.GetOuterHTML()));
        ++written;
    }
    EXPECT_EQ(written, 3); // the HTML and TITLE inside SVG, and MATH
}

TEST(RobustnessTest, FiveMegabytesOnOneLine)
{
    const std::string page = "<table>" + Repeat("<tr><td bgcolor=#ffffff>a &amp; b</td></tr>", 120000) + "</table>";
    ASSERT_GT(page.size(), 5u * 1000 * 1000);
    IHTMLDocument2 doc = Parse(page);
    IHTMLElement body(doc.GetBody());
    const std::string html = body.GetInnerHTML();
    EXPECT_EQ(html.size(), page.size() + std::string("<TBODY></TBODY>").size());
    IHTMLElementCollection rows(IHTMLTable(IHTMLElementCollection(doc.GetAll()).item(3)).GetRows());
    EXPECT_EQ(rows.GetLength(), 120000);
    EXPECT_EQ(body.GetInnerText().size(), 120000u * 7 - 2);
}

TEST(RobustnessTest, HundredThousandNestedElements)
{
    const int depth = 100000;
    for (const std::string open : {"<span>", "<table><tr><td>"}) {
        IHTMLDocument2 doc = Parse(Repeat(open, depth) + "deep");
        IHTMLElement body(doc.GetBody());
        const std::string html = body.GetOuterHTML();
        EXPECT_NE(html.find("deep"), std::string::npos);
        EXPECT_EQ(body.GetInnerText(), "deep");
        IHTMLElementCollection all(body.GetAll());
        IHTMLElement deepest(all.item(all.GetLength() - 1));
        EXPECT_EQ(deepest.GetInnerText(), "deep");
        deepest.SetInnerHTML("<b>x</b>");
        // Walk up from the bottom to the top.
        long levels = 0;
        for (IHTMLElement e = deepest; !e.IsNull(); e = IHTMLElement(e.GetParentElement()))
            ++levels;
        EXPECT_GE(levels, depth);
        // Cutting the whole nest out and letting it go frees it without
        // deep recursion.
        body.SetInnerHTML(Repeat(open, depth));
        body.SetInnerText("flat");
        EXPECT_EQ(body.GetInnerHTML(), "flat");
    }
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

TEST(RobustnessTest, RewritingContentAgainAndAgainKeepsMemoryFlat)
{
    IHTMLDocument2 doc = Parse("<div id=d></div>");
    IHTMLElement div = ById(doc, "d");
    const std::string content = Repeat("<p class=x>some <b>text</b> &amp; <a href=y>more</a></p>", 20);
    for (int i = 0; i < 500; ++i)
        div.SetInnerHTML(content);
    const std::size_t settled = HeapInUse();
    for (int i = 0; i < 20000; ++i)
        div.SetInnerHTML(content);
    // 20000 rounds of 160 nodes would be hundreds of megabytes if kept.
    EXPECT_LT(HeapInUse(), settled + 8u * 1024 * 1024);
    EXPECT_EQ(div.GetInnerHTML(), BodyHtml(content));
}

} // namespace
