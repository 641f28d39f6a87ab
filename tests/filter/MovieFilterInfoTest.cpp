/*
 * Tests how a movie record is reset, copied, moved and chained. Fill sets a value in every group
 * of fields, and DescribeFields turns a record into name/value text pairs so that whole records
 * can be compared. The tests show two kinds of copy: copy construction and copy assignment keep
 * the target's own result, links and chain, while move construction and move assignment take all
 * of it. Each record owns the chain behind m_pNextDisc, and Reset or the destructor frees it;
 * Counted counts live nodes so this can be checked.
 */
#include <gtest/gtest.h>

#include "filter/MovieFilterInfo.h"

namespace {
CFieldList WithoutDates(CFieldList fields)
{
    // rfind with position 0 can only match at the start, so this keeps names such as m_strTitle
    // and drops m_dtReleaseDate and m_dtPurchaseDate.
    std::erase_if(fields, [](const auto &f) { return f.first.rfind("m_dt", 0) == 0; });
    return fields;
}

// A record with something in every group, as a filter leaves it.
void Fill(CMovieFilterInfo &info)
{
    info.m_nResult = resultComplete;
    info.m_FuzzyMatchTitles = {"Alien (1979)"};
    info.m_FuzzyMatchURLs = {"http://a/1"};
    info.m_DiscMatchNames = {"Alien (Fox: 123) R1"};
    info.m_DiscMatchKeys = {"0"};
    info.m_strTitle = "Alien";
    info.m_bAnamorphic = true;
    info.m_strAspectRatio = "2.35:1";
    info.m_AudioLanguages = {"English", "French"};
    info.m_AudioFormats = {"DD5.1"};
    info.m_Actors = {"Sigourney Weaver"};
    info.m_Roles = {"Ripley"};
    info.m_Directors = {"Ridley Scott"};
    info.m_bColor = false;
    info.m_nChapterStops = 36;
    info.m_nRuntime = 117;
    info.m_strCoverArtURL = "http://a/cover.jpg";
    info.m_strDVDLink = "http://a/DVD?x";
    info.m_strLaserdiscLink = "http://a/Laserdisc?x";
    info.m_fMSRP = 24.98f;
    // 255 is the value that RegionCodeHoldsTwoHundredFiftyFive checks, so Fill also shows that
    // Reset and ResetDiscInfo bring it back to 1.
    info.m_nRegionCode = 255;
    info.m_dtReleaseDate.SetDate(1999, 10, 5);
    info.m_dtPurchaseDate.SetDate(2000, 1, 2);
    info.m_strYear = "1979";
    info.m_bOwned = true;
    info.m_bWishlist = true;
}

// Searches the described fields in order and returns the first match. A name that is not described
// gives "<absent>", so a field that was renamed fails the comparison instead of matching an empty
// value.
std::string Field(const CMovieFilterInfo &info, const std::string &name)
{
    for (const auto &[key, value] : DescribeFields(info))
        if (key == name)
            return value;
    return "<absent>";
}

// Destructors can be marked override only when the base destructor is virtual, so deleting a
// Counted through a CMovieFilterInfo pointer in the chain still runs ~Counted and lowers the
// count.
struct Counted : CMovieFilterInfo {
    // The count is shared by every instance. ChainIsOwnedByItsHead asserts that it starts at zero,
    // so a node leaked by another test in the same run shows up there.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
} // namespace

TEST(MovieFilterInfo, FreshAndResetAgreeExceptTheDates)
{
    CMovieFilterInfo fresh;
    CMovieFilterInfo used;
    Fill(used);
    // Reset runs after Fill so that each group Fill set must return to the same state as a new
    // record. Only the dates differ: a new record holds a valid zero date and Reset makes them
    // null.
    used.Reset();
    EXPECT_EQ(WithoutDates(DescribeFields(fresh)), WithoutDates(DescribeFields(used)));
    EXPECT_EQ(fresh.m_dtReleaseDate.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(fresh.m_dtReleaseDate.GetValue(), 0.0);
    EXPECT_EQ(fresh.m_dtPurchaseDate.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(used.m_dtReleaseDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(used.m_dtPurchaseDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(fresh.m_nRuntime, -1);
    EXPECT_EQ(fresh.m_nChapterStops, -1);
    EXPECT_EQ(fresh.m_nDiscCount, 1);
    EXPECT_EQ(fresh.m_nRegionCode, 1);
    EXPECT_TRUE(fresh.m_bColor);
    EXPECT_EQ(fresh.m_pNextDisc, nullptr);
}

// ResetDiscInfo clears the disc part (matches, audio, ownership, dates, runtime, chapters,
// region). It keeps the title, credits, cover, both links, fuzzy matches and result.
TEST(MovieFilterInfo, ResetDiscInfoKeepsTheMoviePartAndLinks)
{
    CMovieFilterInfo info;
    Fill(info);
    info.ResetDiscInfo();
    EXPECT_EQ(info.m_strTitle, "Alien");
    EXPECT_EQ(info.m_Directors, CStringList{"Ridley Scott"});
    EXPECT_EQ(info.m_Actors.size(), 1u);
    EXPECT_FALSE(info.m_bColor);
    EXPECT_EQ(info.m_strCoverArtURL, "http://a/cover.jpg");
    EXPECT_EQ(info.m_strDVDLink, "http://a/DVD?x");
    EXPECT_EQ(info.m_strLaserdiscLink, "http://a/Laserdisc?x");
    EXPECT_EQ(info.m_FuzzyMatchTitles.size(), 1u);
    EXPECT_EQ(info.m_nResult, resultComplete);
    EXPECT_EQ(info.m_nRuntime, -1);
    EXPECT_EQ(info.m_nChapterStops, -1);
    EXPECT_EQ(info.m_nRegionCode, 1);
    EXPECT_TRUE(info.m_DiscMatchNames.empty());
    EXPECT_TRUE(info.m_AudioLanguages.empty());
    EXPECT_FALSE(info.m_bOwned);
    EXPECT_EQ(info.m_dtReleaseDate.GetStatus(), COleDateTime::null);
}

// ResetMovieInfo does the opposite of ResetDiscInfo. Title and fuzzy matches are cleared and
// m_bColor goes back to true, while runtime, disc keys and aspect ratio stay. The cover URL
// survives both resets.
TEST(MovieFilterInfo, ResetMovieInfoKeepsTheDiscPart)
{
    CMovieFilterInfo info;
    Fill(info);
    info.ResetMovieInfo();
    EXPECT_TRUE(info.m_strTitle.empty());
    EXPECT_TRUE(info.m_FuzzyMatchURLs.empty());
    EXPECT_TRUE(info.m_bColor);
    EXPECT_EQ(info.m_nRuntime, 117);
    EXPECT_EQ(info.m_DiscMatchKeys, CStringList{"0"});
    EXPECT_EQ(info.m_strAspectRatio, "2.35:1");
    EXPECT_EQ(info.m_strCoverArtURL, "http://a/cover.jpg");
}

TEST(MovieFilterInfo, AssignmentCopiesAllButResultLinksAndChain)
{
    CMovieFilterInfo source;
    Fill(source);
    source.m_pNextDisc = new CMovieFilterInfo;
    CMovieFilterInfo target;
    target.m_nResult = resultDiscList;
    target.m_strDVDLink = "mine";
    target = source;

    EXPECT_EQ(target.m_pNextDisc, nullptr);
    EXPECT_EQ(target.m_nResult, resultDiscList);
    EXPECT_EQ(target.m_strDVDLink, "mine");
    EXPECT_EQ(target.m_strLaserdiscLink, "");
    // Everything else is equal, dates with their status and value.
    auto differing = [](const CMovieFilterInfo &a, const CMovieFilterInfo &b) {
        // Collects source entries that have no identical name/value pair in target, so a differing
        // value makes a field show up as well as a missing one.
        CFieldList fa = DescribeFields(a), fb = DescribeFields(b), out;
        for (const auto &f : fa)
            if (std::find(fb.begin(), fb.end(), f) == fb.end())
                out.push_back(f);
        return out;
    };
    const CFieldList expected = {
        {"m_nResult", "4"}, {"m_strDVDLink", "http://a/DVD?x"}, {"m_strLaserdiscLink", "http://a/Laserdisc?x"}};
    EXPECT_EQ(differing(source, target), expected);
    EXPECT_EQ(target.m_dtReleaseDate, source.m_dtReleaseDate);

    // The lists are copies of their own.
    source.m_Actors.push_back("John Hurt");
    // Changing the source after the assignment must leave the target's lists as they were.
    source.m_AudioLanguages.clear();
    EXPECT_EQ(target.m_Actors, CStringList{"Sigourney Weaver"});
    EXPECT_EQ(target.m_AudioLanguages.size(), 2u);
}

TEST(MovieFilterInfo, ChainIsOwnedByItsHead)
{
    ASSERT_EQ(Counted::alive, 0);
    {
        CMovieFilterInfo head;
        CMovieFilterInfo *previous = &head;
        for (int i = 0; i < 3; ++i) {
            // Each new node is linked to the previous one. The head is a plain CMovieFilterInfo
            // and is not counted, so three loop passes give a count of 3.
            previous->m_pNextDisc = new Counted;
            previous = previous->m_pNextDisc;
        }
        EXPECT_EQ(Counted::alive, 3);
        head.Reset();
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(head.m_pNextDisc, nullptr);

        head.m_pNextDisc = new Counted;
        head.m_pNextDisc->m_pNextDisc = new Counted;
    }
    EXPECT_EQ(Counted::alive, 0); // the destructor frees the chain too
}

// The source of this assignment lives inside head's own chain, so the assignment must copy it
// before freeing the chain. The third node is owned by the second node and is freed with it.
// Assignment never takes a chain, so head ends up with none.
TEST(MovieFilterInfo, AssigningAChainMemberToItsHeadKeepsTheSourceAlive)
{
    CMovieFilterInfo head;
    head.m_pNextDisc = new CMovieFilterInfo;
    head.m_pNextDisc->m_strTitle = "second";
    head.m_pNextDisc->m_pNextDisc = new CMovieFilterInfo;
    head = *head.m_pNextDisc; // the old chain goes only after the copy
    EXPECT_EQ(head.m_strTitle, "second");
    EXPECT_EQ(head.m_pNextDisc, nullptr);
}

TEST(MovieFilterInfo, CopyAndMove)
{
    CMovieFilterInfo source;
    Fill(source);
    source.m_pNextDisc = new CMovieFilterInfo;
    source.m_pNextDisc->m_strTitle = "next";

    CMovieFilterInfo copy(source); // as a fresh record assigned from the source
    EXPECT_EQ(copy.m_strTitle, "Alien");
    EXPECT_EQ(copy.m_nResult, resultNone);
    EXPECT_EQ(copy.m_strDVDLink, "");
    EXPECT_EQ(copy.m_pNextDisc, nullptr);

    CMovieFilterInfo moved(std::move(source)); // takes the whole record
    EXPECT_EQ(moved.m_nResult, resultComplete);
    EXPECT_EQ(moved.m_strDVDLink, "http://a/DVD?x");
    ASSERT_NE(moved.m_pNextDisc, nullptr);
    EXPECT_EQ(moved.m_pNextDisc->m_strTitle, "next");
    // The move leaves the source with no chain, so the chain has one owner and is freed only once.
    EXPECT_EQ(source.m_pNextDisc, nullptr);

    std::vector<CMovieFilterInfo> jobs(1);
    jobs[0] = std::move(moved);
    // std::vector relocates elements with move_if_noexcept. If the move constructor were not
    // noexcept it would copy them, and a copy drops m_nResult and the chain, which jobs[0] must
    // keep.
    jobs.resize(20); // growing the vector must not lose the result or the chain
    EXPECT_EQ(jobs[0].m_nResult, resultComplete);
    ASSERT_NE(jobs[0].m_pNextDisc, nullptr);
}

TEST(MovieFilterInfo, RegionCodeHoldsTwoHundredFiftyFive)
{
    CMovieFilterInfo info;
    info.m_nRegionCode = 255;
    // The cast compares the value as a number whatever integer type the member has. Field then
    // checks the same value as DescribeFields prints it.
    EXPECT_EQ(static_cast<int>(info.m_nRegionCode), 255);
    EXPECT_EQ(Field(info, "m_nRegionCode"), "255");
}
