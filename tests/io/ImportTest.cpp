// The text import: lines of delimited files and title lists becoming movies
// and discs, the file's encoding, counts, chunks and cancelling.
#include <gtest/gtest.h>

#include "RefusedChange.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "filter/MovieFilterInfo.h"
#include "io/CollectionExport.h"
#include "io/TextImport.h"
#include "query/DiscColumns.h"
#include "tests/db/CatalogueFixture.h"
#include "tests/db/StatementFault.h"

using namespace quill;

namespace {

// Fixture that the import tests share. It builds on the catalogue fixture, which supplies the open
// collection db, the temporary dir and the Count, Column, Movie and Disc query helpers. The
// helpers below write a file, run the import and read back titles and disc ids.
class ImportTest : public CCatalogueTest {
protected:
    // Writes contents to in.txt and imports it into db. The description's path is always replaced,
    // so each call overwrites the file of the call before. The depth check confirms that every
    // ending (done, cancelled or failed) leaves no transaction open. It uses EXPECT rather than
    // ASSERT so the result is still returned.
    ImportResult Import(const std::string &contents, ImportDescription description)
    {
        description.path = dir.File("in.txt");
        WriteFileBytes(description.path, contents);
        ImportResult result = RunImport(db, description);
        EXPECT_EQ(db.Connection().TransactionDepth(), 0);
        return result;
    }
    // The i-th mapping entry is the column code for the i-th field of a line, so a line's fields
    // pair with codes by position. The separator defaults to a comma.
    static ImportDescription Delimited(std::vector<int> mapping, char separator = ',')
    {
        ImportDescription d;
        d.kind = importDelimited;
        d.separator = separator;
        d.mapping = std::move(mapping);
        return d;
    }
    // Gives titles in movieid order, which the tests compare against the order of the lines in the
    // file.
    std::vector<std::string> Titles() { return Column("SELECT title FROM movie ORDER BY movieid"); }
    // A second new collection with a current person, to import into.
    void OpenOther(CQuillDatabase &other)
    {
        ASSERT_TRUE(CreateAndOpen(other, dir.File("other.dvd")));
        other.SetCurrentPersonId(other.ListSet(kindPerson)->AddName("Me"));
    }
    // Gives the dvdid of the disc linked to the movie with this title. The -1 from QueryValue
    // passes through when nothing matches.
    long DiscOf(const std::string &title)
    {
        return static_cast<long>(
            QueryValue("SELECT dvdid FROM dvdmovie JOIN movie USING (movieid) WHERE title = ?", title));
    }
    // The title is bound as a parameter, so titles holding apostrophes or quotes (Child's Play)
    // need no escaping in the SQL.
    long long QueryValue(const std::string &sql, const std::string &param)
    {
        return db.Connection().QueryValue(sql, {CDbValue(param)}).AsInt(-1);
    }
};

// The same three-line file is checked twice. First, as the preview grid, built straight from the
// lines read. Second, through a real import, where the header line is neither counted nor stored.
TEST_F(ImportTest, HeaderLineWithSemicolonsTitlesTheGridAndIsNotImported)
{
    const std::string file = "Title;Paid;Store\nAlien;12.50;Shop A\nHeat;9;Shop B\n";
    ImportDescription d = Delimited({colTitle, colPaid, colStore}, ';');
    d.header = true;

    std::vector<std::string> lines;
    WriteFileBytes(dir.File("grid.txt"), file);
    // ReadImportLines is called directly so that the grid can be built without running an import.
    ASSERT_TRUE(ReadImportLines(dir.File("grid.txt"), lines));
    const ImportGrid grid = BuildImportGrid(lines, ';', true);
    EXPECT_EQ(grid.titles, (std::vector<std::string>{"Title", "Paid", "Store"}));
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[0], (std::vector<std::string>{"Alien", "12.50", "Shop A"}));
    // Without the flag the first line is a row and columns are plain.
    EXPECT_EQ(BuildImportGrid(lines, ';', false).rows.size(), 3u);
    // Without a header the grid makes up its own column titles, and the first one is exactly
    // "Column".
    EXPECT_EQ(BuildImportGrid(lines, ';', false).titles[0], "Column");

    const ImportResult r = Import(file, d);
    // "Read 2 lines": the header line is not among the lines counted.
    EXPECT_EQ(ImportResultText(r), "Read 2 lines.\nImported 2 movies successfully.");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alien", "Heat"}));
    const long alien = DiscOf("Alien");
    EXPECT_TRUE(db.IsOwned(alien));
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(alien, owned));
    // The Paid field "12.50" is compared as a float, 12.5, and the Store field becomes the vendor
    // name.
    EXPECT_FLOAT_EQ(owned.price, 12.5f);
    EXPECT_EQ(owned.vendorName, "Shop A");
}

TEST_F(ImportTest, GridGrowsColumnsAsLongerLinesAppear)
{
    // The second line has four fields, so the grid gets four column titles and that row has four
    // cells, even though the first line has only two.
    const ImportGrid grid = BuildImportGrid({"a,b", "c,d,e,f", "g"}, ',', false);
    EXPECT_EQ(grid.titles.size(), 4u);
    EXPECT_EQ(grid.rows[1].size(), 4u);
}

