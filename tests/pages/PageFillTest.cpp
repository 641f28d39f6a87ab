// Pages filled from a small collection and a small theme.
#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "pages/PageBuilder.h"
#include "query/DVDMovieQuery.h"

using namespace quill;

namespace {

// Elements are found by id: each "template" element is repeated once per item, and the separator
// inside it is emptied after the last item. The owned, wishlist and ordered sections are kept or
// dropped by the disc's state. The same text serves as both dvd.html and report.html.
const char kDiscTemplate[] = R"(<html><head><title>t</title><style>b{}</style></head><body class=page>
<h1 id=title></h1><span id=studio></span>
<div id=actortemplate><span id=actor></span>/<span id=character></span><span id=separator>; </span></div>
<span id=categorytemplate><span id=category></span><span id=separator>, </span></span>
<div id=owned>OWNED <span id=purchaseprice></span><span id=loaned>LENT TO <span id=loanedto></span></span></div>
<div id=wishlist>WISHED <span id=wishlistpriority></span></div>
<div id=ordered>ORDERED</div>
<p id=synopsis></p>
</body></html>)";

class FilledPages : public ::testing::Test {
protected:
    // The current person is needed as the lender named in later loans, and the theme directory
    // points at the temporary folder where these templates are written.
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        const long person = db.AddListItem(kindPerson, "Ann");
        db.SetCurrentPersonId(person);
        WriteFileBytes(dir.File("dvd.html"), kDiscTemplate);
        WriteFileBytes(dir.File("report.html"), kDiscTemplate);
        WriteFileBytes(dir.File("actor.html"),
                       "<html><body><h1 id=actor></h1><ul id=actorfilmtemplate><li id=film></li></ul></body></html>");
        options.themeDirectory = dir.Path();
    }
    // A movie with its disc; the cast and categories as given.
    long AddDisc(std::string title, const std::vector<std::string> &cast, const std::vector<std::string> &categories,
                 long *movieOut = nullptr)
    {
        const long movie = db.AddMovie(title, std::string("1999"), 100, 3, -1, -1, -1, 1);
        const long disc = db.AddDiscFromTexts({});
        EXPECT_TRUE(db.LinkMovieDisc(movie, disc));
        // Billing counts up from 1, so the cast's order in the given list is its billing order.
        unsigned char billing = 1;
        for (const auto &actor : cast)
            EXPECT_TRUE(db.SetCastByName(movie, actor, "Role " + actor, billing++));
        for (const auto &category : categories)
            EXPECT_TRUE(db.AddLinkByName(linkCategory, movie, category));
        if (movieOut)
            *movieOut = movie;
        return disc;
    }
    // Every page is built from a full internal address with the shared options, so a test can
    // change an option between two calls.
    BuiltPage Show(const std::string &rest) { return BuildPage(db, kInternalPrefix + rest, options); }

    CTempDir dir;
    CQuillDatabase db;
    PageOptions options;
};

