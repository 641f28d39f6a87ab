// The web browser's memory of its pages.
#include <gtest/gtest.h>

#include "pages/BrowserVisits.h"

using namespace quill;

TEST(BrowserVisits, SamePageIsProcessedOnceUnlessNavigatedAgain)
{
    CBrowserVisits visits;
    visits.BeforeNavigate("http://a/");
    EXPECT_TRUE(visits.IsNavigating());
    EXPECT_TRUE(visits.DocumentComplete("http://a/"));
    EXPECT_FALSE(visits.IsNavigating());
    // A second notification for the same page without a navigation.
    EXPECT_FALSE(visits.DocumentComplete("http://a/"));
    // Going again to the page just processed processes it again.
    visits.BeforeNavigate("http://a/");
    EXPECT_EQ(visits.GetLastURL(), "");
    EXPECT_TRUE(visits.DocumentComplete("http://a/"));
    visits.Refresh();
    EXPECT_TRUE(visits.DocumentComplete("http://a/"));
    visits.BeforeNavigate("http://b/");
    EXPECT_TRUE(visits.DocumentComplete("http://b/"));
    visits.BeforeNavigate("http://a/");
    EXPECT_TRUE(visits.DocumentComplete("http://a/"));
    EXPECT_EQ(visits.GetVisited(), (std::vector<std::string>{"http://a/", "http://b/"}));
}

TEST(BrowserVisits, SecureAddressesBySchemeInAnyCase)
{
    EXPECT_TRUE(IsSecureAddress("https://x/"));
    EXPECT_TRUE(IsSecureAddress("HTTPS://x/"));
    EXPECT_FALSE(IsSecureAddress("http://x/"));
    EXPECT_FALSE(IsSecureAddress("https"));
    EXPECT_FALSE(IsSecureAddress("file:///https:"));
}