TEST_F(ImportTest, FieldsPairWithMappedColumnsByPosition)
{
    // One CMovieFilterInfo is reused across every call below, which is how the test shows that
    // each call resets the record.
    CMovieFilterInfo info;
    // Cast: "and" between two names is no actor.
    ASSERT_TRUE(
        RecordFromImportLine("Alien;Sigourney Weaver, and, Tom Skerritt", Delimited({colTitle, colCast}, ';'), info));
    // The cast field is split on commas and each name trimmed. The lone "and" between the names is
    // dropped.
    EXPECT_EQ(info.m_Actors, (CStringList{"Sigourney Weaver", "Tom Skerritt"}));
    // An apostrophe in a name neither joins the names nor the line's fields.
    ASSERT_TRUE(RecordFromImportLine("Lawrence of Arabia;Peter O'Toole, Omar Sharif;Child's Play",
                                     Delimited({colTitle, colCast, colStore}, ';'), info));
    EXPECT_EQ(info.m_Actors, (CStringList{"Peter O'Toole", "Omar Sharif"}));
    EXPECT_EQ(info.m_strPurchasePlace, "Child's Play");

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
    ASSERT_TRUE(RecordFromImportLine(
        "T,Drama,War,U,x,y", Delimited({colTitle, colCategories, colCategories, colTitle, colNotes, kImportCodeIgnore}),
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
    // Each case gives the status text, the default status of the description, and the owned,
    // ordered and wished flags expected on the record.
    struct Case {
        const char *status;
        ImportStatus defaultStatus;
        bool owned, ordered, wished;
    } cases[] = {
        {"Own It", importWishlist, true, false, false}, {"own it", importWishlist, false, false, true},
        {"Want It", importOwned, false, false, true},   {"Maybe", importOrdered, false, true, false},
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
    // The same rule is checked again through a full import, this time on the discs' stored state
    // rather than on the record.
    ImportDescription d = Delimited({colTitle, kImportCodeTrackerStatus});
    d.defaultStatus = importWishlist;
    Import("Alien,Own It\nHeat,own it\n", d);
    EXPECT_TRUE(db.IsOwned(DiscOf("Alien")));
    EXPECT_TRUE(db.IsWished(DiscOf("Heat")));
}

TEST_F(ImportTest, TrackerPresetStoresEveryMappedField)
{
    std::vector<int> mapping;
    // The preset has nine column codes. An unknown name returns false, and the literal name "DVD
    // Tracker" is accepted as well.
    ASSERT_TRUE(ImportPresetMapping(kImportPresetDVDTracker, mapping));
    ASSERT_EQ(mapping.size(), 9u);
    EXPECT_FALSE(ImportPresetMapping("Other", mapping));
    ASSERT_TRUE(ImportPresetMapping("DVD Tracker", mapping));

    // The fields in preset order are title, status, price, date (month first here: 3/21/2000),
    // store, category, region, synopsis, and a ninth field, "whatever", which this test does not
    // check.
    const ImportResult r =
        Import("Alien,Own It,12.99,3/21/2000,Amazon,Horror,2,A crew meets a creature.,whatever\n", Delimited(mapping));
    EXPECT_EQ(r.imported, 1);
    const long dvd = DiscOf("Alien");
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(dvd, owned));
    EXPECT_FLOAT_EQ(owned.price, 12.99f);
    EXPECT_EQ(owned.vendorName, "Amazon");
    EXPECT_EQ(owned.purchaseDate.ToIsoText(), "2000-03-21");
    // Count returns the single value that the query yields, which here is the region code 2 rather
    // than a row count.
    EXPECT_EQ(Count("SELECT regioncode FROM dvd WHERE dvdid = " + std::to_string(dvd)), 2);
    EXPECT_EQ(Column("SELECT categoryname FROM category JOIN moviecategory USING (categoryid)"),
              (std::vector<std::string>{"Horror"}));
    std::string synopsis;
    ASSERT_TRUE(db.GetMovieSynopsis(db.MovieOfDisc(dvd), synopsis));
    EXPECT_EQ(synopsis, "A crew meets a creature.");
}

TEST_F(ImportTest, TitleListWithHeaderAddsDiscsInTheChosenState)
{
    ImportDescription d;
    d.kind = importTitleList;
    d.header = true;
    d.defaultStatus = importUnclassified;
    // The header line "My titles" is skipped, and CRLF endings are accepted. The blank line is not
    // counted, so read is 2. In a title list a comma is not a separator: "Heat, the movie" stays
    // one title.
    const ImportResult r = Import("My titles\r\nAlien\r\n\r\nHeat, the movie\r\n", d);
    EXPECT_EQ(r.read, 2);
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Alien", "Heat, the movie"}));
    EXPECT_EQ(Count("SELECT count(*) FROM dvdmovie"), 2);
    // With an unclassified default, no owned or wishlist row is written for either disc.
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd") + Count("SELECT count(*) FROM wishlistdvd"), 0);

    // The state chosen for entries that name none applies to a title list too.
    d.header = false;
    for (ImportStatus status : {importOwned, importOrdered, importWishlist}) {
        d.defaultStatus = status;
        // The numeric value of the status makes each title distinct, so DiscOf finds exactly this
        // run's disc.
        const std::string title = "State " + std::to_string(status);
        // Each status imports a new one-line file, because Import rewrites in.txt every time.
        EXPECT_EQ(Import(title + "\n", d).imported, 1);
        const long dvd = DiscOf(title);
        EXPECT_EQ(db.IsOwned(dvd), status == importOwned) << title;
        EXPECT_EQ(db.IsOrdered(dvd), status == importOrdered) << title;
        EXPECT_EQ(db.IsWished(dvd), status == importWishlist) << title;
    }
}

TEST_F(ImportTest, EachLineIsUtf8WhenValidElseWindows1252AndNulBytesAreDropped)
{
    // A line that is valid UTF-8 is kept as it is. A line with any byte that is not valid UTF-8 is
    // read as Windows-1252 as a whole, each byte converted to its UTF-8 form.
    EXPECT_EQ(DecodeImportLine("Am\xC3\xA9lie"), "Am\xC3\xA9lie");
    EXPECT_EQ(DecodeImportLine("Am\xE9lie \x96 \x80"), "Am\xC3\xA9lie \xE2\x80\x93 \xE2\x82\xAC");
    // An overlong form is not UTF-8.
    EXPECT_EQ(DecodeImportLine("\xC0\xAF"), "\xC3\x80\xC2\xAF");
    // The explicit length of 7 keeps the embedded NUL, which the const char* constructor would
    // treat as the end of the string. The NUL is then removed from the line.
    EXPECT_EQ(DecodeImportLine(std::string("Com\0edy", 7)), "Comedy");

    // One Windows-1252 line among UTF-8 ones leaves the UTF-8 lines as they are.
    ImportDescription d = Delimited({colTitle, colStore, colCategories}, ';');
    // The file holds a byte order mark, a UTF-8 line with a NUL, a Windows-1252 line, and a UTF-8
    // line with NULs at both ends and inside. The explicit length of 69 keeps every embedded NUL
    // in the literal. The encoding is decided line by line, not for the whole file.
    const ImportResult r = Import(std::string("\xEF\xBB\xBF"
                                              "Am\xC3\xA9lie;Caf\xC3\xA9;Com\0edy\n"
                                              "Cr\xE8me br\xFBl\xE9\x65;Na\xEFve;War\n"
                                              "\0T\xC3\xA9l\xC3\xA9\0;Shop\0;Drama\n",
                                              69),
                                  d);
    EXPECT_EQ(r.read, 3);
    EXPECT_EQ(r.imported, 3);
    // The first title matches with no byte order mark in front, so the mark is not taken into the
    // first field.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Am\xC3\xA9lie", "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65",
                                                  "T\xC3\xA9l\xC3\xA9"}));
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(DiscOf("Am\xC3\xA9lie"), owned));
    EXPECT_EQ(owned.vendorName, "Caf\xC3\xA9");
    EXPECT_EQ(Column("SELECT categoryname FROM category JOIN moviecategory USING (categoryid) ORDER BY movieid"),
              (std::vector<std::string>{"Comedy", "War", "Drama"}));

    // A title list keeps no NUL inside its titles either.
    ImportDescription titles;
    titles.kind = importTitleList;
    // NULs are dropped from title list lines as well, giving "Zorro".
    Import(std::string("Zo\0rro\n", 7), titles);
    EXPECT_EQ(Titles().back(), "Zorro");
}

