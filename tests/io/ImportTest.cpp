// The text import: lines of delimited files and title lists becoming movies
// and discs, the file's encoding, counts, chunks and cancelling.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "filter/MovieFilterInfo.h"
#include "io/TextImport.h"
#include "query/DiscColumns.h"
#include "tests/db/CatalogueFixture.h"
#include "tests/db/StatementFault.h"

using namespace quill;

namespace {

class ImportTest : public CCatalogueTest {
protected:
    ImportResult Import(const std::string &contents, ImportDescription description)
    {
        description.path = dir.File("in.txt");
        WriteFileBytes(description.path, contents);
        ImportResult result = RunImport(db, description);
        EXPECT_EQ(db.TransactionDepth(), 0);
        return result;
    }
    static ImportDescription Delimited(std::vector<int> mapping, char separator = ',')
    {
        ImportDescription d;
        d.kind = importDelimited;
        d.separator = separator;
        d.mapping = std::move(mapping);
        return d;
    }
    std::vector<std::string> Titles() { return Column("SELECT title FROM movie ORDER BY movieid"); }
    long DiscOf(const std::string &title)
    {
        return static_cast<long>(QueryValue("SELECT dvdid FROM dvdmovie JOIN movie USING (movieid) WHERE title = ?",
                                            title));
    }
    long long QueryValue(const std::string &sql, const std::string &param)
    {
        return db.QueryValue(sql, {CDbValue(param)}).AsInt(-1);
    }
};

TEST_F(ImportTest, HeaderLineWithSemicolonsTitlesTheGridAndIsNotImported)
{
    const std::string file = "Title;Paid;Store\nAlien;12.50;Shop A\nHeat;9;Shop B\n";
    ImportDescription d = Delimited({colTitle, colPaid, colStore}, ';');
    d.header = true;

    std::vector<std::string> lines;
    WriteFileBytes(dir.File("grid.txt"), file);
    ASSERT_TRUE(ReadImportLines(dir.File("grid.txt"), lines));
    const ImportGrid grid = BuildImportGrid(lines, ';', true);
    EXPECT_EQ(grid.titles, (std::vector<std::string>{"Title", "Paid", "Store"}));
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[0], (std::vector<std::string>{"Alien", "12.50", "Shop A"}));
    // Without the flag the first line is a row and columns are plain.
    EXPECT_EQ(BuildImportGrid(lines, ';', false).rows.size(), 3u);
    EXPECT_EQ(BuildImportGrid(lines, ';', false).titles[0], "Column");

    const ImportResult r = Import(file, d);
    EXPECT_EQ(ImportResultText(r), "Read 2 lines.\nImported 2 movies successfully.");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alien", "Heat"}));
    const long alien = DiscOf("Alien");
    EXPECT_TRUE(db.IsOwned(alien));
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(alien, owned));
    EXPECT_FLOAT_EQ(owned.price, 12.5f);
    EXPECT_EQ(owned.vendorName, "Shop A");
}

TEST_F(ImportTest, GridGrowsColumnsAsLongerLinesAppear)
{
    const ImportGrid grid = BuildImportGrid({"a,b", "c,d,e,f", "g"}, ',', false);
    EXPECT_EQ(grid.titles.size(), 4u);
    EXPECT_EQ(grid.rows[1].size(), 4u);
}

TEST_F(ImportTest, FieldsPairWithMappedColumnsByPosition)
{
    CMovieFilterInfo info;
    // Cast: "and" between two names is no actor.
    ASSERT_TRUE(RecordFromImportLine("Alien;Sigourney Weaver, and, Tom Skerritt", Delimited({colTitle, colCast}, ';'),
                                     info));
    EXPECT_EQ(info.m_Actors, (CStringList{"Sigourney Weaver", "Tom Skerritt"}));

    // Five fields on three mapped columns: the last two are ignored.
    ASSERT_TRUE(RecordFromImportLine("A,B,C,D,E", Delimited({colTitle, colStore, colEdition}), info));
    EXPECT_EQ(info.m_strTitle, "A");
    EXPECT_EQ(info.m_strPurchasePlace, "B");
    EXPECT_EQ(info.m_strEdition, "C");
    EXPECT_TRUE(info.m_strSynopsis.empty());

    // Fewer fields than columns leave the record's defaults; the record is
    // reset between lines.
    ASSERT_TRUE(RecordFromImportLine("Z,Y", Delimited({colTitle, colStore, colEdition}), info));
    EXPECT_EQ(info.m_strEdition, "");

    // Repeated codes: texts overwrite, lists append; mapped but unused columns
    // and <Ignore> change nothing.
    ASSERT_TRUE(RecordFromImportLine("T,Drama,War,U,x,y",
                                     Delimited({colTitle, colCategories, colCategories, colTitle, colNotes,
                                                kImportCodeIgnore}),
                                     info));
    EXPECT_EQ(info.m_strTitle, "U");
    EXPECT_EQ(info.m_Categories, (CStringList{"Drama", "War"}));
    EXPECT_TRUE(info.m_strNotes.empty());

    // A single field, or nothing mapped, is no line.
    EXPECT_FALSE(RecordFromImportLine("Only a title", Delimited({colTitle, colStore}), info));
    EXPECT_FALSE(RecordFromImportLine("A,B", Delimited({}), info));
}

