/*
 * Turns a chosen set of discs into a static website and writes it into a folder. SiteBuilder runs
 * in two steps: Gather reads the discs with their covers, actors and categories, and MakePages
 * fills m_files, keyed by site-relative name, with theme files, covers, one page per disc and grid
 * and list pages. Each disc page comes from BuildPage and is rewritten by MakePublishable, which
 * drops scripts, comments, event attributes and unmapped internal addresses. PublishSite checks
 * the target, writes every file into a hidden work folder beside it, and reuses files whose
 * fingerprint matches the old site's manifest. It then swaps the folders by rename.
 */
#include "pages/SitePublisher.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include <filesystem>
#include <unistd.h>

#include "db/QuillDatabase.h"
#include "db/Readers.h"
#include "db/TextFormat.h"
#include "filter/TextUtil.h"
#include "pages/PageAddress.h"
#include "pages/PageBuilder.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"
#include "query/ExplorerNodes.h"

namespace fs = std::filesystem;

namespace quill {

// Name of the manifest kept in each published site, one "fingerprint<TAB>name" line per file. Its
// presence is the only thing that lets PublishSite replace a folder that is not empty.
const char kPublishManifest[] = ".quill-publish";

namespace {

// ---- Making a serialised page safe --------------------------------------

bool StartsWithNoCase(const std::string &text, size_t at, const char *what)
{
    // Compares `what` with text at `at`, ignoring ASCII case. Running past the end of text counts
    // as a mismatch, so all of `what` must be present; "</STYLE>" matches "</style".
    for (size_t i = 0; what[i]; ++i) {
        if (at + i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(what[i])))
            return false;
    }
    return true;
}

// ASCII lower case, byte by byte. Used for tag names, attribute names and file extensions.
std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Attribute text as written (&amp; and friends) to the value it stands for.
std::string DecodeAttribute(const std::string &raw)
{
    // Only these six forms are decoded; any other '&' sequence passes through one character at a
    // time. Decoding is a single pass: "a&amp;lt;b" becomes "a&lt;b", not "a<b", because i moves
    // past each replaced entity.
    static const std::pair<const char *, char> kEntities[] = {{"&amp;", '&'}, {"&quot;", '"'}, {"&lt;", '<'},
                                                              {"&gt;", '>'},  {"&#39;", '\''}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < raw.size();) {
        bool replaced = false;
        if (raw[i] == '&') {
            for (const auto &[entity, c] : kEntities) {
                if (raw.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
                    out += c;
                    i += std::char_traits<char>::length(entity);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += raw[i++];
    }
    return out;
}

// Re-encodes with EncodeHTML and always wraps the result in double quotes, so every value WriteTag
// writes is double-quoted, whatever quoting the source had.
std::string QuoteAttribute(const std::string &value)
{
    std::string encoded;
    EncodeHTML(value.c_str(), encoded);
    return "\"" + encoded + "\"";
}

// hasValue tells a bare attribute ("checked") from one with an empty value (x=""); WriteTag writes
// '=' only for the second kind.
struct TagAttribute {
    std::string name; // as written
    std::string value;
    bool hasValue = false;
};

// One start or end tag of the serialised page, from '<' to its '>'.
struct Tag {
    // Upper-cased by ReadTag, so MakePublishable compares against "SCRIPT", "A" and so on.
    std::string name; // upper case
    bool closing = false;
    std::vector<TagAttribute> attributes;
    // MakePublishable resumes reading at this index.
    size_t end = 0; // just after the '>'
};

// Parses a tag starting at the '<' at `at`. It returns false when no name follows '<' or '</',
// when a quoted value has no closing quote, or when the text ends before '>'. MakePublishable then
// treats that '<' as text. Names hold letters, digits and '-'.
bool ReadTag(const std::string &html, size_t at, Tag &tag)
{
    size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-'))
        ++i;
    if (i == nameStart)
        return false;
    tag.name = html.substr(nameStart, i - nameStart);
    for (char &c : tag.name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // One attribute per pass. Whitespace between attributes is skipped first, and '>' ends the
    // tag.
    while (i < html.size()) {
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])))
            ++i;
        if (i >= html.size())
            return false;
        if (html[i] == '>') {
            tag.end = i + 1;
            return true;
        }
        // A '/' among the attributes, as in "<BR />", is passed over, so WriteTag writes "<BR>".
        if (html[i] == '/') {
            ++i;
            continue;
        }
        TagAttribute attribute;
        const size_t attrStart = i;
        // The attribute name runs until whitespace, '=', '>' or '/'.
        while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '=' &&
               html[i] != '>' && html[i] != '/')
            ++i;
        attribute.name = html.substr(attrStart, i - attrStart);
        if (i < html.size() && html[i] == '=') {
            ++i;
            attribute.hasValue = true;
            // A quoted value runs to the next matching quote and may hold spaces and '>'. An
            // unquoted value stops at whitespace or '>'. Both are entity-decoded.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const size_t close = html.find(quote, i);
                if (close == std::string::npos)
                    return false;
                attribute.value = DecodeAttribute(html.substr(i, close - i));
                i = close + 1;
            } else {
                const size_t valueStart = i;
                while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>')
                    ++i;
                attribute.value = DecodeAttribute(html.substr(valueStart, i - valueStart));
            }
        }
        // A name can only be empty when the text starts with '='. Such an attribute is not kept,
        // and i is moved on so the loop keeps advancing.
        if (attribute.name.empty())
            ++i;
        else
            tag.attributes.push_back(std::move(attribute));
    }
    // The text ended inside the tag.
    return false;
}