TEST_F(ImportTest, EveryDataLineIsCountedAndEachLineNotTakenIsListedWithWhy)
{
    // Sets up a refusal of any movie INSERT whose title is 'Refused', with the given message. This
    // lets one line fail inside the collection itself.
    CRefusedChange refusal(db, "movie", "INSERT", "no such title here", "NEW.title = 'Refused'");
    ASSERT_TRUE(refusal.made) << refusal.error;
    ImportDescription d = Delimited({colTitle, colYear, colDirector}, ';');
    d.header = true;
    // Three lines per commit means the refused line shares its chunk with lines that do import.
    // The test shows that the refusal does not drop those other lines.
    d.linesPerCommit = 3;
    const ImportResult r = Import("Title;Year;Director\n"
                                  "Child's Play;1988;Tom Holland\n"
                                  "Bill & Ted's Excellent Adventure;1989;Stephen Herek\n"
                                  "\"Crouching Tiger; Hidden Dragon\";2000;Ang Lee\n"
                                  "\n"
                                  "C'era una volta il West;1968;Sergio Leone\n"
                                  "onefield\n"
                                  "Refused;2001;Nobody\n"
                                  "Heat;1995;Michael Mann\n",
                                  d);
    // The 7 read are the data lines minus the blank one. The skipped lines are named by their line
    // number in the file, counting the header and the blank line: 7 and 8.
    EXPECT_EQ(ImportResultText(r), "Read 7 lines.\nImported 5 movies successfully.\nLines not imported:\n"
                                   "line 7: only one field\n"
                                   "line 8: the collection refused the title: no such title here");
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"Child's Play", "Bill & Ted's Excellent Adventure",
                                        "Crouching Tiger; Hidden Dragon", "C'era una volta il West", "Heat"}));
    EXPECT_EQ(Column("SELECT directorname FROM director ORDER BY directorid"),
              (std::vector<std::string>{"Tom Holland", "Stephen Herek", "Ang Lee", "Sergio Leone", "Michael Mann"}));
    // Nothing of the refused line stays (its disc, its director).
    EXPECT_EQ(Count("SELECT count(*) FROM dvd"), 5);
    // A limited list says how many more there are.
    EXPECT_EQ(ImportResultText(r, 1), "Read 7 lines.\nImported 5 movies successfully.\nLines not imported:\n"
                                      "line 7: only one field\n... and 1 more.");
}

