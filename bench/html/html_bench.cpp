// Parsing a page and writing its body back, beside gumbo parsing the same
// page alone (the least work that yields a tree).
#include "RatioReporter.h"
#include "html/HtmlDocument.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

namespace {

// A page of about 500 KB written the way shop and database pages of that
// time were: layout tables, fonts, unquoted attributes, missing end tags.
const std::string& Page()
{
    static const std::string page = [] {
        std::string html = "<html><head><title>Search results</title>"
                           "<style>td { font-family: Arial }</style></head>\n"
                           "<body bgcolor=#FFFFFF link=#003366><center>\n"
                           "<table width=\"100%\" border=0 cellpadding=2 cellspacing=0>\n";
        for (int i = 0; html.size() < 500 * 1024; ++i) {
            const std::string n = std::to_string(i);
            html += "<tr bgcolor=#9BBF9A><td valign=top width=60><img src=\"/Graphics/Movies/" + n +
                    ".jpg\" width=50 height=70 alt=\"\" border=0>\n"
                    "<td><font size=2 face=\"Verdana, Arial\"><a href=\"/Exec/movie.asp?id=" + n +
                    "&amp;src=list\"><b>Movie " + n + ": Special Edition</b></a><br>\n"
                    "<b>Released:</b> 1/2/1999 &nbsp;|&nbsp; List Price: $29.99<br>\n"
                    "Starring <a href=\"Name?Weaver,+Sigourney\">Sigourney Weaver</a>, "
                    "<a href=Name?Hurt,+John>John Hurt</a> &amp; others<p>Dolby Digital 5.1, "
                    "Widescreen 2.35:1 &mdash; region 1 <!-- stock " + n + " -->\n"
                    "<td align=right nowrap><font size=1>In stock</font>\n";
        }
        html += "</table></center>\n<hr noshade size=1>\n<p>&copy; 2000</body></html>\n";
        return html;
    }();
    return page;
}

void ParsePage_baseline(benchmark::State& state)
{
    const std::string& page = Page();
    for (auto _ : state) {
        GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
        benchmark::DoNotOptimize(output);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(ParsePage_baseline)->Name("ParsePage/baseline")->Unit(benchmark::kMillisecond);

void ParsePage_quill(benchmark::State& state)
{
    const std::string& page = Page();
    for (auto _ : state) {
        IHTMLDocument2 doc(ParseHtmlDocument(page, "http://www.dvdempire.com/Exec/search.asp"));
        std::string html = IHTMLElement(doc.GetBody()).GetInnerHTML();
        benchmark::DoNotOptimize(html.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(ParsePage_quill)->Name("ParsePage/quill")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunRatioBenchmarks(argc, argv, {{"ParsePage", 2.0}});
}
