// Inner text is the rendered text: tags gone, entities decoded, white space
// folded, blocks and <BR> as "\r\n".
#include "HtmlTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char *source;
    const char *expected;
};

class TextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextTest, BodyInnerText) { EXPECT_EQ(BodyText(GetParam().source), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Rendering, TextTest,
                         ::testing::Values(
                             // White space folds to one blank and goes at the ends of lines.
                             TextCase{"  a  \t b\n c  ", "a b c"}, TextCase{" <b> x </b> y <i>z</i>", "x y z"},
                             TextCase{"a<b>b</b>c", "abc"},
                             // Blocks and rows start lines; a paragraph leaves an empty line.
                             TextCase{"<div>a</div><div>b</div>", "a\r\nb"}, TextCase{"x<h1>T</h1>y", "x\r\nT\r\ny"},
                             TextCase{"<div><div><div>a </div></div></div> <div>b</div>", "a\r\nb"},
                             TextCase{"<p>a</p><p>b</p>", "a\r\n\r\nb"}, TextCase{"<ul><li>a<li>b</ul>", "a\r\nb"},
                             TextCase{"<table><tr><td>a<td>b<tr><td> c </table>after", "a b\r\nc\r\nafter"},
                             // <BR> always breaks, also twice; one at the end of a block adds nothing.
                             TextCase{"a<br>b", "a\r\nb"}, TextCase{"a<br><br>b", "a\r\n\r\nb"},
                             TextCase{"a <br> b", "a\r\nb"}, TextCase{"<div>a<br></div>b", "a\r\nb"},
                             // Entities decoded; a no-break space stays one.
                             TextCase{"&amp;&lt;&gt;&quot;&nbsp;x&#233;", "&<>\"\xC2\xA0x\xC3\xA9"},
                             // Preformatted text keeps its blanks and lines.
                             TextCase{"<pre> a\n  b</pre>c", " a\r\n  b\r\nc"},
                             // Scripts, styles, comments and the head are not rendered.
                             TextCase{"<script>x()</script>a<style>p{}</style><!-- c -->b<noscript>n</noscript>", "ab"},
                             TextCase{"<title>t</title>body", "body"}));

TEST(TextTest, ScriptsAndTitlesAnswerTheirOwnText)
{
    IHTMLDocument2 doc = Parse("<title>A &amp; B</title><script id=s>if (a < b) go();</script>");
    IHTMLElementCollection all(doc.GetAll());
    EXPECT_EQ(IHTMLElement(all.item(2)).GetInnerText(), "A & B");
    EXPECT_EQ(ById(doc, "s").GetInnerText(), "if (a < b) go();");
}

} // namespace