TEST_F(ImportTest, CancellingKeepsTheLinesDone)
{
    ImportDescription d = Delimited({colTitle, colStore});
    d.linesPerCommit = 2;
    d.path = dir.File("in.txt");
    WriteFileBytes(d.path, "A,x\nB,x\nC,x\nD,x\nE,x\n");
    std::vector<long> positions;
    // The callback runs before each line with the total line count and the number of lines done so
    // far. It returns true to go on. On its fourth call, at position 3, it returns false.
    const ImportResult r = RunImport(db, d, [&](const ImportProgress &p) {
        EXPECT_EQ(p.lineCount, 5);
        positions.push_back(p.position);
        return positions.size() <= 3;
    });
    EXPECT_TRUE(r.cancelled);
    // A and B fill the first chunk of two, and C was done before the cancel came. C is kept even
    // though its chunk of two was not full. D and E are never read.
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(positions, (std::vector<long>{0, 1, 2, 3}));
    EXPECT_EQ(ImportResultText(r),
              "Read 3 lines.\nImported 3 movies successfully.\nThe import was cancelled after 3 lines.");
    EXPECT_EQ(db.Connection().TransactionDepth(), 0);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C"}));
}

// The engine itself ending the transaction halfway (an I/O error, an
// interruption) is what a file does; a server ends it with the connection.
class ImportTestFileOnly : public ImportTest {};

// With two lines per commit, A and B are committed first. C writes the first synopsis, and the
// fault on that table makes it fail, which loses C's chunk. D is never imported because the import
// stops there.
TEST_F(ImportTestFileOnly, ALostChunkIsNotCountedAndStopsTheImport)
{
    ImportDescription d = Delimited({colTitle, colSynopsis});
    d.linesPerCommit = 2;
    // The third line is the first with a synopsis; its chunk is lost with it.
    std::string file = "A,\nB,\nC,text\nD,\n";
    {
        // The fault applies only inside this block, so the Titles query after the block runs
        // normally.
        CStatementFault fault(db, "moviesynopsis");
        const ImportResult r = Import(file, d);
        EXPECT_TRUE(r.failed);
        // Only the committed chunk counts: 2, not 3.
        EXPECT_EQ(r.imported, 2);
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ImportTest, MissingFileIsReported)
{
    // RunImport is called directly, because Import would create the file. Opening fails, opened
    // stays false, and an error text is given.
    ImportDescription d = Delimited({colTitle, colStore});
    d.path = dir.File("none.txt");
    const ImportResult r = RunImport(db, d);
    EXPECT_FALSE(r.opened);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(ImportTest, OfferedColumnsEndWithTheSpecialEntries)
{
    const auto &choices = ImportColumnChoices();
    // The test pins the order of the list: the column choices first, up to Notes at index 45, then
    // the special entries, with Barcode and Ignore last.
    ASSERT_EQ(choices.size(), 53u);
    EXPECT_EQ(choices[0].name, "Title");
    EXPECT_EQ(choices[45].name, "Notes");
    EXPECT_EQ(choices[46].code, 61440);
    EXPECT_EQ(choices[46].name, "DVDTracker Status");
    for (size_t i = 47; i < 51; ++i)
        EXPECT_FALSE(choices[i].name.empty());
    EXPECT_EQ(choices[51].code, kImportCodeBarcode);
    EXPECT_EQ(choices[51].name, "Barcode (UPC/EAN)");
    // The final entry is <Ignore>, with code -1.
    EXPECT_EQ(choices[52].code, -1);
    EXPECT_EQ(choices[52].name, "<Ignore>");
}

TEST_F(ImportTest, PricesAreReadInEveryWrittenFormOrTheLineIsNotTaken)
{
    // Tab separated, so that the amounts keep their commas.
    ImportDescription d = Delimited({colTitle, colPaid, colMSRP}, '\t');
    // The two separators are set for numbers such as 1.099,00. The first two lines still show that
    // 1,099.00 and plain 1099 are read as well.
    d.numbers = {",", "."}; // a user who writes 1.099,00
    // Tab is the field separator, so commas and points stay inside amounts. The amount in any
    // field that cannot be read refuses the whole line. In the Decimals line, Paid is fine but the
    // MSRP "1,099" is refused.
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
        // Amounts are stored in hundredths: 1,099.00, 1.099,00 and 1099 each become 109900.
        EXPECT_EQ(Count("SELECT purchaseprice FROM owneddvd WHERE dvdid = " + std::to_string(DiscOf(title))), 109900)
            << title;
    }
    // The MSRP text comes back as "0" rather than 'none', so the empty MSRP of Plain is stored as
    // zero, not NULL.
    EXPECT_EQ(Column("SELECT ifnull(CAST(msrp AS TEXT), 'none') FROM dvd ORDER BY dvdid"),
              (std::vector<std::string>{"2498", "2498", "0"}));
    EXPECT_EQ(ImportResultText(r),
              "Read 6 lines.\nImported 3 movies successfully.\nLines not imported:\n"
              "line 4: \"ten dollars\" is not an amount. Type it with at most two decimals, for example 1099.00, "
              "1,099.00 or 1.099,00.\n"
              "line 5: \"1.2.3\" is not an amount. Type it with at most two decimals, for example 1099.00, "
              "1,099.00 or 1.099,00.\n"
              "line 6: \"1,099\" is not an amount. Type it with at most two decimals, for example 1099.00, "
              "1,099.00 or 1.099,00.");
}

TEST_F(ImportTest, ABarcodeColumnIsCheckedAndStoredWithTheDisc)
{
    // Spaces inside the first barcode are removed before it is stored. The third barcode differs
    // from the second only in its last digit and is refused. An empty barcode field still imports
    // the line, leaving the UPC NULL.
    const ImportResult r = Import("Alien,0 24543 00298 7\nHeat,085391163121\nWrong,085391163122\nNone,\n",
                                  Delimited({colTitle, kImportCodeBarcode}));
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(Column("SELECT title || '=' || ifnull(upc, 'none') FROM dvd JOIN dvdmovie USING (dvdid) "
                     "JOIN movie USING (movieid) ORDER BY dvdid"),
              (std::vector<std::string>{"Alien=024543002987", "Heat=085391163121", "None=none"}));
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].line, 3);
    // The reason quotes the refused barcode. Only its first 22 characters are compared.
    EXPECT_EQ(r.skipped[0].reason.substr(0, 22), "The barcode \"085391163");
}

} // namespace