TEST_F(FilledPages, DiscPageWithLinksStatusAndText)
{
    long movie = -1;
    const long disc = AddDisc("<b>Bold</b> <script>x()</script>", {"Zoë", "Bob"}, {"A", "B", "C"}, &movie);
    ASSERT_TRUE(db.SetMovieSynopsis(movie, "<img src=x onerror=y()> $$D$$script$$E$$"));
    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, 1250, -1, std::nullopt));
    const BuiltPage page = Show("disc/id/" + std::to_string(disc));
    ASSERT_TRUE(page.filled) << page.error;
    // The title keeps the raw text, while the page itself must contain none of its tags.
    EXPECT_EQ(page.title, "<b>Bold</b> <script>x()</script>");
    const std::string &html = page.html;
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    // The synopsis markup is removed, but the literal "$$D$$script$$E$$" text passes through
    // unchanged.
    EXPECT_EQ(html.find("<IMG"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("$$D$$script$$E$$"), std::string::npos) << html;
    // The actor link percent-encodes "Zoë" as its UTF-8 bytes in lowercase hex, and the written
    // page uses uppercase tag names.
    EXPECT_NE(html.find(std::string("<A HREF=\"") + kInternalPrefix + "actor/name/Zo%c3%ab\">Zoë</A>"),
              std::string::npos)
        << html;
    // The separator stays after "A" and is emptied after "C", the last category.
    EXPECT_NE(html.find("category/name/A\">A</A></SPAN><SPAN id=separator>, </SPAN>"), std::string::npos) << html;
    EXPECT_NE(html.find("category/name/C\">C</A></SPAN><SPAN id=separator></SPAN>"), std::string::npos) << html;
    // The stored price 1250 is shown as "12.50", followed by a space.
    EXPECT_NE(html.find("OWNED <SPAN id=purchaseprice>12.50 </SPAN>"), std::string::npos) << html;
    EXPECT_EQ(html.find("WISHED"), std::string::npos);
    EXPECT_EQ(html.find("ORDERED"), std::string::npos);
    // Not loaned: the theme's wording around the borrower goes too.
    EXPECT_EQ(html.find("LENT TO"), std::string::npos) << html;

    // Bob must exist as a person before the loan by names can refer to him; the current person
    // "Ann" is named as the lender.
    db.AddListItem(kindPerson, "Bob");
    ASSERT_TRUE(db.SetLoanByNames(disc, "Bob", "Ann"));
    const std::string loaned = Show("disc/id/" + std::to_string(disc)).html;
    // The borrower links to their page of loans.
    EXPECT_NE(loaned.find(std::string("LENT TO <SPAN id=loanedto><A HREF=\"") + kInternalPrefix +
                          "person/name/Bob\">Bob</A> </SPAN>"),
              std::string::npos)
        << loaned;
}

TEST_F(FilledPages, ReportStacksDiscsInQueryOrderWithEachOwnStatus)
{
    // "Beta (2)" is listed before "Alpha" but must appear after it, and its " (2)" part must not
    // appear at all.
    const long wished = AddDisc("Beta (2)", {"P", "Q", "R"}, {});
    const long owned = AddDisc("Alpha", {"S"}, {});
    AddDisc("Gamma", {}, {});
    ASSERT_TRUE(db.MarkOwned(owned, std::nullopt, -1, 100, -1, std::nullopt));
    ASSERT_TRUE(db.MarkWished(wished, 0));
    CDVDMovieQuery query(&db);
    options.reportQuery = &query;
    // With this limit Beta shows only two of its three actors, and report rows carry no actor
    // links.
    options.actorLimit = 0x100 | 2;
    std::vector<std::pair<long, long>> progress;
    // Each progress call is recorded as a (done, total) pair so the last steps can be checked.
    options.progress = [&](long done, long total) { progress.emplace_back(done, total); };
    const BuiltPage page = Show("report/");
    ASSERT_TRUE(page.filled);
    EXPECT_EQ(page.title, "Discs At a Glance");
    const std::string &html = page.html;
    const size_t alpha = html.find("Alpha"), beta = html.find("Beta "), gamma = html.find("Gamma");
    ASSERT_NE(gamma, std::string::npos) << html;
    EXPECT_LT(alpha, beta);
    EXPECT_LT(beta, gamma);
    EXPECT_EQ(html.find("Beta (2)"), std::string::npos);
    // Each disc shows its own status: the owned section of the first disc,
    // the wishlist section of the second, neither for the third.
    EXPECT_LT(html.find("OWNED"), beta);
    EXPECT_GT(html.find("WISHED"), beta);
    EXPECT_LT(html.find("WISHED"), gamma);
    EXPECT_EQ(html.find("OWNED", beta), std::string::npos);
    // The actor limit: two of Beta's three actors, plain names in a report.
    EXPECT_NE(html.find(">Q<"), std::string::npos);
    EXPECT_EQ(html.find(">R<"), std::string::npos);
    EXPECT_EQ(html.find("actor/name"), std::string::npos);
    // Three filled bodies, each followed by a line break.
    size_t breaks = 0;
    // Every match moves the search on by one, so each "<BR>\n" is counted once.
    for (size_t at = 0; (at = html.find("<BR>\n", at)) != std::string::npos; ++at)
        ++breaks;
    EXPECT_EQ(breaks, 3u);
    // rfind with start position 0 only matches at the very beginning, so the report must open with
    // a single head, followed by the template's body class.
    EXPECT_EQ(html.rfind("<HTML><HEAD>", 0), 0u) << html.substr(0, 80);
    EXPECT_NE(html.find("<BODY class=page>"), std::string::npos);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress[progress.size() - 2], std::make_pair(6L, 6L));
}

