// Addresses are answered absolute, resolved against the document's address
// and its BASE element.
#include "HtmlTestUtil.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the page or base address, the reference as the page wrote it, and the
// absolute address ResolveHtmlUrl must give for them.
struct UrlCase {
    const char *base;
    const char *ref;
    const char *expected;
};

class UrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTest, Resolves) { EXPECT_EQ(ResolveHtmlUrl(GetParam().base, GetParam().ref), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlTest,
    ::testing::Values(UrlCase{"http://a.com/b/c/d.html?q#f", "g.html", "http://a.com/b/c/g.html"},
                      UrlCase{"http://a.com/b/c/d.html", "../g", "http://a.com/b/g"},
                      UrlCase{"http://a.com/b/c/d.html", "../../../../g", "http://a.com/g"},
                      UrlCase{"http://a.com/b/c/d.html", "./x/./y/../z", "http://a.com/b/c/x/z"},
                      UrlCase{"http://a.com/b/c/d.html", "/Title?0078748", "http://a.com/Title?0078748"},
                      UrlCase{"http://a.com/b/c/d.html", "?x=1", "http://a.com/b/c/d.html?x=1"},
                      UrlCase{"http://a.com/b/c/d.html?q", "#top", "http://a.com/b/c/d.html?q#top"},
                      UrlCase{"http://a.com/b/c/d.html", "", "http://a.com/b/c/d.html"},
                      UrlCase{"http://a.com/b/c/d.html", "//img.com/x.jpg", "http://img.com/x.jpg"},
                      UrlCase{"https://a.com/", "HTTP://WWW.Imdb.COM/Title?Alien", "http://www.imdb.com/Title?Alien"},
                      UrlCase{"http://a.com", "x", "http://a.com/x"},
                      // The sloppiness pages of the time had: blanks, line breaks inside,
                      // back slashes, a scheme without slashes.
                      UrlCase{"http://a.com/d/", "  pic\n.gif \r\n", "http://a.com/d/pic.gif"},
                      UrlCase{"http://a.com/d/", "..\\img\\x.gif", "http://a.com/img/x.gif"},
                      UrlCase{"http://a.com/d/e", "http:f", "http://a.com/d/f"},
                      // Addresses of other kinds stay as they are.
                      UrlCase{"http://a.com/d/", "mailto:me@x.com", "mailto:me@x.com"},
                      UrlCase{"http://a.com/d/", "javascript:go('../x')", "javascript:go('../x')"},
                      UrlCase{"file:///home/u/theme/dvd.html", "../covers/1.jpg", "file:///home/u/covers/1.jpg"},
                      // Nothing absolute to go by: the reference comes back trimmed.
                      UrlCase{"", " a/b.html", "a/b.html"}, UrlCase{"relative/page.html", "x.gif", "x.gif"}));

// The links collection holds only anchors and areas that have an href, in document order. A
// name-only anchor, an image and an anchor inside MATH are left out, which is why the length is 3.
TEST(UrlTest, LinksAndImagesAnswerAbsoluteAddressesInDocumentOrder)
{
    // The second argument is the document's own address, and every relative reference below is
    // resolved against it.
    IHTMLDocument2 doc = Parse("<a href=\"/Title?Alien\">t</a><a name=anchor>no address</a>"
                               "<img src=\"../covers/a.jpg\" alt=\"Cover\"><map><area href=m.html></map>"
                               "<a href=''>self</a><img id=none><math><a href=m>not HTML</a></math>",
                               "http://us.imdb.com/M/title-exact?Alien");
    IHTMLElementCollection links(doc.GetLinks());
    EXPECT_EQ(links.GetLength(), 3);
    EXPECT_EQ(IHTMLAnchorElement(links.item(0)).GetHref(), "http://us.imdb.com/Title?Alien");
    EXPECT_EQ(IHTMLAnchorElement(links.item(1)).GetHref(), "http://us.imdb.com/M/m.html");
    // An empty href resolves to the document's own address, query included.
    EXPECT_EQ(IHTMLAnchorElement(links.item(2)).GetHref(), "http://us.imdb.com/M/title-exact?Alien");
    EXPECT_EQ(IHTMLElement(links.item(0)).GetInnerText(), "t");

    IHTMLElementCollection images(doc.GetImages());
    IHTMLImgElement cover(images.item(0));
    // An image answers the same absolute address for its href as for its src.
    EXPECT_EQ(cover.GetHref(), "http://us.imdb.com/covers/a.jpg");
    EXPECT_EQ(cover.GetSrc(), "http://us.imdb.com/covers/a.jpg");
    EXPECT_EQ(cover.GetAlt(), "Cover");
    // An image without a src answers an empty string, not the document address.
    EXPECT_EQ(IHTMLImgElement(images.item(1)).GetSrc(), "");
}

// A relative BASE is itself resolved against the document address: "../shop/" from
// "/dir/page.html" gives "/shop/". Hrefs read from a collection fetched before the head changed
// must follow later changes to the BASE.
TEST(UrlTest, BaseElementGovernsAndFollowsChanges)
{
    IHTMLDocument2 doc = Parse("<head><base href=\"../shop/\"></head><div id=d><a href=x.html>x</a></div>",
                               "http://a.com/dir/page.html");
    IHTMLElementCollection links(doc.GetLinks());
    EXPECT_EQ(IHTMLAnchorElement(links.item(0)).GetHref(), "http://a.com/shop/x.html");
    // The BASE element changes how references resolve but leaves the document's own address as
    // loaded.
    EXPECT_EQ(doc.GetUrl(), "http://a.com/dir/page.html");

    // Index 1 of the all-collection is taken as the HEAD here, after the root element at 0.
    IHTMLElement head(IHTMLElementCollection(doc.GetAll()).item(1));
    head.SetInnerHTML("<base href=\"http://b.com/\">");
    EXPECT_EQ(IHTMLAnchorElement(links.item(0)).GetHref(), "http://b.com/x.html");
    head.SetInnerHTML("");
    EXPECT_EQ(IHTMLAnchorElement(links.item(0)).GetHref(), "http://a.com/dir/x.html");
}

} // namespace