namespace {

TEST(ImportDates, EachFormReadsThreeNumbersInItsOrder)
{
    // Each case gives the text, the form that sets the order of day, month and year, and the ISO
    // date expected, or "" when no valid date should result.
    struct Case {
        const char *text;
        ImportDateForm form;
        const char *iso; // "" for a date that is not valid
    } const cases[] = {
        {"3/4/2001", importDatesMdy, "2001-03-04"},
        {"3/4/2001", importDatesDmy, "2001-04-03"},
        {"3/4/2001", importDatesIso, ""},
        {"25.12.1999", importDatesDmy, "1999-12-25"},
        {"25.12.1999", importDatesMdy, ""}, // month 25
        {"12-25-99", importDatesMdy, "1999-12-25"},
        {"1/2/05", importDatesDmy, "2005-02-01"},
        {"2001-04-03", importDatesIso, "2001-04-03"},
        {"2001-04-03", importDatesDmy, "2001-04-03"}, // a year first reads alike
        {"2001/4/3", importDatesMdy, "2001-04-03"},
        {"31/2/2001", importDatesDmy, ""}, // no 31 February
        {"21/3/2000 10:00", importDatesDmy, "2000-03-21"},
        {"March 4, 2001", importDatesDmy, "2001-03-04"}, // a month word is a month in every form
        {"4 Mar 2001", importDatesIso, "2001-03-04"},
        {"soon", importDatesMdy, ""},
        {"1/2/3/4", importDatesMdy, ""},
    };
    for (const Case &c : cases) {
        const COleDateTime date = ParseImportDate(c.text, c.form);
        // Invalid dates are compared as "" so one table covers both outcomes.
        EXPECT_EQ(date.IsValid() ? date.ToIsoText() : "", c.iso) << c.text << " form " << c.form;
    }
    // Blank text gives a null date, which is a separate result from an invalid one.
    EXPECT_TRUE(ParseImportDate(" ", importDatesDmy).IsNull());
    // The locale's form stands for the one the locale writes.
    EXPECT_EQ(ParseImportDate("3/4/2001", importDatesLocale, importDatesDmy).ToIsoText(), "2001-04-03");
    EXPECT_EQ(ParseImportDate("3/4/2001", importDatesLocale, importDatesMdy).ToIsoText(), "2001-03-04");

    ImportDateForm form = importDatesLocale;
    ASSERT_TRUE(ImportDateFormFromName("dmy", form));
    EXPECT_EQ(form, importDatesDmy);
    // "ymd" is not a known name, so false is returned.
    EXPECT_FALSE(ImportDateFormFromName("ymd", form));
}

TEST(ImportDates, GridShowsHowTheFirstRowsDatesWereRead)
{
    std::vector<std::string> lines{"Title;Bought;Released"};
    // Twelve data rows under a header. Only row 2 has a release date, and 31/4/2001 is no date in
    // either order.
    for (int i = 1; i <= 12; ++i)
        lines.push_back("T" + std::to_string(i) + ";3/4/2001;" + (i == 2 ? "31/4/2001" : ""));
    ImportGrid grid = BuildImportGrid(lines, ';', true);
    // Purchase dates are read in the chosen form, Dmy, and release dates too. The Mdy argument
    // does not change these results, since row 2 fails in both orders. The title column is left
    // alone.
    MarkImportGridDates(grid, {colTitle, colPurchaseDate, colReleaseDate}, importDatesDmy, importDatesMdy);
    // A marked cell shows the text as it is, then " -> " and the ISO date. An empty cell stays
    // empty.
    EXPECT_EQ(grid.rows[0], (std::vector<std::string>{"T1", "3/4/2001 -> 2001-04-03", ""}));
    EXPECT_EQ(grid.rows[1][2], "31/4/2001 -> not a date");
    EXPECT_EQ(grid.rows[kImportGridDateRows - 1][1], "3/4/2001 -> 2001-04-03");
    // Only the first kImportGridDateRows rows are marked, so the next row shows the text as it is
    // in the file.
    EXPECT_EQ(grid.rows[kImportGridDateRows][1], "3/4/2001"); // past the first rows: as in the file
}

} // namespace

