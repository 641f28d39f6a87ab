#include <gtest/gtest.h>

#include <cstring>

#include "filter/TextUtil.h"

namespace {
std::string Encode(const char *text)
{
    std::string out = "stale";
    return EncodeURI(text, out);
}
std::string Decode(const char *text)
{
    std::string out = "stale";
    return DecodeURI(text, out);
}
std::string Html(const char *text)
{
    std::string out = "stale";
    return EncodeHTML(text, out);
}

CStringList Split(const std::string &line, char separator)
{
    CStringList fields;
    EXPECT_EQ(ParseLine(line, separator, fields), 1);
    return fields;
}
} // namespace

TEST(TextUtil, EncodeURI)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Star Wars: Episode I", "Star%20Wars%3a%20Episode%20I"},
        {"it's (1999)!", "it's%20(1999)!"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"a\nb", "a%0ab"},
        {"\xE9t\xE9", "%e9t%e9"},
        {"caf\xC3\xA9", "caf%c3%a9"}, // each byte of a UTF-8 character on its own
        {"a&b=c/d?e+f%g#", "a%26b%3dc%2fd%3fe%2bf%25g%23"},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Encode(in), out) << in;
    EXPECT_EQ(Encode(nullptr), "");
}

TEST(TextUtil, DecodeURI)
{
    const std::pair<const char *, const char *> cases[] = {
        {"a%2fb+c", "a/b+c"},
        {"%41%42", "AB"},
        {"%4G", "@"}, // a non-hex digit counts as 0
        {"%4a%4A", "JJ"},
        {"caf%c3%a9", "caf\xC3\xA9"},
        {"abc%4", "abc"}, // escape cut short: decoding ends there
        {"abc%", "abc"},
        {"a%00b", "a"}, // a decoded zero ends the text
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Decode(in), out) << in;
    EXPECT_EQ(Decode(nullptr), "");

    // The input is read no further than its end: a buffer ending in "%4"
    // right at a page boundary would crash otherwise under the sanitizers.
    const char tail[] = {'x', '%', '4', '\0'};
    EXPECT_EQ(Decode(tail), "x");
    // Encoding and decoding are inverse for every byte but zero.
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(Decode(Encode(all.c_str()).c_str()), all);
}

TEST(TextUtil, EncodeHTML)
{
    EXPECT_EQ(Html("<a&b\"c>"), "&lt;a&amp;b&quot;c&gt;");
    EXPECT_EQ(Html("it's\r\n\xE9"), "it's\r\n\xE9");
    EXPECT_EQ(Html("\"\"\"\""), "&quot;&quot;&quot;&quot;");
    EXPECT_EQ(Html("\"\"\"\"").size(), 24u);
    EXPECT_EQ(Html(nullptr), "");
}