TEST_F(FilledPages, DiscAddressShowsOneDiscEvenWithAReportQuery)
{
    // The report query is set, but a disc address still builds just that one disc's page.
    const long disc = AddDisc("Alpha", {}, {});
    AddDisc("Beta", {}, {});
    CDVDMovieQuery query(&db);
    options.reportQuery = &query;
    const BuiltPage page = Show("disc/id/" + std::to_string(disc));
    ASSERT_TRUE(page.filled);
    EXPECT_EQ(page.title, "Alpha");
    EXPECT_EQ(page.html.find("Beta"), std::string::npos);
}

TEST_F(FilledPages, ActorPageLinksEachFilmByItsFullTitle)
{
    AddDisc("Alien (2)", {"Sigourney"}, {});
    const BuiltPage page = Show("actor/name/Sigourney");
    ASSERT_TRUE(page.filled);
    // The link carries the full title "Alien (2)" encoded as "Alien%20(2)", while the visible text
    // is "Alien ".
    EXPECT_NE(page.html.find(std::string("<A href=\"") + kInternalPrefix + "disc/title/Alien%20(2)\">Alien </A>"),
              std::string::npos)
        << page.html;
    EXPECT_FALSE(Show("actor/name/Nobody").filled);
}

TEST_F(FilledPages, AboutPageShowsTheOwnerAsWritten)
{
    WriteFileBytes(dir.File("about.html"), "<html><body><b id=owner></b> <i id=disccount></i></body></html>");
    // The owner's "$" is kept as written, while "<" and ">" are escaped.
    const long person = db.AddListItem(kindPerson, "Ca$h <Money>");
    db.SetCurrentPersonId(person);
    AddDisc("Alpha", {}, {});
    const BuiltPage page = Show("about/");
    ASSERT_TRUE(page.filled) << page.error;
    EXPECT_NE(page.html.find("<B id=owner>Ca$h &lt;Money&gt; </B> <I id=disccount>1 </I>"), std::string::npos)
        << page.html;
}