// Rebuilds a tag from its parsed parts: the upper-case name, attribute names as written, and every
// value double-quoted. `<a href='x.html' target=_blank>` becomes `<A href="x.html"
// target="_blank">`.
std::string WriteTag(const Tag &tag)
{
    std::string out = tag.closing ? "</" : "<";
    out += tag.name;
    for (const TagAttribute &a : tag.attributes) {
        out += ' ';
        out += a.name;
        if (a.hasValue)
            out += "=" + QuoteAttribute(a.value);
    }
    return out + ">";
}

// Removes all whitespace and lowers case before the prefix tests, so "Java Script:" and
// "JAVASCRIPT:" both match. Each rfind(..., 0) == 0 is a starts-with test.
bool IsScriptAddress(const std::string &value)
{
    std::string folded;
    for (char c : value) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded.rfind("javascript:", 0) == 0 || folded.rfind("vbscript:", 0) == 0 ||
           folded.rfind("data:text/html", 0) == 0;
}

// Where raw text runs to the end tag of its element.
size_t SkipRawText(const std::string &html, size_t from, const char *endTag)
{
    // Returns the index just past the '>' of the first case-insensitive endTag at or after `from`.
    // Nothing in between is parsed as a tag. With no end tag, or no '>' after it, the rest of the
    // page is covered.
    for (size_t i = from; i < html.size(); ++i) {
        if (html[i] == '<' && StartsWithNoCase(html, i, endTag)) {
            const size_t close = html.find('>', i);
            return close == std::string::npos ? html.size() : close + 1;
        }
    }
    return html.size();
}

} // namespace

// Walks the serialised page once, left to right, copying text and rewriting each tag through
// ReadTag and WriteTag. `link` maps an internal href to a site file, or to empty; on empty the
// anchor tag goes but its content stays. `picture` maps a file: address to a site file, or to
// empty, which drops the attribute.
std::string MakePublishable(const std::string &html, const std::function<std::string(const std::string &)> &link,
                            const std::function<std::string(const std::string &)> &picture)
{
    std::string out;
    out.reserve(html.size());
    // A stack with one entry per open A. The end tag of a dropped anchor is dropped with it, while
    // other anchors keep theirs; an end A with an empty stack is written.
    std::vector<bool> droppedAnchors; // an A whose start tag was left out
    for (size_t i = 0; i < html.size();) {
        if (html[i] != '<') {
            // Text runs to the next tag; the program's private address never reaches a reader.
            const size_t next = std::min(html.find('<', i), html.size());
            std::string text = html.substr(i, next - i);
            for (size_t at; (at = text.find(kInternalPrefix)) != std::string::npos;)
                text.erase(at, std::char_traits<char>::length(kInternalPrefix));
            out += text;
            i = next;
            continue;
        }
        // Comments are dropped with their text. An unterminated comment drops the rest of the
        // page.
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t close = html.find("-->", i + 4);
            i = close == std::string::npos ? html.size() : close + 3; // comments are not published
            continue;
        }
        Tag tag;
        if (!ReadTag(html, i, tag)) {
            // Not a tag our serialiser writes ("<!DOCTYPE", a stray '<'): kept as text.
            const size_t close = html[i + 1 < html.size() ? i + 1 : i] == '!' ? html.find('>', i) : std::string::npos;
            if (close != std::string::npos) {
                out.append(html, i, close + 1 - i);
                i = close + 1;
            } else {
                out += "&lt;";
                ++i;
            }
            continue;
        }
        i = tag.end;
        // These tags never reach the page. For the four elements with content, everything up to
        // their end tag goes as well; EMBED and BASE lose only the tag. End tags of all six are
        // dropped too.
        if (tag.name == "SCRIPT" || tag.name == "NOSCRIPT" || tag.name == "IFRAME" || tag.name == "OBJECT" ||
            tag.name == "EMBED" || tag.name == "BASE") {
            if (!tag.closing &&
                (tag.name == "SCRIPT" || tag.name == "NOSCRIPT" || tag.name == "IFRAME" || tag.name == "OBJECT"))
                i = SkipRawText(html, i, ("</" + Lower(tag.name)).c_str());
            continue;
        }
        // Style content is copied raw up to and including its end tag, so selectors such as "a>b"
        // are not parsed as tags.
        if (tag.name == "STYLE" && !tag.closing) {
            const size_t end = SkipRawText(html, i, "</style");
            out += WriteTag(tag);
            out.append(html, i, end - i);
            i = end;
            continue;
        }
        // Anchors are handled first so their end tags stay paired with the decision made for their
        // start tag.
        if (tag.name == "A") {
            if (tag.closing) {
                const bool dropped = !droppedAnchors.empty() && droppedAnchors.back();
                if (!droppedAnchors.empty())
                    droppedAnchors.pop_back();
                if (!dropped)
                    out += "</A>";
                continue;
            }
            bool drop = false;
            for (TagAttribute &a : tag.attributes) {
                // Only an internal href goes through `link`. "actor/name…" may map to
                // "actor-12.html" and be kept, while an address link does not know maps to empty
                // and drops the anchor.
                if (Lower(a.name) == "href" && IsInternalAddress(a.value)) {
                    a.value = link(a.value);
                    drop = a.value.empty();
                }
            }
            droppedAnchors.push_back(drop);
            if (drop)
                continue;
        }
        // The common filter applies to every tag that gets this far, mapped anchors included.
        std::vector<TagAttribute> kept;
        for (TagAttribute &a : tag.attributes) {
            const std::string name = Lower(a.name);
            // Drops event handlers (any name starting with "on"), script addresses in any
            // attribute, and internal addresses still left after mapping.
            if (name.rfind("on", 0) == 0 || IsScriptAddress(a.value) || IsInternalAddress(a.value))
                continue;
            // Local picture addresses in src, href or background are replaced by `picture`'s site
            // name. An empty answer leaves the attribute out.
            if ((name == "src" || name == "href" || name == "background") && a.value.rfind("file:", 0) == 0) {
                a.value = picture(a.value);
                if (a.value.empty())
                    continue;
            }
            kept.push_back(std::move(a));
        }
        tag.attributes.swap(kept);
        out += WriteTag(tag);
    }
    return out;
}

