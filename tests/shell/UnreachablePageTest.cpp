// The browser's own page for a site it could not reach.
#include <gtest/gtest.h>

#include "shell/UnreachablePage.h"

using namespace quill;

TEST(UnreachablePage, SaysWhatFailedAndOffersTheWizard)
{
    // The page must name the host taken from the address, repeat the full address and the error
    // text, link to the enter-by-hand address and mention the wizard. It must do all this without
    // any script element.
    const std::string html = UnreachablePageHtml("https://www.imdb.com/find?q=Alien", "ERR_NAME_NOT_RESOLVED");
    EXPECT_NE(html.find("could not reach www.imdb.com"), std::string::npos) << html;
    EXPECT_NE(html.find("https://www.imdb.com/find?q=Alien"), std::string::npos);
    EXPECT_NE(html.find("ERR_NAME_NOT_RESOLVED"), std::string::npos);
    EXPECT_NE(html.find(std::string("href=\"") + EnterByHandAddress() + "\""), std::string::npos);
    EXPECT_NE(html.find("New Movie Wizard"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(UnreachablePage, AddressAndReasonStayText)
{
    // Markup in the address or in the reason must come out as escaped text, so neither can inject
    // elements into the page.
    const std::string html = UnreachablePageHtml("http://x/<script>alert(1)</script>", "<b>bad</b>");
    EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>bad"), std::string::npos) << html;
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos) << html;
}

TEST(UnreachablePage, OnlyRealFailuresOfOutsidePagesGetIt)
{
    // In these cases a failure code on an outside address gets the page. The cancel code does not,
    // and neither do the program's own dvdquill-page addresses or data: pages, whatever their
    // code.
    EXPECT_TRUE(ShowsUnreachablePage(-105, "https://www.imdb.com/"));
    EXPECT_FALSE(ShowsUnreachablePage(-3, "https://www.imdb.com/")); // cancelled
    EXPECT_FALSE(ShowsUnreachablePage(-105, "http://dvdquill-page/disc/id/1"));
    EXPECT_FALSE(ShowsUnreachablePage(-2, "data:text/html;charset=UTF-8,x"));
    EXPECT_TRUE(IsEnterByHandAddress(EnterByHandAddress()));
    EXPECT_FALSE(IsEnterByHandAddress("http://dvdquill-page/disc/id/1"));
}