TEST_F(ImportTest, DatesAreStoredInTheChosenForm)
{
    ImportDescription d = Delimited({colTitle, colPurchaseDate}, ';');
    d.dates = importDatesDmy;
    // With Dmy chosen, 3/4/2001 is stored as 3 April, not 4 March.
    Import("Alien;3/4/2001\n", d);
    CQuillDatabase::OwnedInfo owned;
    ASSERT_TRUE(db.GetOwnedInfo(DiscOf("Alien"), owned));
    EXPECT_EQ(owned.purchaseDate.ToIsoText(), "2001-04-03");
}

TEST(ImportCsv, RecordsFollowRfc4180)
{
    const std::vector<std::string> lines{
        "Title,Year,Note",
        "\"Crouching Tiger, Hidden Dragon\",2000,plain",
        "\"Say \"\"when\"\"\",1999,\"two",
        "lines, and a comma\"",
        "",
        "Child's Play,1988,  padded  ",
        "\" kept blanks \",,\"\"",
        "\"open to the end,x",
    };
    const std::vector<ImportRecord> records = SplitCsvRecords(lines, ',');
    ASSERT_EQ(records.size(), 6u);
    const std::pair<long, std::vector<std::string>> expected[] = {
        {1, {"Title", "Year", "Note"}},
        {2, {"Crouching Tiger, Hidden Dragon", "2000", "plain"}},
        {3, {"Say \"when\"", "1999", "two\nlines, and a comma"}},
        {6, {"Child's Play", "1988", "padded"}},
        {7, {" kept blanks ", "", ""}},
        {8, {"open to the end,x"}},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].line, expected[i].first) << i;
        EXPECT_EQ(records[i].fields, expected[i].second) << i;
    }
    // The grid shows records, the header's fields as titles.
    const ImportGrid grid = BuildImportGrid(lines, ',', true, true);
    EXPECT_EQ(grid.titles, (std::vector<std::string>{"Title", "Year", "Note"}));
    EXPECT_EQ(grid.rows.size(), 5u);
}

TEST_F(ImportTest, CsvFileWithByteOrderMarkAndCrLfImportsEveryRecord)
{
    ImportDescription d = Delimited({colTitle, colYear, colSynopsis});
    d.csv = true;
    d.header = true;
    // The byte order mark is removed before the header. A quoted CRLF is kept as "\n" in the
    // synopsis.
    const ImportResult r = Import("\xEF\xBB\xBFTitle,Year,Synopsis\r\n"
                                  "\"Crouching Tiger, Hidden Dragon\",2000,\"Two warriors;\r\none sword\"\r\n"
                                  "\"The \"\"Thin\"\" Man\",1934,\r\n"
                                  "lonely\r\n",
                                  d);
    EXPECT_EQ(ImportResultText(r), "Read 3 lines.\nImported 2 movies successfully.\nLines not imported:\n"
                                   "line 5: only one field");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Crouching Tiger, Hidden Dragon", "The \"Thin\" Man"}));
    std::string synopsis;
    ASSERT_TRUE(db.GetMovieSynopsis(db.MovieOfDisc(DiscOf("Crouching Tiger, Hidden Dragon")), synopsis));
    EXPECT_EQ(synopsis, "Two warriors;\none sword");
}