// Labels that only mean something beside their value: each row of a report
// keeps or drops them by its own values.
TEST_F(FilledPages, SectionsWithoutTheirValueAreDroppedPerRow)
{
    WriteFileBytes(dir.File("report.html"), R"(<html><body>
<h1 id=title></h1>
<p><span id=ifruntime>RUNS <span id=runtime></span>min</span><span id=ifstudio>|STUDIO</span></p>
<div id=ifdirector>DIRECTED BY <span id=directortemplate><span id=director></span></span></div>
<div id=ifcrew>CREW</div><div id=ifactor>WITH</div>
<p id=ifreleasedate>RELEASED <span id=releasedate></span></p><p id=ifmsrp>LIST PRICE</p>
<div id=owned>OWNED<span id=ifpurchaseprice> FOR <span id=purchaseprice></span></span></div>
<span id=ifanamorphic>WIDE</span><span id=ifregioncode>REGION</span>
</body></html>)");
    // A bare disc: no runtime, studio, people, date or prices.
    std::string bare = "Bare";
    // No year, a runtime of 0 and a purchase price of 0, so each optional section should drop out
    // of this row.
    const long movieBare = db.AddMovie(bare, std::nullopt, 0, 0, -1, -1, -1, 1);
    const long discBare = db.AddDiscFromTexts({});
    ASSERT_TRUE(db.LinkMovieDisc(movieBare, discBare));
    ASSERT_TRUE(db.MarkOwned(discBare, std::nullopt, -1, 0, -1, std::nullopt));
    // A full one.
    std::string full = "Full";
    const long movieFull = db.AddMovieByNames(full, std::string("1999"), 101, 3, "Studio", "", "", 1);
    CQuillDatabase::DiscTexts texts;
    texts.releaseDate = COleDateTime(2001, 2, 3, 0, 0, 0);
    texts.msrp = 1999;
    texts.regionCode = 2;
    const long discFull = db.AddDiscFromTexts(texts);
    ASSERT_TRUE(db.LinkMovieDisc(movieFull, discFull));
    ASSERT_TRUE(db.AddLinkByName(linkDirector, movieFull, "Dee"));
    ASSERT_TRUE(db.MarkOwned(discFull, std::nullopt, -1, 1250, -1, std::nullopt));

    CDVDMovieQuery query(&db);
    options.reportQuery = &query;
    const std::string html = Show("report/").html;
    // The row split falls at Full's title: everything before it belongs to Bare, everything after
    // to Full.
    const size_t split = html.find(">Full");
    ASSERT_NE(split, std::string::npos) << html;
    const std::string bareRow = html.substr(0, split), fullRow = html.substr(split);
    for (const char *label :
         {"RUNS", "min", "STUDIO", "DIRECTED BY", "CREW", "WITH", "RELEASED", "LIST PRICE", "FOR", "REGION"})
        EXPECT_EQ(bareRow.find(label), std::string::npos) << label << "\n" << bareRow;
    // Dropped to nothing, not to a blank, so a style sheet sees it empty.
    EXPECT_NE(bareRow.find("<SPAN id=ifruntime></SPAN>"), std::string::npos) << bareRow;
    EXPECT_NE(bareRow.find("OWNED"), std::string::npos);
    for (const char *label : {"RUNS <SPAN id=runtime>101 </SPAN>min", "|STUDIO", "DIRECTED BY", ">Dee<", "CREW",
                              "RELEASED", "LIST PRICE", "FOR <SPAN id=purchaseprice>12.50 </SPAN>", "REGION"})
        EXPECT_NE(fullRow.find(label), std::string::npos) << label << "\n" << fullRow;
    // Full has no actors, so its "WITH" section is dropped even though the rest of the row is
    // filled.
    EXPECT_EQ(fullRow.find("WITH"), std::string::npos);
    // The sections the program always knew keep their own rule.
    EXPECT_NE(bareRow.find("<SPAN id=ifanamorphic> </SPAN>"), std::string::npos) << bareRow;
}

TEST_F(FilledPages, ADarkDesktopLaysTheThemesDarkStylesOverItsOwn)
{
    const long disc = AddDisc("Alpha", {}, {});
    const std::string address = "disc/id/" + std::to_string(disc);
    // The dark palette alone adds nothing; the link appears only once dark.css exists in the theme
    // directory.
    options.darkPalette = true;
    // A theme without dark styles is shown as it is.
    EXPECT_EQ(Show(address).html.find("dark.css"), std::string::npos);
    WriteFileBytes(dir.File("dark.css"), "body{background:#000}");
    const std::string html = Show(address).html;
    // The link is placed just before the closing head tag, after the template's own style element.
    const size_t dark = html.find("<LINK rel=stylesheet href=\"dark.css\"></HEAD>");
    ASSERT_NE(dark, std::string::npos) << html;
    EXPECT_LT(html.find("<STYLE>"), dark); // after the page's own styles
    options.darkPalette = false;
    EXPECT_EQ(Show(address).html.find("dark.css"), std::string::npos);
}

TEST_F(FilledPages, MissingTemplateIsAnError)
{
    // SetUp writes no about.html, so the build fails and the error names the missing file.
    const BuiltPage page = Show("about/");
    EXPECT_FALSE(page.filled);
    EXPECT_NE(page.error.find("about.html"), std::string::npos);
}

} // namespace

