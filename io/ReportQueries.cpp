/*
 * Builds the disc queries behind the at-a-glance reports and the printed catalogue, and lists a
 * catalogue's pages in the query's order. It joins the filled HTML pages into one printable
 * document: the head comes from the first page, and every page's body is wrapped in a div that
 * forces a page break after it, except the last. It also holds the printing captions and messages,
 * and sets a file's permissions from the process umask, which it reads from /proc.
 */
#include "io/ReportQueries.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "db/QuillDatabase.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace quill {

const char kCatalogFilterError[] = "An error occurred attempting to evaluate filter";
const char kPrintingCaption[] = "Printing";

std::string PrintingText(const std::string &title) { return "Printing " + title; }

std::string CatalogSavedText(const std::string &path) { return "The catalog was saved as " + path + "."; }

unsigned CurrentUmask()
{
    // umask() itself can only be read by setting it, which races with
    // other threads creating files; the kernel shows it here instead.
    std::ifstream status("/proc/self/status");
    // The wanted line looks like "Umask:\t0022". strtoul in base 8 skips the blank after the colon
    // and reads the digits, so 0022 gives 18, which is 022.
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            char *end = nullptr;
            const unsigned long mask = std::strtoul(line.c_str() + 6, &end, 8);
            // If end has not moved, no digits were read, and the line is passed over.
            if (end != line.c_str() + 6)
                return static_cast<unsigned>(mask) & 0777u;
        }
    }
    // Used when the status file cannot be read or has no Umask line.
    return 022;
}

bool GiveUsualFilePermissions(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // 0666 less the mask, so a umask of 022 gives 0644. replace sets exactly these bits, and the
    // error_code overload reports a failure instead of throwing.
    fs::permissions(path, static_cast<fs::perms>(0666u & ~CurrentUmask()), fs::perm_options::replace, ec);
    return !ec;
}

std::unique_ptr<CDVDMovieQuery> BuildAtAGlanceQuery(INamedLists &db, AtAGlanceKind kind)
{
    auto query = std::make_unique<CDVDMovieQuery>(&db);
    switch (kind) {
    case glanceOwned: query->MatchOwned(-1); break;
    case glanceOrdered: query->MatchOrdered(-1); break;
    case glanceWishlist: query->MatchWishlist(-1); break;
    case glanceLoaned: query->MatchLoaned(-1, true); break;
    case glanceLoans:
        query->MatchLoaned(-1, true);
        // The boolean sorts false before true, so loans with a due date come first, earliest due
        // date first, and undated loans come last; the title breaks ties.
        query->SetOrderBy("owneddvd.loandue IS NULL, owneddvd.loandue, movie.title");
        break;
    }
    return query;
}

std::unique_ptr<CDVDMovieQuery> BuildCatalogQuery(CQuillDatabase &db, CatalogItems items,
                                                  const std::vector<std::string> &selectedTitles)
{
    auto query = std::make_unique<CDVDMovieQuery>(&db);
    switch (items) {
    // No condition is added, so every disc is selected.
    case catalogAll: break;
    case catalogOwned: query->MatchOwned(-1); break;
    case catalogOrdered: query->MatchOrdered(-1); break;
    case catalogWishlist: query->MatchWishlist(-1); break;
    case catalogSelected: {
        std::vector<long> ids;
        for (const std::string &title : selectedTitles) {
            // A title that is not found (-1) is dropped; an exact match is needed.
            const long id = db.MovieSet().FindMovieByTitle(title);
            if (id != -1)
                ids.push_back(id);
        }
        if (ids.empty())
            query->AddJoin({}, "0 = 1"); // nothing chosen prints nothing, not everything
        else
            query->MatchMovieIds(ids);
        break;
    }
    }
    return query;
}

namespace {

// Where a tag starting with `name` (lower case, "<body") begins, letter
// case ignored; npos when absent.
size_t FindTag(const std::string &html, const char *name, size_t from = 0)
{
    // Each '<' is compared with name letter by letter, and only the html side is lower-cased, so
    // name must be given in lower case. The match must be followed by a non-alphanumeric character
    // or by the end of the text, so "<BODY class=x>" matches "<body" but "<bodyx" does not.
    const size_t n = std::strlen(name);
    for (size_t i = html.find('<', from); i != std::string::npos; i = html.find('<', i + 1)) {
        size_t k = 0;
        while (k < n && i + k < html.size() && std::tolower(static_cast<unsigned char>(html[i + k])) == name[k])
            ++k;
        if (k == n && (i + n >= html.size() || !std::isalnum(static_cast<unsigned char>(html[i + n]))))
            return i;
    }
    return std::string::npos;
}

std::string BodyOf(const std::string &html)
{
    const size_t open = FindTag(html, "<body");
    // Without a body tag, the body starts at 0. A body tag without a closing '>' makes the whole
    // page come back unchanged.
    const size_t start = open == std::string::npos ? 0 : html.find('>', open);
    if (start == std::string::npos)
        return html;
    const size_t begin = open == std::string::npos ? 0 : start + 1;
    const size_t end = FindTag(html, "</body", begin);
    // Without a closing body tag, the body runs to the end of the page.
    return html.substr(begin, (end == std::string::npos ? html.size() : end) - begin);
}

} // namespace

std::string CombineCatalogPages(const std::vector<std::string> &pages)
{
    // No pages give an empty document, not an empty html shell.
    if (pages.empty())
        return {};
    const std::string &first = pages.front();
    const size_t bodyOpen = FindTag(first, "<body");
    const size_t bodyStart = bodyOpen == std::string::npos ? std::string::npos : first.find('>', bodyOpen);
    // The head is everything up to and including the first page's body tag, so its attributes are
    // kept. A first page without a body tag gets a bare "<html><body>".
    std::string out = bodyStart == std::string::npos ? std::string("<html><body>") : first.substr(0, bodyStart + 1);
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool last = i + 1 == pages.size();
        // The last page gets no break, so no blank page trails the document.
        out += last ? "<div>" : "<div style=\"page-break-after: always; break-after: page\">";
        out += BodyOf(pages[i]);
        out += "</div>";
    }
    out += "</body></html>";
    return out;
}

bool ListCatalogPages(IStatements &db, const CDVDMovieQuery &query, std::vector<CatalogPage> &pages)
{
    pages.clear();
    CDVDMovieSet set(&db);
    // A failed Open leaves pages empty, because of the clear above.
    if (!set.Open(query, CDVDMovieSet::dbReadOnly | CDVDMovieSet::dbForwardOnly))
        return false;
    // Pages come out in the query's order, one per disc row.
    for (; !set.IsEOF(); set.MoveNext())
        pages.push_back({set.m_nDVDId, set.m_nMovieId, set.m_strTitle});
    return true;
}

} // namespace quill