TEST_F(ImportTest, IMDbPresetMapsColumnsByNameAndLeavesOutWhatIsNoMovie)
{
    // A ratings file of today, and an older list without "Your Rating" and
    // "Original Title", its columns in another order.
    const std::string ratings =
        "Const,Your Rating,Date Rated,Title,Original Title,URL,Title Type,IMDb Rating,Runtime (mins),Year,Genres,"
        "Num Votes,Release Date,Directors\n"
        "tt0093870,8,2020-01-02,RoboCop,RoboCop,https://x/tt0093870/,Movie,7.6,102,1987,\"Action, Crime, Sci-Fi\","
        "250000,1987-07-17,Paul Verhoeven\n"
        "tt0903747,10,2020-01-03,Breaking Bad,Breaking Bad,https://x/tt0903747/,TV Series,9.5,49,2008,"
        "\"Crime, Drama\",2000000,2008-01-20,\n"
        "tt0108052,9,2020-01-04,\"Schindler's List\",Schindler's List,https://x/,movie,9.0,195,1993,"
        "\"Biography, Drama\",1400000,1993-11-30,Steven Spielberg\n"
        "tt0088846,,2020-01-05,Brazil,Brazil,https://x/,TV Movie,7.9,132,1985,Sci-Fi,200000,1985-02-20,"
        "\"Terry Gilliam, and, Somebody Else\"\n";
    const std::string list = "Position,Const,Created,Modified,Description,Title,URL,Title Type,IMDb Rating,"
                             "Runtime (mins),Year,Genres,Num Votes,Release Date,Directors\n"
                             "1,tt0062622,,,,2001: A Space Odyssey,https://x/,Video,8.3,149,1968,\"Adventure, "
                             "Sci-Fi\",600000,1968-04-02,Stanley Kubrick\n";

    std::vector<std::string> lines;
    WriteFileBytes(dir.File("ratings.csv"), ratings);
    ASSERT_TRUE(ReadImportLines(dir.File("ratings.csv"), lines));
    ImportDescription d;
    d.path = dir.File("ratings.csv");
    std::string error;
    // The preset finds its columns by their header names and sets both the CSV and header flags.
    // The same call works for the list below, whose columns come in another order.
    ASSERT_TRUE(ApplyImportPreset(kImportPresetIMDb, lines, d, error)) << error;
    EXPECT_TRUE(d.csv && d.header);
    const ImportResult r = RunImport(db, d);
    // Rows whose Title Type is not a movie kind are skipped with a reason. "movie" in lower case
    // and "TV Movie" are both accepted.
    EXPECT_EQ(ImportResultText(r), "Read 4 lines.\nImported 3 movies successfully.\nLines not imported:\n"
                                   "line 3: not a movie (Title Type \"TV Series\")");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"RoboCop", "Schindler's List", "Brazil"}));
    const long robocop = db.MovieOfDisc(DiscOf("RoboCop"));
    // The Genres field "Action, Crime, Sci-Fi" becomes three categories.
    EXPECT_EQ(Column("SELECT categoryname FROM category JOIN moviecategory USING (categoryid) WHERE movieid = " +
                     std::to_string(robocop) + " ORDER BY categoryname"),
              (std::vector<std::string>{"Action", "Crime", "Sci-Fi"}));
    EXPECT_EQ(Count("SELECT runtime FROM movie WHERE movieid = " + std::to_string(robocop)), 102);
    // The director field of Brazil gives two directors: the lone "and" is dropped, as it is in
    // cast fields.
    EXPECT_EQ(Column("SELECT directorname FROM director ORDER BY directorid"),
              (std::vector<std::string>{"Paul Verhoeven", "Steven Spielberg", "Terry Gilliam", "Somebody Else"}));
    std::string notes;
    unsigned char rating = 0;
    ASSERT_TRUE(db.GetDiscNotes(DiscOf("RoboCop"), notes, rating));
    // Your Rating 8 is stored as 80.
    EXPECT_EQ(rating, 80);
    // Brazil has an empty Your Rating and is still stored as owned.
    EXPECT_TRUE(db.IsOwned(DiscOf("Brazil")));

    WriteFileBytes(dir.File("list.csv"), list);
    ASSERT_TRUE(ReadImportLines(dir.File("list.csv"), lines));
    // The description is reset so that nothing mapped for the ratings file carries over to the
    // list.
    d = ImportDescription();
    d.path = dir.File("list.csv");
    ASSERT_TRUE(ApplyImportPreset(kImportPresetIMDb, lines, d, error)) << error;
    // The list's row has Title Type "Video" and is imported.
    EXPECT_EQ(RunImport(db, d).imported, 1);
    EXPECT_EQ(Titles().back(), "2001: A Space Odyssey");

    // A file without the title column is not that export.
    d = ImportDescription();
    // Without a Title column the preset does not apply, and its error names the missing column.
    EXPECT_FALSE(ApplyImportPreset(kImportPresetIMDb, {"Name,Year", "x,1"}, d, error));
    EXPECT_NE(error.find("Title"), std::string::npos);
}

