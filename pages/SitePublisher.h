// Publishing: the discs of an explorer node written as a static web site that
// any browser reads from a folder or a web server. Disc pages are the same
// pages the page windows show (one filler), made safe to hand out: no script,
// no address of the program's own, links between published pages relative,
// covers copied beside them under names no collection value can steer.
//
// Errors: PublishSite never throws; what went wrong is in the result's error.
// A publish that fails or is cancelled leaves the target folder as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pages/PageTemplate.h"

class CQuillDatabase;

namespace quill {

// Writes the cover `source` scaled to fit `maxWidth` pixels wide as `target`
// (its format from the target's extension); false when the picture cannot be
// read. Without one, covers are copied as they are.
using CoverScaler = std::function<bool(const std::string &source, const std::string &target, int maxWidth)>;

struct PublishOptions {
    // What is published: an explorer node's flags and value (ExplorerNodes).
    uint32_t nodeFlags = 0;
    std::string nodeValue;
    std::string caption;        // the site's title: "My Collection", a folder's name ...
    std::string themeDirectory; // disc pages, style sheets and pictures come from here
    std::string noCoverImage;   // the picture of a disc without a cover
    std::string targetDirectory;
    int pageSize = 100; // discs per index page
    int coverWidth = 300;
    DateFormatter formatDate;
    CoverScaler scaleCover;
    // Called as pages are made (done, total); false cancels.
    std::function<bool(long done, long total)> progress;
};

struct PublishResult {
    bool ok = false;
    bool cancelled = false;
    std::string error;
    long discs = 0;
    std::vector<std::string> written; // files made anew, relative to the target
    std::vector<std::string> kept;    // files unchanged since the last publish
};

// The file that records what a publish wrote, so the next one rewrites only
// what changed and knows the folder is a published site.
extern const char kPublishManifest[];

PublishResult PublishSite(CQuillDatabase &db, const PublishOptions &options);

// The page made safe for publishing: SCRIPT elements, event attributes and
// script addresses removed; each internal link replaced by what `link`
// answers for its address (a relative file name, or empty for plain text);
// each file:// picture by what `picture` answers (empty drops the address).
std::string MakePublishable(const std::string &html, const std::function<std::string(const std::string &)> &link,
                            const std::function<std::string(const std::string &)> &picture);

} // namespace quill
