// The internal page addresses: what an address under the internal prefix
// asks to show, and which template of the theme shows it.
//
// Errors: an address that does not read is a page of no kind; nothing here throws.
#pragma once

#include <string>

#include "db/ListKinds.h"

class CQuillDatabase;

namespace quill {

enum class PageKind {
    external,        // not an internal address: an ordinary web page
    disc,            // a disc page (or the preview pane's disc)
    report,          // "Discs At a Glance" of the view's query
    about,           // the collection summary
    listItem,        // an actor, crew member, category or studio
    unknownInternal, // internal, but names nothing the program shows
};

bool IsInternalAddress(const std::string &address);

// What an address says, before the collection is asked.
struct PageRequest {
    PageKind kind = PageKind::external;
    // disc: by title, or by disc id (and a movie id that is replaced anyway)
    bool byTitle = false;
    std::string title;
    long dvdid = -1;
    long movieid = -1;
    // listItem: the list (the release-studio form uses the studio list)
    ListKind listKind = kindActor;
    bool releaseStudio = false;
    bool byName = false;
    std::string name;
    long itemid = -1;
};
PageRequest DecodePageAddress(const std::string &address);

// What the page view shows for it: the ids of the page and its template.
// `shown` is false when the address names nothing (an unknown name): the
// navigation is cancelled and the previous page stays.
struct PageTarget {
    PageKind kind = PageKind::external;
    bool shown = false;
    std::string templateFile; // relative to the theme directory
    long dvdid = -1;
    long movieid = -1;
    ListKind listKind = kindActor;
    long itemid = -1;
};
PageTarget ResolvePageRequest(CQuillDatabase &db, const PageRequest &request, bool preview);

// The addresses callers build.
std::string MovieDiscAddress(long movieid, long dvdid);
std::string ReportAddress();
std::string AboutAddress();

} // namespace quill