TEST_F(ImportTest, LetterboxdPresetSendsTheWatchlistToTheWishlist)
{
    struct Case {
        const char *file;
        const char *contents;
        bool wished;
    } const cases[] = {
        {"watched.csv", "Date,Name,Year,Letterboxd URI\n2021-01-01,Heat,1995,https://x/a\n", false},
        {"watchlist.csv",
         "Date,Name,Year,Letterboxd URI\n2021-01-02,\"Crouching Tiger, Hidden Dragon\",2000,"
         "https://x/b\n",
         true},
        {"diary.csv",
         "Date,Name,Year,Letterboxd URI,Rating,Rewatch,Tags,Watched Date\n"
         "2021-01-03,Child's Play,1988,https://x/c,3.5,,horror,2021-01-03\n",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> lines;
        WriteFileBytes(dir.File(c.file), c.contents);
        ASSERT_TRUE(ReadImportLines(dir.File(c.file), lines));
        ImportDescription d;
        d.path = dir.File(c.file);
        std::string error;
        ASSERT_TRUE(ApplyImportPreset(kImportPresetLetterboxd, lines, d, error)) << error;
        const ImportResult r = RunImport(db, d);
        EXPECT_EQ(r.imported, 1);
        const std::string title = Titles().back();
        EXPECT_EQ(db.IsWished(DiscOf(title)), c.wished);
        // Every disc is either wished or owned, never both, and never neither.
        EXPECT_EQ(db.IsOwned(DiscOf(title)), !c.wished);
    }
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Heat", "Crouching Tiger, Hidden Dragon", "Child's Play"}));
    EXPECT_EQ(Column("SELECT year FROM movie ORDER BY movieid"), (std::vector<std::string>{"1995", "2000", "1988"}));
}

TEST_F(ImportTest, XmlExportImportedIntoAnotherFileExportsTheSame)
{
    // The title and names carry XML special characters, apostrophes, a comma inside a director
    // name, and an ampersand in a category. The round trip below has to keep them all.
    const long tom = Movie("Tom & Jerry's <\"Best\">");
    ASSERT_TRUE(db.AddLinkByName(linkDirector, tom, "Anna O'Neil"));
    ASSERT_TRUE(db.AddLinkByName(linkDirector, tom, "Bo, Jr."));
    ASSERT_TRUE(db.AddLinkByName(linkCategory, tom, "Comedy"));
    ASSERT_TRUE(db.AddLinkByName(linkCategory, tom, "Kids & Family"));
    const long alpha = Movie("Alpha \xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(db.AddLinkByName(linkCategory, alpha, "Drama"));
    // Alpha gets two owned discs, and Tom and Zorro one each: four owned discs in all, plus one
    // disc not owned.
    for (long movie : {tom, alpha, alpha, Movie("Zorro")})
        ASSERT_TRUE(db.MarkOwned(Disc(movie), std::nullopt, -1, -1, -1, std::nullopt));
    Disc(Movie("Not owned"));
    const std::string exported = dir.File("out.xml");
    std::string error;
    ASSERT_TRUE(ExportXmlFile(db, exported, error)) << error;

    CQuillDatabase other;
    ASSERT_NO_FATAL_FAILURE(OpenOther(other));
    ImportDescription d;
    d.kind = importXml;
    d.path = exported;
    const ImportResult r = RunImport(other, d);
    // Four entries are read and imported, which is the four owned discs. The disc that is not
    // owned does not arrive.
    EXPECT_EQ(ImportResultText(r), "Read 4 lines.\nImported 4 movies successfully.");
    ASSERT_TRUE(ExportXmlFile(other, dir.File("again.xml"), error)) << error;
    // The re-export has to be byte for byte the same as the first export.
    EXPECT_EQ(ReadFileBytes(dir.File("again.xml")), ReadFileBytes(exported));

    // Merged into a file that has discs already, the export's discs are added.
    EXPECT_EQ(RunImport(db, d).imported, 4);
    // The four discs are added beside the four already there, giving eight owned.
    EXPECT_EQ(db.CountOwned(), 8);

    // A file that is not such an export changes nothing and says why.
    WriteFileBytes(dir.File("bad.xml"), "<?xml version=\"1.0\"?>\n<Other><DVD/></Other>\n");
    d.path = dir.File("bad.xml");
    ImportResult bad = RunImport(other, d);
    EXPECT_FALSE(bad.opened);
    // A root element other than the export's is refused, and the error names it.
    EXPECT_NE(bad.error.find("<Other>"), std::string::npos);
    WriteFileBytes(dir.File("bad.xml"), "<QuillCollection><DVD><title>x</DVD></QuillCollection>");
    bad = RunImport(other, d);
    EXPECT_FALSE(bad.opened);
    // Badly nested tags are refused, and the error gives the line where parsing stopped.
    EXPECT_NE(bad.error.find("line 1"), std::string::npos);
}

TEST_F(ImportTest, TextExportImportedAsATitleListKeepsTitlesAndStates)
{
    // One title holds a comma and apostrophes, which a title list has to keep as one title.
    for (const char *title : {"Heat", "Child's Play", "Alien, the director's cut"})
        ASSERT_TRUE(db.MarkOwned(Disc(Movie(title)), std::nullopt, -1, -1, -1, std::nullopt));
    const std::string exported = dir.File("out.txt");
    std::string error;
    ASSERT_TRUE(ExportTextFile(db, exported, error)) << error;

    CQuillDatabase other;
    ASSERT_NO_FATAL_FAILURE(OpenOther(other));
    ImportDescription d;
    d.kind = importTitleList;
    d.path = exported;
    EXPECT_EQ(RunImport(other, d).imported, 3);
    ASSERT_TRUE(ExportTextFile(other, dir.File("again.txt"), error)) << error;
    // Importing the text export as a title list and exporting again gives the same bytes, and all
    // three discs come back owned.
    EXPECT_EQ(ReadFileBytes(dir.File("again.txt")), ReadFileBytes(exported));
    EXPECT_EQ(other.CountOwned(), 3);
}