TEST(TextUtil, ParseLine)
{
    struct Case {
        std::string line;
        char separator;
        CStringList fields;
    } const cases[] = {
        {"one, 'two, three' ,\"four\"", ',', {"one", "'two, three'", "four"}},
        {"a\\,b,c", ',', {"a\\,b", "c"}},
        {"   ", ',', {}},
        {"", ',', {}},
        {"\t", ',', {""}},
        {"a,", ',', {"a", ""}},
        {",,", ',', {"", "", ""}},
        {"  a  ,\tb\r\n", ',', {"a", "b"}},
        {"'x,y',\"p'q\"", ',', {"x,y", "p'q"}}, // the other quote inside is plain text
        {"'a\\'b,c", ',', {"'a\\'b", "c"}},     // no backslash escape inside quotes
        {"\\\"a,b", ',', {"\\\"a", "b"}},       // an escaped quote opens nothing
        {"x\\", ',', {"x\\"}},                  // a final backslash stays
        {"' padded '", ',', {"padded"}},
        // A quote inside a field is text: the line keeps all its fields.
        {"Child's Play;1988;Tom Holland", ';', {"Child's Play", "1988", "Tom Holland"}},
        {"Bill & Ted's Excellent Adventure;1989", ';', {"Bill & Ted's Excellent Adventure", "1989"}},
        {"C'era una volta il West;Sergio Leone's", ';', {"C'era una volta il West", "Sergio Leone's"}},
        {"The \"Thin\" Man,1934", ',', {"The \"Thin\" Man", "1934"}},
        {"Peter O'Toole, Omar Sharif", ',', {"Peter O'Toole", "Omar Sharif"}},
        {"'a'b',c", ',', {"a'b", "c"}}, // a closed quote does not reopen
        // Doubled quotes inside quotes stand for one.
        {"\"Say \"\"when\"\"\",x", ',', {"Say \"when\"", "x"}},
        {"'It''s',x", ',', {"It's", "x"}},
        {"\"\"\"\",x", ',', {"\"", "x"}},
        {"\"\",x", ',', {"", "x"}},
        {"a\"\"b,x", ',', {"a\"\"b", "x"}}, // outside quotes nothing is doubled
        // A quote that opens after blanks still quotes; one that never closes is text.
        {"x,  \"a,b\"", ',', {"x", "\"a,b\""}},
        {"'Round Midnight;1986", ';', {"'Round Midnight", "1986"}},
        {"\"half, open", ',', {"\"half", "open"}},
        {"actor/Cary Grant/2", '/', {"actor", "Cary Grant", "2"}},
        {"2 hrs. 15 mins.", ' ', {"2", "hrs.", "15", "mins."}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Split(c.line, c.separator), c.fields) << c.line;

    CStringList fields{"kept"};
    ParseLine(std::string("n,m"), ',', fields);
    EXPECT_EQ(fields, (CStringList{"kept", "n", "m"})); // appends

    char line[] = "a,'b,c',d";
    CStringList out;
    EXPECT_EQ(ParseLine(line, ',', out), 1);
    EXPECT_STREQ(line, "a,'b,c',d"); // the line is given back unchanged
}

TEST(TextUtil, ParseBool)
{
    for (const char *yes : {"1", "Y", "y", "yes", "Yes", "10"})
        EXPECT_TRUE(ParseBool(yes)) << yes;
    for (const char *no : {"", "true", "T", "0", " 1", "n"})
        EXPECT_FALSE(ParseBool(no)) << no;
}

TEST(TextUtil, ParseValues)
{
    const std::pair<const char *, long> longs[] = {
        {"", 0},
        {"none", 0},
        {"-5", 5},
        {"1,500", 1},
        {"approx. 120 min.", 120},
        {"007", 7},
        {"99999999999999999999999", LONG_MAX},
    };
    for (const auto &[in, out] : longs)
        EXPECT_EQ(ParseValueLong(in), out) << in;

    const std::pair<const char *, double> doubles[] = {
        {"$24.98", 24.98}, {".5", 0.5},    {"1,299.99", 1.0}, {"24,98", 24.0},   {"", 0.0},
        {"free", 0.0},     {"1.2.3", 1.2}, {",5", 0.0},       {"price: 7", 7.0},
    };
    for (const auto &[in, out] : doubles)
        EXPECT_DOUBLE_EQ(ParseValueDouble(in), out) << in;
}

TEST(TextUtil, SanitizeList)
{
    CStringList list{"and", "Tom", "and", "And", "and", "Jerry", "and "};
    SanitizeList(list);
    EXPECT_EQ(list, (CStringList{"Tom", "And", "Jerry", "and "}));
}

TEST(TextUtil, StringHelpers)
{
    using namespace quilltext;
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a ", " "), "  a");
    EXPECT_EQ(TrimRight("R2 [CC]", "C[] "), "R2");
    EXPECT_TRUE(EqualsNoCase("Click for LARGER", "click for larger"));
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
    EXPECT_EQ(ToLower("ENGLISH \xC3\x89"), "english \xC3\x89");
    EXPECT_EQ(ReplaceAll("a+b+c", "+", " "), "a b c");
    EXPECT_EQ(ReplaceAll("&amp;amp;", "&amp;", "&"), "&amp;"); // no rescanning of what it wrote
}
