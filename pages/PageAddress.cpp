/*
 * Reads internal page addresses into page requests and turns requests into what the page view
 * shows. DecodePageAddress parses the text after the internal prefix without touching the
 * collection. ResolvePageRequest looks titles, disc ids and list names up in the database and
 * picks the theme template. The last three functions build the addresses that callers link to. An
 * unknown address, or a name that finds nothing, gives a target whose shown is false.
 */
#include "pages/PageAddress.h"

#include <cstdlib>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "filter/TextUtil.h"
#include "pages/PageTemplate.h"

namespace quill {

namespace {

// The list pages in the order their prefixes are tried.
struct ListPrefix {
    const char *path;
    ListKind kind;
};
// Both studio forms map to the studio list; releaseStudio tells them apart.
const ListPrefix kListPrefixes[] = {
    {"actor/", kindActor},       {"director/", kindDirector}, {"producer/", kindProducer},
    {"writer/", kindWriter},     {"composer/", kindComposer}, {"cinematographer/", kindCinematographer},
    {"category/", kindCategory}, {"studio/", kindStudio},     {"releasestudio/", kindStudio},
    {"person/", kindPerson}, // a borrower's loans
};

// rfind starting at position 0 can only match at the start of the text.
bool StartsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

// The arguments after a page's path, split at "/" and then decoded: a name
// holding "/" or a quote ("Face/Off", "Schindler's List") stays one argument.
std::vector<std::string> Arguments(const std::string &rest)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t slash = rest.find('/', from);
        std::string decoded;
        // Each piece is decoded after the split, so a name is cut only at literal slashes; a
        // trailing slash gives an empty last argument ("id/" becomes {"id", ""}).
        DecodeURI(rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from).c_str(), decoded);
        parts.push_back(std::move(decoded));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return parts;
}

// A whole decimal number, or -1.
long ParseId(const std::string &text)
{
    // Anything longer than 10 characters is refused before strtol runs. For example "12x" fails
    // the end check and "-3" fails the sign check.
    if (text.empty() || text.size() > 10)
        return -1;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return (*end == '\0' && value >= 0) ? value : -1;
}

} // namespace

// The prefix may stand anywhere in the address, as DecodePageAddress also assumes.
bool IsInternalAddress(const std::string &address) { return address.find(kInternalPrefix) != std::string::npos; }

PageRequest DecodePageAddress(const std::string &address)
{
    PageRequest request;
    const size_t at = address.find(kInternalPrefix);
    if (at == std::string::npos)
        return request;
    // Everything before the prefix is ignored.
    const std::string rest = address.substr(at + std::char_traits<char>::length(kInternalPrefix));
    // From here on, an address that matches no form stays unknownInternal.
    request.kind = PageKind::unknownInternal;
    if (StartsWith(rest, "disc/")) {
        request.kind = PageKind::disc;
        // 5 is the length of "disc/". For example "disc/id/42/7" gives dvdid 42 and movieid 7, and
        // "disc/title/Alien" asks by title; other arguments leave both ids at -1 and byTitle
        // false, so nothing is shown.
        const auto args = Arguments(rest.substr(5));
        if (args.size() >= 2 && args[0] == "title") {
            request.byTitle = true;
            request.title = args[1];
        } else if (args.size() >= 2 && args[0] == "id") {
            request.dvdid = ParseId(args[1]);
            if (args.size() >= 3)
                request.movieid = ParseId(args[2]);
        }
        return request;
    }
    if (StartsWith(rest, "report/")) {
        request.kind = PageKind::report;
        return request;
    }
    if (StartsWith(rest, "about/")) {
        request.kind = PageKind::about;
        return request;
    }
    for (const ListPrefix &prefix : kListPrefixes) {
        if (!StartsWith(rest, prefix.path))
            continue;
        request.kind = PageKind::listItem;
        request.listKind = prefix.kind;
        request.releaseStudio = std::string(prefix.path) == "releasestudio/";
        // For example "actor/name/Tom%20Hanks" gives byName with the name "Tom Hanks", and
        // "actor/id/12" gives itemid 12.
        const auto args = Arguments(rest.substr(std::char_traits<char>::length(prefix.path)));
        if (args.size() >= 2 && args[0] == "name") {
            request.byName = true;
            request.name = args[1];
        } else if (args.size() >= 2 && args[0] == "id") {
            request.itemid = ParseId(args[1]);
        }
        return request;
    }
    return request;
}

PageTarget ResolvePageRequest(CQuillDatabase &db, const PageRequest &request, bool preview)
{
    PageTarget target;
    target.kind = request.kind;
    switch (request.kind) {
    case PageKind::disc:
        if (request.byTitle) {
            // An empty title finds nothing, without asking the database.
            target.movieid = request.title.empty() ? -1 : db.MovieSet().FindMovieByTitle(request.title);
        } else if (request.dvdid != -1) {
            target.dvdid = request.dvdid;
            // The disc's first movie, whatever movie the address named.
            target.movieid = db.MovieOfDisc(request.dvdid);
        }
        // A disc id from the address counts as shown even when MovieOfDisc finds no movie.
        target.shown = target.dvdid != -1 || target.movieid != -1;
        target.templateFile = preview ? "dvdpreview.html" : "dvd.html";
        break;
    case PageKind::report:
        target.shown = true;
        target.templateFile = "report.html";
        break;
    case PageKind::about:
        target.shown = true;
        target.templateFile = "about.html";
        break;
    case PageKind::listItem: {
        target.listKind = request.listKind;
        if (request.byName) {
            CDbIdNameSet *list = db.ListSet(request.listKind);
            // An unknown list kind or an empty name gives -1, so nothing is shown.
            target.itemid = (list && !request.name.empty()) ? list->LookupName(request.name, false) : -1;
        } else {
            target.itemid = request.itemid;
        }
        target.shown = target.itemid != -1;
        // The template is the list kind's name with ".html" added.
        target.templateFile = CQuillDatabase::GetKindName(request.listKind, 0) + ".html";
        break;
    }
    case PageKind::external:
    // These keep shown false.
    case PageKind::unknownInternal: break;
    }
    return target;
}

std::string MovieDiscAddress(long movieid, long dvdid)
{
    // The disc id comes before the movie id in the address, the reverse of the argument order:
    // movie 7 on disc 42 gives the prefix plus "disc/id/42/7".
    return StrFormat("%sdisc/id/%ld/%ld", kInternalPrefix, dvdid, movieid);
}

std::string ReportAddress() { return std::string(kInternalPrefix) + "report/"; }
std::string AboutAddress() { return std::string(kInternalPrefix) + "about/"; }

} // namespace quill
