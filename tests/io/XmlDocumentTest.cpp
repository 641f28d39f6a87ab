// XML text made fit for XML 1.0, and the reader that checks what the
// exports write.
#include <gtest/gtest.h>

#include "io/XmlDocument.h"

using namespace quill;

TEST(XmlDocument, SafeTextMendsWhatXmlCannotHold)
{
    // Each pair is input then expected output: tab, CR and LF pass through, other control
    // characters are dropped, and malformed bytes are replaced one by one rather than dropped.
    const std::pair<std::string, std::string> cases[] = {
        {"Am\xC3\xA9lie \xF0\x9F\x8E\xAC", "Am\xC3\xA9lie \xF0\x9F\x8E\xAC"}, // valid UTF-8 stays
        {"a\tb\r\nc", "a\tb\r\nc"},
        {"bell\x07 esc\x1B nul" + std::string(1, '\0'), "bell esc nul"}, // controls left out
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x\xEF\xBF\xBDy\xEF\xBF\xBDz"},  // U+FFFE, U+FFFF
        {"s\xED\xA0\x80t", "s\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDt"},    // an unpaired surrogate, byte by byte
        {"Am\xE9lie", "Am\xEF\xBF\xBDlie"},                              // not UTF-8
        {"cut \xC3", "cut \xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}, // overlong
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(XmlSafeText(in), out) << in;
}

TEST(XmlDocument, ReaderGivesElementsTextAndAttributes)
{
    XmlElement root;
    std::string error;
    // One document touching a byte order mark, the declaration, a comment, CRLF line ends, both
    // quote styles, the five predefined entities, decimal and hex character references and CDATA.
    ASSERT_TRUE(ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- c -->\r\n<List kind='a &amp; b'>\r\n"
                         "  <DVD>\r\n    <title>\r\nTom &amp; Jerry&apos;s &lt;&quot;Best&quot;&gt; &#233;&#x1F3AC;"
                         "<![CDATA[ <raw> ]]>\r\n    </title>\r\n  </DVD>\r\n  <DVD/>\r\n</List>\r\n",
                         root, error))
        << error;
    EXPECT_EQ(root.name, "List");
    ASSERT_EQ(root.attributes.size(), 1u);
    EXPECT_EQ(root.attributes[0].second, "a & b");
    ASSERT_EQ(root.Children("DVD").size(), 2u);
    const XmlElement *title = root.Children("DVD")[0]->Children("title").at(0);
    // Text is kept as written around the content, CRLF and indentation included, with references
    // turned into UTF-8 and CDATA content copied raw.
    EXPECT_EQ(title->text, "\r\nTom & Jerry's <\"Best\"> \xC3\xA9\xF0\x9F\x8E\xAC <raw> \r\n    ");
    // A self-closing element has no children.
    EXPECT_TRUE(root.Children("DVD")[1]->children.empty());
}

TEST(XmlDocument, ReaderRefusesWhatIsNotWellFormed)
{
    // Each entry breaks one rule: empty or unclosed input, mismatched or crossed tags, two roots,
    // text outside the root, unknown or unterminated references, references to characters XML
    // forbids, a bare < or ]]> in text, unquoted or repeated attributes, < in an attribute value,
    // a DTD, -- inside a comment, disallowed or malformed bytes, and a name starting with a digit.
    const char *const bad[] = {
        "",
        "<a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a/><b/>",
        "text<a/>",
        "<a/>text",
        "<a>&nbsp;</a>",
        "<a>&amp</a>",
        "<a>&#0;</a>",
        "<a>&#xFFFE;</a>",
        "<a>x < y</a>",
        "<a>]]></a>",
        "<a b=c/>",
        "<a b='1' b='2'/>",
        "<a b='<'/>",
        "<!DOCTYPE a [<!ENTITY x 'y'>]><a>&x;</a>",
        "<a><!-- a -- b --></a>",
        "<a>\xEF\xBF\xBE</a>",
        "<a>\xED\xA0\x80</a>",
        "<a>\xE9</a>",
        "<a>\x01</a>",
        "<1a/>",
    };
    for (const char *text : bad) {
        XmlElement root;
        std::string error;
        EXPECT_FALSE(ParseXml(text, root, error)) << text;
        // Each error message must start with "line ".
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text << ": " << error;
    }
    // Nesting deeper than any export is refused, not recursed into.
    std::string deep;
    // 100000 opening tags, each nested in the one before.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    XmlElement root;
    std::string error;
    EXPECT_FALSE(ParseXml(deep, root, error));
}
