// Parsing a page and writing its body back, beside gumbo parsing the same
// page and a plain walk of its tree writing the body back (the least work
// that yields a tree and the text of it). Both sides' answer: the start and
// end tags they wrote, which differ if either writes less of the page.
#include "RatioReporter.h"
#include "html/HtmlDocument.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <cstdint>
#include <string>

namespace {

// A page of about 500 KB written the way shop and database pages of that
// time were: layout tables, fonts, unquoted attributes, missing end tags.
const std::string &Page()
{
    // Built once on first call and shared by both benchmarks; rows are appended until the page
    // reaches the target size, so it ends a little past it.
    static const std::string page = [] {
        std::string html = "<html><head><title>Search results</title>"
                           "<style>td { font-family: Arial }</style></head>\n"
                           "<body bgcolor=#FFFFFF link=#003366><center>\n"
                           "<table width=\"100%\" border=0 cellpadding=2 cellspacing=0>\n";
        // The size in bytes is BenchSize's value times 1024, so 500 means 512,000 bytes.
        const size_t size = static_cast<size_t>(BenchSize(500, 20)) * 1024;
        for (int i = 0; html.size() < size; ++i) {
            // The row index n makes the image, link and comment text differ between rows.
            const std::string n = std::to_string(i);
            html += "<tr bgcolor=#9BBF9A><td valign=top width=60><img src=\"/Graphics/Movies/" + n +
                    ".jpg\" width=50 height=70 alt=\"\" border=0>\n"
                    "<td><font size=2 face=\"Verdana, Arial\"><a href=\"/Exec/movie.asp?id=" +
                    n + "&amp;src=list\"><b>Movie " + n +
                    ": Special Edition</b></a><br>\n"
                    "<b>Released:</b> 1/2/1999 &nbsp;|&nbsp; List Price: $29.99<br>\n"
                    "Starring <a href=\"Name?Weaver,+Sigourney\">Sigourney Weaver</a>, "
                    "<a href=Name?Hurt,+John>John Hurt</a> &amp; others<p>Dolby Digital 5.1, "
                    "Widescreen 2.35:1 &mdash; region 1 <!-- stock " +
                    n +
                    " -->\n"
                    "<td align=right nowrap><font size=1>In stock</font>\n";
        }
        // The closing markup is added after the loop, so the size test counts only the rows.
        html += "</table></center>\n<hr noshade size=1>\n<p>&copy; 2000</body></html>\n";
        return html;
    }();
    return page;
}

// The tags of serialised HTML: start tags and end tags counted apart. Text
// and attribute values escape "<", so only markup counts.
std::uint64_t TagCounts(const std::string &html)
{
    std::uint64_t starts = 0, ends = 0;
    // Each '<' that has a following character is classed by that character: a letter begins a
    // start tag and '/' an end tag; '<!--' and a '<' in the last position count as neither.
    for (size_t i = html.find('<'); i != std::string::npos && i + 1 < html.size(); i = html.find('<', i + 1)) {
        const char next = html[i + 1];
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z'))
            ++starts;
        else if (next == '/')
            ++ends;
    }
    // Ends take the low 24 bits and starts the bits above: 3 starts and 2 ends give 3 * 16777216 +
    // 2 = 50331650.
    return starts << 24 | ends;
}

// Elements that the walk writes without children or an end tag.
bool IsVoid(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR: return true;
    default: return false;
    }
}

// Text escapes &, < and >; attribute values, written inside double quotes, escape & and the quote.
void AppendEscaped(std::string &out, const char *text, bool attribute)
{
    for (const char *c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += attribute ? "<" : "&lt;"; break;
        case '>': out += attribute ? ">" : "&gt;"; break;
        case '"': out += attribute ? "&quot;" : "\""; break;
        default: out += *c;
        }
    }
}

// A plain serialisation of a gumbo node's children.
void AppendChildren(const GumboNode *node, std::string &out)
{
    // Recurses once per element level, so stack depth follows the tree's depth; every attribute
    // value is written double-quoted, whatever quoting the source used.
    const GumboVector &children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        switch (child->type) {
        case GUMBO_NODE_ELEMENT: {
            // The lower-case name gumbo gives the tag, reused below for the end tag.
            const char *name = gumbo_normalized_tagname(child->v.element.tag);
            out += '<';
            out += name;
            const GumboVector &attributes = child->v.element.attributes;
            for (unsigned a = 0; a < attributes.length; ++a) {
                const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[a]);
                out += ' ';
                out += attribute->name;
                out += "=\"";
                AppendEscaped(out, attribute->value, true);
                out += '"';
            }
            out += '>';
            if (!IsVoid(child->v.element.tag)) {
                AppendChildren(child, out);
                out += "</";
                out += name;
                out += '>';
            }
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE: AppendEscaped(out, child->v.text.text, false); break;
        case GUMBO_NODE_CDATA: out += child->v.text.text; break;
        case GUMBO_NODE_COMMENT:
            out += "<!--";
            out += child->v.text.text;
            out += "-->";
            break;
        default: break;
        }
    }
}

// Looks for the body element among the root's direct children and returns nullptr if there is
// none; with no body, the baseline's output stays empty.
const GumboNode *Body(const GumboNode *root)
{
    const GumboVector &children = root->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY)
            return child;
    }
    return nullptr;
}

void ParsePage_baseline(benchmark::State &state)
{
    const std::string &page = Page();
    std::string html;
    for (auto _ : state) {
        // Parsing, serialising and freeing all happen inside the loop, so each iteration pays for
        // the whole tree.
        GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
        // clear keeps the string's capacity, so later iterations reuse the buffer; after the loop,
        // html holds the last body written, the one the answer counts.
        html.clear();
        if (const GumboNode *body = Body(output->root))
            AppendChildren(body, html);
        benchmark::DoNotOptimize(html.data());
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    ReportAnswer(state, TagCounts(html));
    // Iterations times page size gives bytes per second for the report.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(ParsePage_baseline)->Name("ParsePage/baseline")->Unit(benchmark::kMillisecond);

void ParsePage_quill(benchmark::State &state)
{
    const std::string &page = Page();
    std::string html;
    for (auto _ : state) {
        IHTMLDocument2 doc(ParseHtmlDocument(page, "http://www.dvdempire.com/Exec/search.asp"));
        // The answer, like the baseline's, counts tags in the last iteration's body markup only.
        html = IHTMLElement(doc.GetBody()).GetInnerHTML();
        benchmark::DoNotOptimize(html.data());
    }
    ReportAnswer(state, TagCounts(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(ParsePage_quill)->Name("ParsePage/quill")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunRatioBenchmarks(argc, argv, {{"ParsePage", 2.0}}); }
