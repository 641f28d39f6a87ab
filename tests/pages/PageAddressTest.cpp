// Decoding internal addresses, and what the collection makes of them.
#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "pages/PageAddress.h"
#include "pages/PageTemplate.h"

using namespace quill;

namespace {

// Every internal address in these tests is built through this prefixing, so no test relies on the
// prefix's own text.
std::string Internal(const std::string &rest) { return kInternalPrefix + rest; }

TEST(PageAddress, DecodesNamesAfterSplitting)
{
    // The path is split on "/" first and each part is percent-decoded afterwards: "%c3%ab" is the
    // UTF-8 for "ë" and "%20" a space, giving "Zoë Kravitz".
    const auto actor = DecodePageAddress(Internal("actor/name/Zo%c3%ab%20Kravitz"));
    EXPECT_EQ(actor.kind, PageKind::listItem);
    EXPECT_EQ(actor.listKind, kindActor);
    EXPECT_EQ(actor.name, "Zoë Kravitz");
    // A "/" inside a title is part of the title.
    const auto disc = DecodePageAddress(Internal("disc/title/Face%2FOff"));
    EXPECT_TRUE(disc.byTitle);
    EXPECT_EQ(disc.title, "Face/Off");
    // "releasestudio" resolves to the studio list kind with the releaseStudio flag set, which
    // tells it apart from a plain studio address.
    const auto studio = DecodePageAddress(Internal("releasestudio/name/Criterion"));
    EXPECT_EQ(studio.listKind, kindStudio);
    EXPECT_TRUE(studio.releaseStudio);
    // Without the internal prefix the address is external, even though its path has the shape of
    // an actor page.
    EXPECT_EQ(DecodePageAddress("http://example.com/actor/name/x").kind, PageKind::external);
    EXPECT_EQ(DecodePageAddress(Internal("nothing/here")).kind, PageKind::unknownInternal);
    // Both numeric parts are kept: "disc/id/12/7" gives dvdid 12 and movieid 7.
    const auto id = DecodePageAddress(Internal("disc/id/12/7"));
    EXPECT_EQ(id.dvdid, 12);
    EXPECT_EQ(id.movieid, 7);
}

class PageTargets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        std::string title = "Alien";
        // One movie linked to one disc, so a disc address and a title address both lead to the
        // same pair of ids.
        movie = db.AddMovie(title, std::string("1979"), 117, 5, -1, -1, -1, 1);
        disc = db.AddDiscFromTexts({});
        ASSERT_TRUE(db.LinkMovieDisc(movie, disc));
        // The actor must exist for its named page to be shown; the studio's id is kept to check
        // that the release-studio page resolves to it.
        ASSERT_NE(db.LookupListItem(kindActor, "Zoë Kravitz", true), -1);
        studio = db.LookupListItem(kindStudio, "Criterion Collection", true);
    }
    PageTarget Resolve(const std::string &rest, bool preview = false)
    {
        return ResolvePageRequest(db, DecodePageAddress(Internal(rest)), preview);
    }
    CTempDir dir;
    CQuillDatabase db;
    long movie = -1, disc = -1, studio = -1;
};

TEST_F(PageTargets, DiscIdAloneOrWithAnyMovieShowsTheDiscsFirstMovie)
{
    // A disc id alone, or followed by a movie id (999) that is not on that disc, both resolve to
    // the disc's first movie.
    for (const std::string rest : {"disc/id/" + std::to_string(disc), "disc/id/" + std::to_string(disc) + "/999"}) {
        const auto target = Resolve(rest);
        EXPECT_TRUE(target.shown) << rest;
        EXPECT_EQ(target.dvdid, disc);
        EXPECT_EQ(target.movieid, movie);
        EXPECT_EQ(target.templateFile, "dvd.html");
    }
    EXPECT_EQ(Resolve("disc/title/Alien", true).templateFile, "dvdpreview.html");
    EXPECT_EQ(Resolve("disc/title/Alien").movieid, movie);
}

TEST_F(PageTargets, NamedPagesAndUnknownNames)
{
    const auto actor = Resolve("actor/name/Zo%c3%ab%20Kravitz");
    EXPECT_TRUE(actor.shown);
    EXPECT_EQ(actor.templateFile, "actor.html");
    const auto release = Resolve("releasestudio/name/Criterion%20Collection");
    EXPECT_TRUE(release.shown);
    EXPECT_EQ(release.itemid, studio);
    EXPECT_EQ(release.templateFile, "studio.html");
    // Unknown names, unknown titles and an empty id all leave the target unshown rather than
    // failing.
    EXPECT_FALSE(Resolve("actor/name/Nobody").shown);
    EXPECT_FALSE(Resolve("disc/title/No%20Such%20Movie").shown);
    EXPECT_FALSE(Resolve("director/id/").shown);
    EXPECT_EQ(Resolve("about/").templateFile, "about.html");
}

} // namespace