namespace {

TEST_F(FilledPages, LoansShowOnTheDiscPageAndOnTheBorrowersPage)
{
    WriteFileBytes(dir.File("dvd.html"), R"(<html><body><h1 id=title></h1>
<div id=owned>LENT TO <span id=loanedto></span> DUE <span id=loandue></span> <b id=daysoverdue></b></div>
<div id=loantemplate><p><span id=loanborrower></span>: <span id=loandates></span></p></div>
<p id=ifneverlent>NEVER LENT</p></body></html>)");
    WriteFileBytes(dir.File("person.html"), R"(<html><body><h1 id=person></h1>
<div id=loantemplate><p><span id=loandisc></span>: <span id=loandates></span></p></div>
<p id=ifneverlent>NEVER BORROWED</p></body></html>)");
    // Today is fixed at 4/1/2025, so the open loan due 3/30/2025 is exactly 2 days overdue.
    options.today = COleDateTime(2025, 4, 1);
    const long bob = db.AddListItem(kindPerson, "Bob & Co");
    const long cy = db.AddListItem(kindPerson, "Cy");
    const long disc = AddDisc("Alien", {}, {});
    ASSERT_TRUE(db.MarkOwned(disc, std::nullopt, -1, -1, -1, std::nullopt));
    std::string html = Show("disc/id/" + std::to_string(disc)).html;
    EXPECT_NE(html.find("NEVER LENT"), std::string::npos) << html;

    // The first loan runs from 1/10 with 2/9 as its due date and is returned early on 2/1; the
    // second starts on 3/1, is due 3/30 and is still out.
    ASSERT_TRUE(db.LoanDisc(disc, bob, COleDateTime(2025, 1, 10), COleDateTime(2025, 2, 9)));
    ASSERT_TRUE(db.ReturnDisc(disc, COleDateTime(2025, 2, 1)));
    ASSERT_TRUE(db.LoanDisc(disc, bob, COleDateTime(2025, 3, 1), COleDateTime(2025, 3, 30)));
    LoanRecord loan;
    ASSERT_TRUE(db.GetLoan(disc, loan));
    // A note with markup is stored so the page can be checked to show it escaped.
    loan.note = "<i>careful</i>";
    ASSERT_TRUE(db.EditLoan(disc, loan));
    html = Show("disc/id/" + std::to_string(disc)).html;
    EXPECT_EQ(html.find("NEVER LENT"), std::string::npos) << html;
    EXPECT_EQ(html.find("<i>"), std::string::npos) << html;
    // "Bob & Co" becomes "Bob%20%26%20Co" in the address and "Bob &amp; Co" in the visible text.
    const std::string bobLink =
        std::string("<A HREF=\"") + kInternalPrefix + "person/name/Bob%20%26%20Co\">Bob &amp; Co</A>";
    EXPECT_NE(html.find("LENT TO <SPAN id=loanedto>" + bobLink), std::string::npos) << html;
    EXPECT_NE(html.find("DUE <SPAN id=loandue>3/30/2025 </SPAN> <B id=daysoverdue>2 days overdue </B>"),
              std::string::npos)
        << html;
    // Oldest first, the one out now last.
    const size_t first = html.find("lent 1/10/2025, due 2/9/2025, returned 2/1/2025");
    const size_t second = html.find("lent 3/1/2025, due 3/30/2025, 2 days overdue - &lt;i&gt;careful&lt;/i&gt;");
    ASSERT_NE(first, std::string::npos) << html;
    ASSERT_NE(second, std::string::npos) << html;
    EXPECT_LT(first, second);

    // The borrower's page lists the same loans, each linked to its disc.
    html = Show("person/name/Bob%20%26%20Co").html;
    EXPECT_NE(html.find("Bob &amp; Co"), std::string::npos) << html;
    EXPECT_NE(html.find(std::string(kInternalPrefix) + "disc/title/Alien\">Alien</A>"), std::string::npos) << html;
    EXPECT_NE(html.find("returned 2/1/2025"), std::string::npos) << html;
    EXPECT_EQ(html.find("NEVER BORROWED"), std::string::npos) << html;
    // Cy never borrowed anything, and his page is reached by id instead of by name.
    html = Show("person/id/" + std::to_string(cy)).html;
    EXPECT_NE(html.find("NEVER BORROWED"), std::string::npos) << html;
}

} // namespace