TEST_F(ImportTest, TrackerStatusOverridesTheDefaultOnlyWhenExact)
{
    struct Case {
        const char *status;
        ImportStatus defaultStatus;
        bool owned, ordered, wished;
    } cases[] = {
        {"Own It", importWishlist, true, false, false},  {"own it", importWishlist, false, false, true},
        {"Want It", importOwned, false, false, true},    {"Maybe", importOrdered, false, true, false},
        {"", importUnclassified, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        ImportDescription d = Delimited({colTitle, kImportCodeTrackerStatus});
        d.defaultStatus = c.defaultStatus;
        CMovieFilterInfo info;
        ASSERT_TRUE(RecordFromImportLine(std::string("X,") + c.status, d, info));
        EXPECT_EQ(info.m_bOwned, c.owned);
        EXPECT_EQ(info.m_bOrdered, c.ordered);
        EXPECT_EQ(info.m_bWishlist, c.wished);
    }
    ImportDescription d = Delimited({colTitle, kImportCodeTrackerStatus});
    d.defaultStatus = importWishlist;
    Import("Alien,Own It\nHeat,own it\n", d);
    EXPECT_TRUE(db.IsOwned(DiscOf("Alien")));
    EXPECT_TRUE(db.IsWished(DiscOf("Heat")));
}

TEST_F(ImportTest, TrackerPresetStoresEveryMappedField)
{
    std::vector<int> mapping;
    ASSERT_TRUE(ImportPresetMapping(kImportPresetDVDTracker, mapping));
    ASSERT_EQ(mapping.size(), 9u);
    EXPECT_FALSE(ImportPresetMapping("Other", mapping));
    ASSERT_TRUE(ImportPresetMapping("DVD Tracker", mapping));

    const ImportResult r =
        Import("Alien,Own It,12.99,3/21/2000,Amazon,Horror,2,A crew meets a creature.,whatever\n", Delimited(mapping));
    EXPECT_EQ(r.imported, 1);
    const long dvd = DiscOf("Alien");
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(dvd, owned));
    EXPECT_FLOAT_EQ(owned.price, 12.99f);
    EXPECT_EQ(owned.vendorName, "Amazon");
    EXPECT_EQ(owned.purchaseDate.ToIsoText(), "2000-03-21");
    EXPECT_EQ(Count("SELECT regioncode FROM dvd WHERE dvdid = " + std::to_string(dvd)), 2);
    EXPECT_EQ(Column("SELECT categoryname FROM category JOIN moviecategory USING (categoryid)"),
              (std::vector<std::string>{"Horror"}));
    std::string synopsis;
    ASSERT_TRUE(db.GetMovieSynopsis(db.MovieOfDisc(dvd), synopsis));
    EXPECT_EQ(synopsis, "A crew meets a creature.");
}

TEST_F(ImportTest, TitleListWithHeaderAddsUnclassifiedDiscs)
{
    ImportDescription d;
    d.kind = importTitleList;
    d.header = true;
    const ImportResult r = Import("My titles\r\nAlien\r\n\r\nHeat, the movie\r\n", d);
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alien", "Heat, the movie"}));
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd") + Count("SELECT count(*) FROM wishlistdvd"), 0);
}

TEST_F(ImportTest, FilesAreUtf8WhenValidElseWindows1252)
{
    EXPECT_EQ(DecodeImportText("\xEF\xBB\xBF" "Am\xC3\xA9lie"), "Am\xC3\xA9lie");
    EXPECT_EQ(DecodeImportText("Am\xC3\xA9lie"), "Am\xC3\xA9lie");
    EXPECT_EQ(DecodeImportText("Am\xE9lie \x96 \x80"), "Am\xC3\xA9lie \xE2\x80\x93 \xE2\x82\xAC");
    // An overlong form is not UTF-8.
    EXPECT_EQ(DecodeImportText("\xC0\xAF"), "\xC3\x80\xC2\xAF");

    ImportDescription d = Delimited({colTitle, colStore}, ';');
    Import("Am\xE9lie;Caf\xE9\nCr\xE8me br\xFBl\xE9\x65;Na\xEFve\n", d);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Am\xC3\xA9lie", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65"}));
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(DiscOf("Am\xC3\xA9lie"), owned));
    EXPECT_EQ(owned.vendorName, "Caf\xC3\xA9");
}

