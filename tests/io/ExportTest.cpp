// The text and XML exports of the owned discs, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "io/CollectionExport.h"
#include "io/XmlDocument.h"
#include "tests/db/CatalogueFixture.h"

using namespace quill;

namespace {

class ExportTest : public CCatalogueTest {
protected:
    // Adds a disc for the movie and marks it owned, passing the optional person through to
    // MarkOwned.
    long OwnedDisc(long movie, long person = -1)
    {
        const long dvd = Disc(movie);
        EXPECT_TRUE(db.MarkOwned(dvd, std::nullopt, -1, -1, -1, std::nullopt, person));
        return dvd;
    }
    std::string Text()
    {
        std::ostringstream out;
        WriteTextExport(db, out);
        return out.str();
    }
    std::string Xml()
    {
        std::ostringstream out;
        WriteXmlExport(db, out);
        return out.str();
    }
    // Reads a fixture file from the IO_FIXTURES directory byte for byte, line ends included.
    static std::string Expected(const std::string &name) { return ReadFileBytes(IO_FIXTURES "/" + name); }
    // xmllint's verdict on the text. The set-up installs it, so a missing
    // tool fails the check rather than passing it unread.
    testing::AssertionResult WellFormed(const std::string &xml)
    {
        // The shell probe fails when xmllint is not on the path. The file name is single quoted
        // for the shell.
        if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
            return testing::AssertionFailure() << "xmllint is not installed (scripts/install-deps.sh)";
        const std::string path = dir.File("check.xml");
        WriteFileBytes(path, xml);
        if (std::system(("xmllint --noout '" + path + "'").c_str()) != 0)
            return testing::AssertionFailure() << "xmllint refuses the document";
        return testing::AssertionSuccess();
    }
};

// With nothing owned, the text export is empty and the XML holds only the declaration and an empty
// root, each line ending in CRLF.
TEST_F(ExportTest, NothingOwnedGivesAnEmptyListAndTheThreeLineDocument)
{
    Disc(Movie("Not mine"));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Xml(), "<?xml version=\"1.0\"?>\r\n<QuillCollection>\r\n</QuillCollection>\r\n");
}

TEST_F(ExportTest, OwnedDiscsInTitleOrderMatchTheExpectedFiles)
{
    // The title holds every character that needs escaping in XML, and an apostrophe also appears
    // in the director's name.
    const long tom = Movie("Tom & Jerry's <\"Best\">");
    ASSERT_TRUE(db.AddLinkByName(linkDirector, tom, "Anna O'Neil"));
    ASSERT_TRUE(db.AddLinkByName(linkCategory, tom, "Comedy"));
    ASSERT_TRUE(db.AddLinkByName(linkCategory, tom, "Kids & Family"));
    OwnedDisc(tom);
    OwnedDisc(Movie("Zorro")); // neither director nor category
    const long alpha = Movie("Alpha");
    ASSERT_TRUE(db.AddLinkByName(linkDirector, alpha, "Bo"));
    // Owning the same movie twice gives two rows, not one.
    OwnedDisc(alpha); // owned twice: two rows
    OwnedDisc(alpha);
    Disc(Movie("Unowned"));
    OwnedDisc(Movie("Theirs"), Person("Someone else"));

    EXPECT_EQ(Text(), Expected("owned.txt"));
    EXPECT_EQ(Xml(), Expected("owned.xml"));
    EXPECT_TRUE(WellFormed(Xml()));

    // The files are the same bytes.
    std::string error;
    // The file writers must give the same bytes as the stream exports.
    ASSERT_TRUE(ExportXmlFile(db, dir.File("out.xml"), error));
    EXPECT_EQ(ReadFileBytes(dir.File("out.xml")), Expected("owned.xml"));
    ASSERT_TRUE(ExportTextFile(db, dir.File("out.txt"), error));
    EXPECT_EQ(ReadFileBytes(dir.File("out.txt")), Expected("owned.txt"));
}