namespace {

// ---- The site ------------------------------------------------------------

struct NamedId {
    long id;
    std::string name;
};

// One disc per row of Gather's query. `cover` is set in Gather; `coverFile` is set in AddCover,
// either to a name under covers/ or to the no-cover file.
struct PublishedDisc {
    long dvdid = 0;
    long movieid = 0;
    std::string title; // as shown
    std::string year;
    std::string cover;     // the cover file, or empty
    std::string coverFile; // its name in the site, or empty
    std::vector<NamedId> actors, categories;
};

// Lower-case copy of the title, so sorting ignores ASCII case; titles that differ only in case
// compare equal.
std::string SortKey(const std::string &title)
{
    std::string key;
    for (char c : title)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string Html(const std::string &text)
{
    std::string encoded;
    EncodeHTML(text.c_str(), encoded);
    return encoded;
}

// FNV-1a: tells whether a file's content changed since the last publish.
std::string Fingerprint(const std::string &data)
{
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : data) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen lower-case hex digits, the form stored in the manifest and compared there as text.
    return StrFormat("%016llx", static_cast<unsigned long long>(hash));
}

std::string ReadFile(const fs::path &path)
{
    // The whole file as raw bytes. A file that cannot be opened gives empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The extension of a picture file, lower case and only letters and digits, so
// a name from the collection can never steer where the copy goes.
std::string PictureExtension(const std::string &path)
{
    // For example, "Cover.JPEG" gives "jpeg" and "a.tar.gz" gives "gz". No extension, an extension
    // longer than five characters, or any character other than a letter or digit gives "img".
    std::string ext = Lower(fs::path(path).extension().string());
    if (!ext.empty())
        ext.erase(0, 1);
    const bool plain = !ext.empty() && ext.size() <= 5 && std::all_of(ext.begin(), ext.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
    return plain ? ext : "img";
}

// A site file: either text made here, or a file to copy (or scale).
struct SiteFile {
    std::string content;
    std::string source; // copy from here when set
    bool scale = false;
    std::string fingerprint;
};

// Call Gather, then MakePages, then Files. MakePages needs m_discs from Gather, and it fills
// m_links, m_styleSheets and m_noCoverFile before the pages that read them. The builder keeps
// references to the database and options, which must outlive it.
class SiteBuilder {
public:
    SiteBuilder(CQuillDatabase &db, const PublishOptions &options) : m_db(db), m_options(options) {}

    bool Gather(std::string &error);
    bool MakePages(PublishResult &result);
    std::map<std::string, SiteFile> &Files() { return m_files; }
    long DiscCount() const { return static_cast<long>(m_discs.size()); }

private:
    void AddThemeFiles();
    void AddCover(PublishedDisc &disc);
    std::string DiscPage(const PublishedDisc &disc);
    void AddGridPages(const std::string &stem, const std::string &heading,
                      const std::vector<const PublishedDisc *> &discs);
    void AddGroupList(const std::string &file, const std::string &heading,
                      const std::vector<std::pair<std::string, std::string>> &entries);
    std::string PageHead(const std::string &title) const;
    std::string Navigation() const;

    CQuillDatabase &m_db;
    const PublishOptions &m_options;
    std::vector<PublishedDisc> m_discs;
    // Keys are written the way ResolveMarkers(MakeLink(...)) writes an href value.
    std::map<std::string, std::string> m_links; // internal address -> site file
    // Site-relative names with '/' separators. Being a std::map, it is written out in name order.
    std::map<std::string, SiteFile> m_files;
    std::vector<std::string> m_styleSheets;
    std::string m_noCoverFile;
};

// The query is built from the node flags and value with today's date. A forward-only pass collects
// the rows; a second pass then reads each disc's cover, cast and categories. Any exception becomes
// `error`. Discs end up sorted by lower-case title, and ties keep query order.
bool SiteBuilder::Gather(std::string &error)
{
    CDVDMovieQuery query(&m_db);
    BuildNodeQuery(query, m_options.nodeFlags, m_options.nodeValue, COleDateTime::GetToday());
    try {
        CDVDMovieSet rows(&m_db);
        if (!rows.Open(query, CDVDMovieSet::dbForwardOnly | CDVDMovieSet::dbReadOnly)) {
            error = "The discs to publish could not be read.";
            return false;
        }
        // Stops when MoveFirst or MoveNext returns false, or at end of set.
        for (bool more = rows.MoveFirst(); more && !rows.IsEOF(); more = rows.MoveNext()) {
            PublishedDisc disc;
            disc.dvdid = rows.m_nDVDId;
            disc.movieid = rows.m_nDVDMovieMovieId;
            disc.title = StripNumberSuffix(rows.m_strTitle);
            disc.year = rows.m_strYear;
            m_discs.push_back(std::move(disc));
        }
        for (PublishedDisc &disc : m_discs) {
            // A disc without media gets no cover, and AddCover gives it the no-cover picture.
            if (!m_db.GetMedia(disc.dvdid, disc.cover))
                disc.cover.clear();
            CastReader cast(&m_db, disc.movieid);
            for (long id; cast.NextId(id);)
                disc.actors.push_back({id, m_db.GetListItemName(kindActor, id)});
            CategoryReader categories(&m_db, disc.movieid);
            for (long id; categories.NextId(id);)
                disc.categories.push_back({id, m_db.GetListItemName(kindCategory, id)});
        }
    } catch (const std::exception &e) {
        error = e.what();
        return false;
    }
    std::stable_sort(m_discs.begin(), m_discs.end(), [](const PublishedDisc &a, const PublishedDisc &b) {
        return SortKey(a.title) < SortKey(b.title);
    });
    return true;
}

void SiteBuilder::AddThemeFiles()
{
    // Style sheets and pictures of the theme, not its templates.
    std::error_code ec;
    const fs::path theme(m_options.themeDirectory);
    for (auto it = fs::recursive_directory_iterator(theme, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Symlinks are skipped even when they point at regular files. An iteration error sets ec
        // and ends the walk without a message.
        if (!it->is_regular_file() || it->is_symlink())
            continue;
        const std::string ext = Lower(it->path().extension().string());
        static const std::set<std::string> kCopied = {".css", ".png", ".gif", ".jpg", ".jpeg", ".svg", ".webp", ".bmp"};
        if (!kCopied.count(ext))
            continue;
        const std::string relative = fs::relative(it->path(), theme, ec).generic_string();
        // A relative path starting with ".." would lie outside the theme folder.
        if (ec || relative.empty() || relative.rfind("..", 0) == 0)
            continue;
        SiteFile file;
        file.source = it->path().string();
        // Read only to fingerprint the bytes; the copy is made from `source` when the site is
        // written.
        file.content = ReadFile(it->path());
        file.fingerprint = Fingerprint(file.content);
        file.content.clear();
        // At the site's top, so the pages' relative addresses find them as in the theme.
        if (relative.rfind("covers/", 0) == 0)
            continue;
        // Theme files under covers/ were passed over just above, because that folder in the site
        // holds the disc covers and the no-cover picture.
        m_files[relative] = std::move(file);
        // Only top-level style sheets are linked from PageHead. Nested ones are copied but not
        // linked.
        if (ext == ".css" && relative.find('/') == std::string::npos)
            m_styleSheets.push_back(relative);
    }
    // The no-cover picture becomes covers/none.<ext>. When there is none, m_noCoverFile stays
    // empty and discs without covers show no image.
    if (!m_options.noCoverImage.empty() && fs::is_regular_file(m_options.noCoverImage, ec)) {
        m_noCoverFile = "covers/none." + PictureExtension(m_options.noCoverImage);
        SiteFile file;
        file.source = m_options.noCoverImage;
        file.fingerprint = Fingerprint(ReadFile(m_options.noCoverImage));
        m_files[m_noCoverFile] = std::move(file);
    }
}

void SiteBuilder::AddCover(PublishedDisc &disc)
{
    std::error_code ec;
    // Discs with no readable cover take m_noCoverFile, which may be empty.
    if (disc.cover.empty() || !fs::is_regular_file(disc.cover, ec)) {
        disc.coverFile = m_noCoverFile;
        return;
    }
    // Scaled covers are written as PNG or JPEG whatever they came as.
    std::string ext = PictureExtension(disc.cover);
    if (m_options.scaleCover && ext != "jpg" && ext != "jpeg")
        ext = "png";
    // For dvdid 42 and "/pics/a.BMP", the name is "covers/42.png" with scaling and "covers/42.bmp"
    // without. "x.jpeg" gives "covers/42.jpeg" either way.
    disc.coverFile = StrFormat("covers/%ld.", disc.dvdid) + ext;
    SiteFile file;
    file.source = disc.cover;
    // scaleCover is a callable; its presence alone decides scaling.
    file.scale = static_cast<bool>(m_options.scaleCover);
    // A changed picture, or a new width, makes a new copy.
    const auto size = fs::file_size(disc.cover, ec);
    const auto time = fs::last_write_time(disc.cover, ec).time_since_epoch().count();
    // Fingerprinted from path, size, modification time, width and scale flag instead of content,
    // so covers are not read while pages are built.
    file.fingerprint =
        Fingerprint(StrFormat("%s|%llu|%lld|%d|%d", disc.cover.c_str(), static_cast<unsigned long long>(size),
                              static_cast<long long>(time), m_options.coverWidth, file.scale ? 1 : 0));
    m_files[disc.coverFile] = std::move(file);
}

std::string SiteBuilder::PageHead(const std::string &title) const
{
    // The head of every page built here; disc pages take theirs from the theme. The theme's
    // top-level sheets come before the built-in rules, so built-in rules of equal specificity win.
    std::string head = "<!DOCTYPE html>\n<HTML><HEAD><META charset=\"utf-8\">"
                       "<META name=\"viewport\" content=\"width=device-width, initial-scale=1\"><TITLE>" +
                       Html(title) + "</TITLE>";
    for (const std::string &sheet : m_styleSheets)
        head += "<LINK rel=\"stylesheet\" href=" + QuoteAttribute(sheet) + ">";
    head += "<STYLE>.site{max-width:72em;margin:0 auto;padding:1em 1.5em 2em}"
            ".site nav a{margin-right:1em}.grid{display:flex;flex-wrap:wrap;gap:1.2em;margin-top:1em}"
            ".tile{width:150px;display:block}.tile img{width:150px;border:1px solid #bbb}"
            ".tile .t{display:block;margin-top:.3em}.tile .y{color:#8a8376}"
            ".groups{columns:3 14em}.groups a{display:block;padding:.1em 0}.pages a,.pages b{margin-right:.5em}"
            "</STYLE></HEAD>\n";
    return head;
}

std::string SiteBuilder::Navigation() const
{
    // Links to the four fixed files that MakePages always makes.
    return "<NAV><A href=\"index.html\">All discs</A><A href=\"categories.html\">By category</A>"
           "<A href=\"years.html\">By year</A><A href=\"actors.html\">By actor</A></NAV>\n";
}

void SiteBuilder::AddGridPages(const std::string &stem, const std::string &heading,
                               const std::vector<const PublishedDisc *> &discs)
{
    // For 25 discs and a pageSize of 10, there are three pages: index.html, index-2.html and
    // index-3.html, with 10, 10 and 5 tiles. An empty list still gives one page with an empty
    // grid.
    const size_t pageSize = static_cast<size_t>(std::max(1, m_options.pageSize));
    const size_t pages = std::max<size_t>(1, (discs.size() + pageSize - 1) / pageSize);
    auto fileOf = [&](size_t page) {
        return page == 0 ? stem + ".html" : StrFormat("%s-%zu.html", stem.c_str(), page + 1);
    };
    for (size_t page = 0; page < pages; ++page) {
        std::string html =
            PageHead(heading) + "<BODY><DIV class=\"site\"><H1>" + Html(heading) + "</H1>\n" + Navigation();
        std::string pager;
        // The pager appears only with more than one page, above and below the grid, with the
        // current page in bold.
        if (pages > 1) {
            pager = "<P class=\"pages\">";
            for (size_t p = 0; p < pages; ++p)
                pager += p == page ? StrFormat("<B>%zu</B>", p + 1)
                                   : "<A href=" + QuoteAttribute(fileOf(p)) + StrFormat(">%zu</A>", p + 1);
            pager += "</P>\n";
        }
        html += pager + "<DIV class=\"grid\">\n";
        const size_t end = std::min(discs.size(), (page + 1) * pageSize);
        for (size_t i = page * pageSize; i < end; ++i) {
            const PublishedDisc &disc = *discs[i];
            // Links to the name MakePages gives each disc page.
            html += StrFormat("<A class=\"tile\" href=\"disc-%ld.html\">", disc.dvdid);
            if (!disc.coverFile.empty())
                html += "<IMG src=" + QuoteAttribute(disc.coverFile) + " alt=\"\">";
            html += "<SPAN class=\"t\">" + Html(disc.title) + "</SPAN>";
            if (!disc.year.empty())
                html += "<SPAN class=\"y\">" + Html(disc.year) + "</SPAN>";
            html += "</A>\n";
        }
        html += "</DIV>\n" + pager + "</DIV></BODY></HTML>\n";
        m_files[fileOf(page)].content = std::move(html);
    }
}

void SiteBuilder::AddGroupList(const std::string &file, const std::string &heading,
                               const std::vector<std::pair<std::string, std::string>> &entries)
{
    // Entries are (target file, shown name) pairs in the order given. Shown names are
    // HTML-encoded.
    std::string html = PageHead(heading) + "<BODY><DIV class=\"site\"><H1>" + Html(heading) + "</H1>\n" + Navigation() +
                       "<DIV class=\"groups\">\n";
    for (const auto &[target, shown] : entries)
        html += "<A href=" + QuoteAttribute(target) + ">" + Html(shown) + "</A>\n";
    html += "</DIV></DIV></BODY></HTML>\n";
    m_files[file].content = std::move(html);
}

std::string SiteBuilder::DiscPage(const PublishedDisc &disc)
{
    // The disc's page is built by the program's own page builder, with loans hidden. An unfilled
    // page returns empty, which MakePages reports as an error.
    PageOptions pageOptions;
    pageOptions.themeDirectory = m_options.themeDirectory;
    pageOptions.noCoverImage = m_options.noCoverImage;
    pageOptions.formatDate = m_options.formatDate;
    pageOptions.showLoans = false;
    const BuiltPage page = BuildPage(m_db, MovieDiscAddress(disc.movieid, disc.dvdid), pageOptions);
    if (!page.filled)
        return {};
    // Internal links found in m_links become the actor or category pages; any other internal link
    // maps to empty, and MakePublishable drops it.
    auto link = [&](const std::string &address) {
        const auto found = m_links.find(address);
        return found == m_links.end() ? std::string() : found->second;
    };
    // The only pictures a disc page takes from outside the theme are its cover.
    auto picture = [&](const std::string &) { return disc.coverFile; };
    std::string html = MakePublishable(page.html, link, picture);
    // The browser's tab names the disc, as the page window's caption does.
    const size_t open = html.find("<TITLE>"), close = html.find("</TITLE>");
    if (open != std::string::npos && close != std::string::npos && close > open)
        html.replace(open + 7, close - open - 7, Html(page.title));
    return html;
}

bool SiteBuilder::MakePages(PublishResult &result)
{
    // Covers come first, because disc pages and grid tiles need coverFile and the no-cover name.
    AddThemeFiles();
    for (PublishedDisc &disc : m_discs)
        AddCover(disc);

    // Every actor and category of a published disc has a page listing its discs.
    std::map<long, std::pair<std::string, std::vector<const PublishedDisc *>>> actors, categories;
    std::map<std::string, std::vector<const PublishedDisc *>> years;
    for (const PublishedDisc &disc : m_discs) {
        for (const NamedId &actor : disc.actors) {
            // Keyed by id. `back() != &disc` stops a disc being listed twice when an id repeats in
            // its own list; since discs are handled one at a time, such repeats are adjacent.
            auto &entry = actors[actor.id];
            entry.first = actor.name;
            if (entry.second.empty() || entry.second.back() != &disc)
                entry.second.push_back(&disc);
        }
        for (const NamedId &category : disc.categories) {
            auto &entry = categories[category.id];
            entry.first = category.name;
            if (entry.second.empty() || entry.second.back() != &disc)
                entry.second.push_back(&disc);
        }
        // Discs with no year are grouped under "Unknown". Years sort as strings.
        years[disc.year.empty() ? std::string("Unknown") : disc.year].push_back(&disc);
    }
    // What the disc pages' internal links become, built with the page code's own link maker.
    auto addressOf = [](const char *path, const std::string &name) {
        const std::string a = ResolveMarkers(MakeLink(path, name));
        const size_t start = a.find('"') + 1;
        return a.substr(start, a.find('"', start) - start);
    };
    // Two ids with the same name give the same key, so the later id's page wins.
    for (const auto &[id, entry] : actors)
        m_links[addressOf("actor/name", entry.first)] = StrFormat("actor-%ld.html", id);
    for (const auto &[id, entry] : categories)
        m_links[addressOf("category/name", entry.first)] = StrFormat("category-%ld.html", id);

    const long total = static_cast<long>(m_discs.size());
    long done = 0;
    for (const PublishedDisc &disc : m_discs) {
        // Called with (done, total) before each disc page. Returning false cancels before anything
        // is written.
        if (m_options.progress && !m_options.progress(done, total)) {
            result.cancelled = true;
            return false;
        }
        std::string html = DiscPage(disc);
        if (html.empty()) {
            result.error = StrFormat("The page of disc %ld could not be made from the theme.", disc.dvdid);
            return false;
        }
        m_files[StrFormat("disc-%ld.html", disc.dvdid)].content = std::move(html);
        ++done;
    }

    std::vector<const PublishedDisc *> all;
    for (const PublishedDisc &disc : m_discs)
        all.push_back(&disc);
    AddGridPages("index", m_options.caption.empty() ? std::string("Discs") : m_options.caption, all);
    std::vector<std::pair<std::string, std::string>> entries;
    // Categories and actors come out of id-ordered maps, so their entries are sorted by lower-case
    // name. Years are already in string order from their map and are not resorted.
    auto byName = [](const auto &a, const auto &b) { return SortKey(a.second) < SortKey(b.second); };
    for (const auto &[id, entry] : categories) {
        AddGridPages(StrFormat("category-%ld", id), entry.first, entry.second);
        entries.emplace_back(StrFormat("category-%ld.html", id), entry.first);
    }
    std::sort(entries.begin(), entries.end(), byName);
    AddGroupList("categories.html", "By category", entries);
    entries.clear();
    for (const auto &[year, discs] : years) {
        // Years are digits in the collection; anything else gets a neutral name.
        const bool plain = !year.empty() && year.size() <= 8 &&
                           std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; });
        // "1999" gives year-1999.html; "Unknown", or any year that is not up to eight digits,
        // gives year-other.html.
        const std::string stem = plain ? "year-" + year : "year-other";
        AddGridPages(stem, year, discs);
        entries.emplace_back(stem + ".html", year);
    }
    AddGroupList("years.html", "By year", entries);
    entries.clear();
    for (const auto &[id, entry] : actors) {
        AddGridPages(StrFormat("actor-%ld", id), entry.first, entry.second);
        entries.emplace_back(StrFormat("actor-%ld.html", id), entry.first);
    }
    std::sort(entries.begin(), entries.end(), byName);
    AddGroupList("actors.html", "By actor", entries);
    // Made text is fingerprinted only now that every page exists; copied files already carry
    // theirs.
    for (auto &[name, file] : m_files) {
        if (file.source.empty())
            file.fingerprint = Fingerprint(file.content);
    }
    // A last progress call at (total, total) can still cancel.
    if (m_options.progress && !m_options.progress(total, total)) {
        result.cancelled = true;
        return false;
    }
    return true;
}

// ---- Writing beside the old site, then swapping ---------------------------

std::map<std::string, std::string> ReadManifest(const fs::path &target)
{
    // Maps name to fingerprint from "fingerprint\tname" lines, split at the first tab; lines
    // without a tab are ignored. A missing manifest gives an empty map, so every file is written
    // fresh.
    std::map<std::string, std::string> manifest;
    std::ifstream in(target / kPublishManifest);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            manifest[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return manifest;
}

bool WriteText(const fs::path &path, const std::string &content)
{
    // Binary and truncating. It returns false when the stream failed at any step, including
    // opening.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    return !out.fail();
}

// A unique folder beside the target, made by this process alone.
bool MakeWorkFolder(const fs::path &target, const char *kind, fs::path &folder)
{
    // mkdtemp replaces the six X's and creates the folder with owner-only access. The name is
    // hidden and in the target's parent, so the later renames stay in one folder. Target
    // "/home/u/site" with kind ".publish-" gives "/home/u/.site.publish-" followed by six
    // characters.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + kind + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return false;
    folder = pattern;
    return true;
}

} // namespace

PublishResult PublishSite(CQuillDatabase &db, const PublishOptions &options)
{
    PublishResult result;
    std::error_code ec;
    // A root such as "/" has no filename and is refused, since the work folders are named after
    // the target and placed in its parent.
    const fs::path target = fs::absolute(fs::path(options.targetDirectory), ec).lexically_normal();
    if (options.targetDirectory.empty() || ec || !target.has_filename()) {
        result.error = "Choose a folder to publish into.";
        return result;
    }
    // symlink_status looks at a symlink itself rather than its target, so a symlinked target is
    // refused just below.
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists) {
        if (fs::is_symlink(fs::symlink_status(target, ec)) || !fs::is_directory(target, ec)) {
            result.error = "\"" + target.string() + "\" is not a folder.";
            return result;
        }
        // Publishing replaces the folder: never one that holds anything but a published site.
        if (!fs::is_empty(target, ec) && !fs::exists(target / kPublishManifest, ec)) {
            result.error = "The folder \"" + target.string() +
                           "\" is not empty and holds no published site. Choose an empty folder or a new one.";
            return result;
        }
    }
    // A new site may go into folders that do not exist yet ("Documents/My Discs").
    fs::create_directories(target.parent_path(), ec);
    if (!fs::is_directory(target.parent_path(), ec)) {
        result.error = "The folder \"" + target.parent_path().string() + "\" cannot be made.";
        return result;
    }

    SiteBuilder site(db, options);
    // Gather sets error; MakePages sets error or cancelled. Up to here only the parent folders may
    // have been created.
    if (!site.Gather(result.error) || !site.MakePages(result))
        return result;
    result.discs = site.DiscCount();

    fs::path work;
    if (!MakeWorkFolder(target, ".publish-", work)) {
        result.error = "A folder could not be made beside \"" + target.string() + "\".";
        return result;
    }
    // Removes the work folder, clears both lists and returns the result with ok false. A cancel
    // gives an empty error.
    auto fail = [&](const std::string &error) {
        fs::remove_all(work, ec);
        result.ok = false;
        result.written.clear();
        result.kept.clear();
        result.error = error;
        return result;
    };
    // Old fingerprints are read only when a site is being replaced.
    const auto previous = exists ? ReadManifest(target) : std::map<std::string, std::string>();
    std::string manifest;
    long done = 0;
    for (const auto &[name, file] : site.Files()) {
        // Called every 64th file with the disc count as both values, so a progress display stays
        // full while files are written. Returning false cancels.
        if (options.progress && (++done % 64) == 0 && !options.progress(result.discs, result.discs)) {
            result.cancelled = true;
            return fail({});
        }
        const fs::path to = work / name;
        fs::create_directories(to.parent_path(), ec);
        const auto old = previous.find(name);
        const fs::path from = target / name;
        bool reused = false;
        // A file is reused when the old manifest lists the same name and fingerprint and the old
        // file is a regular file, not a symlink. A hard link shares its data with the old site's
        // file and keeps it when the old site is removed.
        if (old != previous.end() && old->second == file.fingerprint &&
            fs::is_regular_file(fs::symlink_status(from, ec))) {
            // Unchanged: the same file is linked in (a copy where links cannot be made).
            fs::create_hard_link(from, to, ec);
            if (ec) {
                ec.clear();
                fs::copy_file(from, to, ec);
            }
            // Only a successful link or copy counts as reuse; otherwise the file is written below.
            reused = !ec;
            ec.clear();
        }
        if (!reused) {
            bool written = false;
            // Made text is written; a scaled cover falls back to a plain copy when scaleCover
            // returns false; any other file is copied.
            if (file.source.empty())
                written = WriteText(to, file.content);
            else if (file.scale && options.scaleCover)
                written = options.scaleCover(file.source, to.string(), options.coverWidth) ||
                          (fs::copy_file(file.source, to, ec), !ec);
            else
                written = (fs::copy_file(file.source, to, ec), !ec);
            if (!written)
                return fail("\"" + name +
                            "\" could not be written: " + (ec ? ec.message() : std::string("write failed")));
            result.written.push_back(name);
        } else {
            result.kept.push_back(name);
        }
        // The manifest lists every file, whether written or kept.
        manifest += file.fingerprint + "\t" + name + "\n";
    }
    // Written last, into the work folder, so it names exactly the files there.
    if (!WriteText(work / kPublishManifest, manifest))
        return fail("The site's manifest could not be written.");

    // The swap: the old site stays whole until the new one is in place.
    fs::path retired;
    // mkdtemp reserves a unique name and the empty folder is then removed so the target can be
    // renamed to it. Between the two renames the target is briefly absent.
    if (exists) {
        if (!MakeWorkFolder(target, ".retired-", retired))
            return fail("A folder could not be made beside \"" + target.string() + "\".");
        fs::remove(retired, ec);
        fs::rename(target, retired, ec);
        if (ec)
            return fail("\"" + target.string() + "\" could not be replaced: " + ec.message());
    }
    fs::rename(work, target, ec);
    // On failure the old site is moved back, and fail removes the work folder.
    if (ec) {
        const std::string reason = ec.message();
        if (exists)
            fs::rename(retired, target, ec);
        return fail("\"" + target.string() + "\" could not be replaced: " + reason);
    }
    // The folder from mkdtemp is owner-only; the published site is opened to rwxr-xr-x. Only the
    // top folder is changed.
    fs::permissions(target,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    ec);
    // The old site goes last, and an error here is ignored.
    if (exists)
        fs::remove_all(retired, ec);
    result.ok = true;
    return result;
}

} // namespace quill
