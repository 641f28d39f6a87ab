// Inner and outer HTML come out the way the old browser wrote them: the site
// filters search that text for fixed markers and the page templates copy it.
#include "HtmlTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct SerializeCase {
    const char *source;
    const char *expected;
};

class SerializeTest : public ::testing::TestWithParam<SerializeCase> {};

TEST_P(SerializeTest, BodyInnerHtml) { EXPECT_EQ(BodyHtml(GetParam().source), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Rules, SerializeTest,
    ::testing::Values(
        // Tag names upper case, whatever the source wrote.
        SerializeCase{"<h1><strong>Alien</strong></h1>", "<H1><STRONG>Alien</STRONG></H1>"},
        SerializeCase{"<TABLE BORDER=0><TR><TD>x</TD></TR></TABLE>",
                      "<TABLE border=0><TBODY><TR><TD>x</TD></TR></TBODY></TABLE>"},
        SerializeCase{"<foo:bar x=1>t</foo:bar>", "<FOO:BAR x=1>t</FOO:BAR>"},
        // Attribute names in the browser's letter case; others lower case.
        SerializeCase{"<table cellpadding=0 cellspacing='0' bordercolor=red><tr valign=top bgcolor=#ffffff>"
                      "<td colspan=2 rowspan=1 nowrap>x</table>",
                      "<TABLE cellPadding=0 cellSpacing=0 borderColor=red><TBODY><TR vAlign=top bgColor=#ffffff>"
                      "<TD colSpan=2 rowSpan=1 noWrap>x</TD></TR></TBODY></TABLE>"},
        SerializeCase{"<input MAXLENGTH=5 readonly tabindex=1 accesskey=k name=q>",
                      "<INPUT maxLength=5 readOnly tabIndex=1 accessKey=k name=q>"},
        SerializeCase{"<div CLASS=head ID=\"Main\" onClick=\"go()\">x</div>",
                      "<DIV class=head id=Main onclick=\"go()\">x</DIV>"},
        // Plain words and numbers bare, anything else quoted, addresses always.
        SerializeCase{"<font size=\"2\" face='Verdana, Arial' color=#9BBF9A>x</font>",
                      "<FONT size=2 face=\"Verdana, Arial\" color=#9BBF9A>x</FONT>"},
        SerializeCase{"<img src=a.gif alt=\"\" width=\"100%\" height=-1 title=\"two words\">",
                      "<IMG src=\"a.gif\" alt=\"\" width=\"100%\" height=-1 title=\"two words\">"},
        SerializeCase{"<a href=http://x/?a=1&b=2 target=_blank>go</a>",
                      "<A href=\"http://x/?a=1&amp;b=2\" target=_blank>go</A>"},
        SerializeCase{"<img alt='say \"hi\"' title=caf\xC3\xA9>",
                      "<IMG alt=\"say &quot;hi&quot;\" title=\"caf\xC3\xA9\">"},
        // Yes/no attributes by presence, wherever they stand and whatever value.
        SerializeCase{"<hr noshade size=1>", "<HR noShade size=1>"},
        SerializeCase{"<hr size=\"1\" NOSHADE=\"noshade\">", "<HR size=1 noShade>"},
        SerializeCase{"<select multiple><option selected value=1>a</select>",
                      "<SELECT multiple><OPTION selected value=1>a</OPTION></SELECT>"},
        // Void elements without end tag, also when written XML style.
        SerializeCase{"<br><img src=x><input><p>a<br/>b", "<BR><IMG src=\"x\"><INPUT><P>a<BR>b</P>"},
        // Text escaped; a no-break space as its entity.
        SerializeCase{"a &amp; b &lt;c&gt; &nbsp;d", "a &amp; b &lt;c&gt; &nbsp;d"},
        SerializeCase{"&copy &foo; &#233; &#x41; AT&T", "\xC2\xA9 &amp;foo; \xC3\xA9 A AT&amp;T"},
        // Scripts and styles as written; comments kept; a title's text escaped.
        SerializeCase{"x<script>if (a<b && c) x();</script><!-- c --><style>p>b{}</style>",
                      "x<SCRIPT>if (a<b && c) x();</SCRIPT><!-- c --><STYLE>p>b{}</STYLE>"},
        SerializeCase{"<textarea>a<b>&amp;</textarea>", "<TEXTAREA>a&lt;b&gt;&amp;</TEXTAREA>"},
        // A line feed that opens preformatted text survives a new parse.
        SerializeCase{"<pre>\n\nx</pre>", "<PRE>\n\nx</PRE>"},
        // End tags the page forgot are written; stray ones vanish.
        SerializeCase{"<p>one<p>two<li>x", "<P>one</P><P>two</P><LI>x</LI>"},
        SerializeCase{"</b>text</div></td>", "text"},
        SerializeCase{"<table><tr><td>1<td>2</table>", "<TABLE><TBODY><TR><TD>1</TD><TD>2</TD></TR></TBODY></TABLE>"}));

TEST(SerializeTest, OuterHtmlWrapsInnerHtml)
{
    IHTMLDocument2 doc = Parse("<div id=d class=x><b>t</b></div><img id=i src=a.gif>");
    EXPECT_EQ(ById(doc, "d").GetOuterHTML(), "<DIV id=d class=x><B>t</B></DIV>");
    EXPECT_EQ(ById(doc, "i").GetOuterHTML(), "<IMG id=i src=\"a.gif\">");
    EXPECT_EQ(ById(doc, "i").GetInnerHTML(), "");
}

TEST(SerializeTest, WholeDocumentKeepsDoctypeAndHead)
{
    IHTMLDocument2 doc = Parse("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
                               "<html><head><title>T</title><style>b{}</style></head><body bgcolor=white>x");
    EXPECT_EQ(SerializeHtmlDocument(doc.GetDispatch()),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
              "<HTML><HEAD><TITLE>T</TITLE><STYLE>b{}</STYLE></HEAD><BODY bgColor=white>x</BODY></HTML>");
    EXPECT_EQ(SerializeHtmlDocument(doc.GetBody()), "");
}

// Serialised content parses back to the same serialisation: templates copy
// outer HTML into inner HTML and read it again.
TEST(SerializeTest, OutputParsesBackToItself)
{
    const char *pages[] = {
        "<table width=100% bgcolor=#ffffff><tr><td nowrap>a &amp; b&nbsp;<a href='x?a=1&b=\"2\"'>l</a></table>",
        "<p>one<p>two<ul><li>x<li>y</ul><pre>\n\n p</pre><!-- c --><script>a<b</script>",
        "<font size=2 face=\"A, B\"><b>Released:</b> 1/2/1999</font><hr noshade><textarea>&lt;x</textarea>",
    };
    for (const char *page : pages) {
        const std::string once = BodyHtml(page);
        EXPECT_EQ(BodyHtml(once), once) << page;
    }
}

} // namespace