TEST_F(ExportTest, ADiscsBarcodeFollowsItsCategories)
{
    const long heat = Movie("Heat");
    ASSERT_TRUE(db.AddLinkByName(linkCategory, heat, "Crime"));
    const long dvd = OwnedDisc(heat);
    // The barcode is set by SQL directly. In the XML it follows the categories, each value on its
    // own line between CRLFs.
    ASSERT_TRUE(db.Connection().Execute("UPDATE dvd SET upc = '085391163121' WHERE dvdid = " + std::to_string(dvd)));
    EXPECT_EQ(Xml(),
              "<?xml version=\"1.0\"?>\r\n<QuillCollection>\r\n  <DVD>\r\n    <title>\r\nHeat\r\n    </title>\r\n"
              "    <category>\r\nCrime\r\n    </category>\r\n    <barcode>\r\n085391163121\r\n    </barcode>\r\n"
              "  </DVD>\r\n</QuillCollection>\r\n");
}

TEST_F(ExportTest, AnyTitleGivesWellFormedXmlAndTheTextExportKeepsItAsStored)
{
    OwnedDisc(Movie("Bell\x07 and\x0B more\ttab\x1F"));
    OwnedDisc(Movie("Non\xEF\xBF\xBE"
                    "char"));
    // The text export keeps control characters and U+FFFE as stored.
    EXPECT_EQ(Text(), "Bell\x07 and\x0B more\ttab\x1F\r\nNon\xEF\xBF\xBE"
                      "char\r\n");
    const std::string xml = Xml();
    // In the XML, bell, vertical tab and 0x1F are dropped while the tab stays, and U+FFFE becomes
    // U+FFFD.
    EXPECT_NE(xml.find("\r\nBell and more\ttab\r\n"), std::string::npos);
    EXPECT_NE(xml.find("\r\nNon\xEF\xBF\xBD"
                       "char\r\n"),
              std::string::npos);
    EXPECT_TRUE(WellFormed(xml));
    XmlElement root;
    std::string error;
    EXPECT_TRUE(ParseXml(xml, root, error)) << error;
    EXPECT_EQ(root.Children("DVD").size(), 2u);
    // The file is checked once written, and is the same text.
    ASSERT_TRUE(ExportXmlFile(db, dir.File("odd.xml"), error)) << error;
    EXPECT_EQ(ReadFileBytes(dir.File("odd.xml")), xml);
}

// A file holds whatever bytes a title was given; a server takes valid text only.
class ExportTestFileOnly : public ExportTest {};

TEST_F(ExportTestFileOnly, TitlesThatAreNoValidTextGiveWellFormedXml)
{
    // A lone surrogate and a bare Latin-1 byte are not valid UTF-8, yet the text export keeps them
    // as stored.
    OwnedDisc(Movie("Half \xED\xA0\x80 surrogate"));
    OwnedDisc(Movie("Latin \xE9 byte"));
    EXPECT_EQ(Text(), "Half \xED\xA0\x80 surrogate\r\nLatin \xE9 byte\r\n");
    const std::string xml = Xml();
    // The bare 0xE9 byte becomes U+FFFD in the XML.
    EXPECT_NE(xml.find("\r\nLatin \xEF\xBF\xBD byte\r\n"), std::string::npos);
    EXPECT_TRUE(WellFormed(xml));
    XmlElement root;
    std::string error;
    EXPECT_TRUE(ParseXml(xml, root, error)) << error;
    EXPECT_EQ(root.Children("DVD").size(), 2u);
}

TEST_F(ExportTest, AFileThatCannotBeCreatedIsReported)
{
    std::string error;
    // A missing directory makes the export fail and leaves an error message behind.
    EXPECT_FALSE(ExportXmlFile(db, dir.File("no/such/dir/x.xml"), error));
    EXPECT_FALSE(error.empty());
}

} // namespace