TEST_F(ImportTest, RefusedLineIsReadButNotImported)
{
    ASSERT_TRUE(db.Execute("CREATE TRIGGER refuse BEFORE INSERT ON movie WHEN NEW.title = 'Refused' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ImportDescription d = Delimited({colTitle, colStore});
    d.linesPerCommit = 10;
    const ImportResult r = Import("Alien,A\nRefused,B\nHeat,C\nonefield\n", d);
    EXPECT_EQ(ImportResultText(r), "Read 3 lines.\nImported 2 movies successfully.");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alien", "Heat"}));
    // Nothing of the refused line stays (its disc, its store).
    EXPECT_EQ(Count("SELECT count(*) FROM dvd"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM store WHERE storename = 'B'"), 0);
}

TEST_F(ImportTest, CancellingKeepsTheLinesDone)
{
    ImportDescription d = Delimited({colTitle, colStore});
    d.linesPerCommit = 2;
    d.path = dir.File("in.txt");
    WriteFileBytes(d.path, "A,x\nB,x\nC,x\nD,x\nE,x\n");
    std::vector<long> positions;
    const ImportResult r = RunImport(db, d, [&](const ImportProgress &p) {
        EXPECT_EQ(p.lineCount, 5);
        positions.push_back(p.position);
        return positions.size() <= 3;
    });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(positions, (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(ImportResultText(r),
              "Read 3 lines.\nImported 3 movies successfully.\nThe import was cancelled after 3 lines.");
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ImportTest, ALostChunkIsNotCountedAndStopsTheImport)
{
    ImportDescription d = Delimited({colTitle, colSynopsis});
    d.linesPerCommit = 2;
    // The third line is the first with a synopsis; its chunk is lost with it.
    std::string file = "A,\nB,\nC,text\nD,\n";
    {
        CStatementFault fault(db, "moviesynopsis");
        const ImportResult r = Import(file, d);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.imported, 2);
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ImportTest, MissingFileIsReported)
{
    ImportDescription d = Delimited({colTitle, colStore});
    d.path = dir.File("none.txt");
    const ImportResult r = RunImport(db, d);
    EXPECT_FALSE(r.opened);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(ImportTest, OfferedColumnsEndWithTheTwoSpecialEntries)
{
    const auto &choices = ImportColumnChoices();
    ASSERT_EQ(choices.size(), 49u);
    EXPECT_EQ(choices[0].name, "Title");
    EXPECT_EQ(choices[45].name, "Notes");
    EXPECT_EQ(choices[46].code, 61440);
    EXPECT_EQ(choices[46].name, "DVDTracker Status");
    EXPECT_EQ(choices[47].code, kImportCodeBarcode);
    EXPECT_EQ(choices[47].name, "Barcode (UPC/EAN)");
    EXPECT_EQ(choices[48].code, -1);
    EXPECT_EQ(choices[48].name, "<Ignore>");
}

TEST_F(ImportTest, PricesAreReadInEveryWrittenFormOrTheLineIsNotTaken)
{
    // Tab separated, so that the amounts keep their commas.
    ImportDescription d = Delimited({colTitle, colPaid, colMSRP}, '\t');
    d.numbers = {",", "."}; // a user who writes 1.099,00
    const ImportResult r = Import("Grouped\t1,099.00\t24.98\n"
                                  "Comma\t1.099,00\t24,98\n"
                                  "Plain\t1099\t\n"
                                  "Words\tten dollars\t5\n"
                                  "Points\t1.2.3\t5\n"
                                  "Decimals\t3\t1,099\n",
                                  d);
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Grouped", "Comma", "Plain"}));
    for (const char *title : {"Grouped", "Comma", "Plain"}) {
        CQuillDatabase::OwnedInfo owned;
        ASSERT_TRUE(db.GetOwnedInfo(DiscOf(title), owned)) << title;
        EXPECT_EQ(Count("SELECT purchaseprice FROM owneddvd WHERE dvdid = " + std::to_string(DiscOf(title))), 109900)
            << title;
    }
    EXPECT_EQ(Column("SELECT ifnull(msrp, 'none') FROM dvd ORDER BY dvdid"),
              (std::vector<std::string>{"2498", "2498", "0"}));
    EXPECT_EQ(ImportResultText(r),
              "Read 3 lines.\nImported 3 movies successfully.\n3 lines were not taken:\n"
              "Line 4: \"ten dollars\" is not an amount. Type it with at most two decimals, for example 1099.00, "
              "1,099.00 or 1.099,00.\n"
              "Line 5: \"1.2.3\" is not an amount. Type it with at most two decimals, for example 1099.00, "
              "1,099.00 or 1.099,00.\n"
              "Line 6: \"1,099\" is not an amount. Type it with at most two decimals, for example 1099.00, "
              "1,099.00 or 1.099,00.");
}

TEST_F(ImportTest, ABarcodeColumnIsCheckedAndStoredWithTheDisc)
{
    const ImportResult r = Import("Alien,0 24543 00298 7\nHeat,085391163121\nWrong,085391163122\nNone,\n",
                                  Delimited({colTitle, kImportCodeBarcode}));
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(Column("SELECT title || '=' || ifnull(upc, 'none') FROM dvd JOIN dvdmovie USING (dvdid) "
                     "JOIN movie USING (movieid) ORDER BY dvdid"),
              (std::vector<std::string>{"Alien=024543002987", "Heat=085391163121", "None=none"}));
    ASSERT_EQ(r.notTaken.size(), 1u);
    EXPECT_EQ(r.notTaken[0].substr(0, 30), "Line 3: The barcode \"085391163");
}

} // namespace
