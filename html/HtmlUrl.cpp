// Addresses written in a page, resolved against the page's address the way
// a browser resolves them: relative paths merged, "." and ".." segments
// removed, scheme and host in lower case, back slashes of web addresses read
// as slashes.
#include "html/HtmlNode.h"

#include <cctype>

namespace quill::html {

namespace {

// The has* flags tell an absent part from an empty one: "a?" keeps an empty query and "a" has
// none, and Join writes "?" back only in the first case.
struct UrlParts {
    std::string scheme; // lower case, without ':'
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
};

// These schemes have back slashes read as slashes, the host in lower case and an empty path
// written as "/".
bool IsSpecial(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "file" || scheme == "ws" ||
           scheme == "wss";
}

std::string Lower(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Length of the scheme at the start of s (before its ':'), or 0.
std::size_t SchemeLength(std::string_view s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ':')
            return i;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

// Leading and trailing controls and blanks go; tabs and line breaks inside
// are dropped.
std::string CleanRef(std::string_view s)
{
    // The unsigned cast makes every ASCII control and the space count as blanks here, while bytes
    // from 0x80 up are kept.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (c != '\t' && c != '\n' && c != '\r')
            r += c;
    return r;
}

UrlParts Split(std::string_view s)
{
    UrlParts u;
    if (std::size_t n = SchemeLength(s)) {
        u.scheme = Lower(s.substr(0, n));
        s.remove_prefix(n + 1);
    }
    if (const std::size_t hash = s.find('#'); hash != std::string_view::npos) {
        u.hasFragment = true;
        u.fragment = s.substr(hash + 1);
        s = s.substr(0, hash);
    }
    if (const std::size_t q = s.find('?'); q != std::string_view::npos) {
        u.hasQuery = true;
        u.query = s.substr(q + 1);
        s = s.substr(0, q);
    }
    if (s.substr(0, 2) == "//") {
        u.hasAuthority = true;
        s.remove_prefix(2);
        const std::size_t slash = s.find('/');
        u.authority = s.substr(0, slash);
        // With no slash, as in "//host", the whole rest is the authority and the path is empty.
        s = slash == std::string_view::npos ? std::string_view() : s.substr(slash);
    }
    u.path = s;
    return u;
}

// Moves normal segments to out, and each "/.." removes the last segment already in out.
// "/a/b/../c/./d" gives "/a/c/d", and ".." above the root is discarded, so "/../x" gives "/x".
std::string RemoveDotSegments(std::string_view in)
{
    std::string out;
    while (!in.empty()) {
        if (in.substr(0, 3) == "../") {
            in.remove_prefix(3);
        } else if (in.substr(0, 2) == "./") {
            in.remove_prefix(2);
        } else if (in.substr(0, 3) == "/./") {
            in.remove_prefix(2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.substr(0, 4) == "/../" || in == "/..") {
            in = in.size() == 3 ? std::string_view("/") : in.substr(3);
            // Erases from the last slash of out, or all of out if it has no slash.
            const std::size_t last = out.rfind('/');
            out.erase(last == std::string::npos ? 0 : last);
        } else if (in == "." || in == "..") {
            in = std::string_view();
        } else {
            // The search starts at index 1 so that the segment's own leading slash is skipped.
            std::size_t next = in.find('/', 1);
            if (next == std::string_view::npos)
                next = in.size();
            out.append(in.substr(0, next));
            in.remove_prefix(next);
        }
    }
    return out;
}

// Replaces the last segment of the base path: base "/a/b.html" and ref "c.html" give "/a/c.html";
// a base with a host but an empty path gives "/c.html".
std::string MergePaths(const UrlParts &base, std::string_view ref)
{
    if (base.hasAuthority && base.path.empty())
        return "/" + std::string(ref);
    const std::size_t slash = base.path.rfind('/');
    if (slash == std::string::npos)
        return std::string(ref);
    return base.path.substr(0, slash + 1) + std::string(ref);
}

// The host in lower case; user name and password keep their case.
std::string NormaliseAuthority(std::string_view authority)
{
    // rfind takes the last '@', so an '@' inside the password stays in the user part and keeps its
    // case.
    const std::size_t at = authority.rfind('@');
    const std::size_t hostStart = at == std::string_view::npos ? 0 : at + 1;
    return std::string(authority.substr(0, hostStart)) + Lower(authority.substr(hostStart));
}

std::string Join(const UrlParts &u)
{
    std::string s;
    if (!u.scheme.empty()) {
        s += u.scheme;
        s += ':';
    }
    if (u.hasAuthority) {
        s += "//";
        s += IsSpecial(u.scheme) ? NormaliseAuthority(u.authority) : u.authority;
    }
    if (u.hasAuthority && u.path.empty() && IsSpecial(u.scheme))
        s += '/';
    s += u.path;
    if (u.hasQuery) {
        s += '?';
        s += u.query;
    }
    if (u.hasFragment) {
        s += '#';
        s += u.fragment;
    }
    return s;
}

void BackSlashesToSlashes(std::string &s)
{
    // Only the part before the first '?' or '#' is changed; with neither present, npos makes the
    // whole string eligible.
    const std::size_t end = s.find_first_of("?#");
    for (std::size_t i = 0; i < s.size() && i < end; ++i)
        if (s[i] == '\\')
            s[i] = '/';
}

} // namespace

std::string ResolveUrl(std::string_view baseText, std::string_view refText)
{
    std::string refClean = CleanRef(refText);
    std::string baseClean = CleanRef(baseText);
    UrlParts base = Split(baseClean);
    if (IsSpecial(base.scheme)) {
        // The base is split again after its back slashes become slashes, because "\\" can then
        // start an authority.
        BackSlashesToSlashes(baseClean);
        base = Split(baseClean);
    }

    const std::size_t refScheme = SchemeLength(refClean);
    // The reference's own scheme decides back-slash handling, else the base's, so "\img\a.gif" on
    // an http page becomes "/img/a.gif".
    const std::string scheme = refScheme ? Lower(std::string_view(refClean).substr(0, refScheme)) : base.scheme;
    if (IsSpecial(scheme))
        BackSlashesToSlashes(refClean);
    UrlParts ref = Split(refClean);

    // "http:page.html" on an http page is relative, as browsers read it.
    if (!ref.scheme.empty() && ref.scheme == base.scheme && IsSpecial(ref.scheme) && !ref.hasAuthority) {
        ref.scheme.clear();
    }

    if (base.scheme.empty() && ref.scheme.empty())
        return refClean; // nothing absolute to resolve against

    UrlParts t;
    // An absolute reference is kept as given, except that dot segments go when it has an authority
    // or a path starting with '/'.
    if (!ref.scheme.empty()) {
        t = ref;
        // "mailto:" and "javascript:" addresses have no path to tidy.
        if (ref.hasAuthority || (!ref.path.empty() && ref.path[0] == '/'))
            t.path = RemoveDotSegments(ref.path);
    } else {
        t.scheme = base.scheme;
        if (ref.hasAuthority) {
            t.hasAuthority = true;
            t.authority = ref.authority;
            t.path = RemoveDotSegments(ref.path);
            t.hasQuery = ref.hasQuery;
            t.query = ref.query;
        } else {
            t.hasAuthority = base.hasAuthority;
            t.authority = base.authority;
            // An empty reference path keeps the base path, and also the base query unless the
            // reference brings its own: "#top" keeps the base "?q", while "?r" replaces it.
            if (ref.path.empty()) {
                t.path = base.path;
                t.hasQuery = ref.hasQuery || base.hasQuery;
                t.query = ref.hasQuery ? ref.query : base.query;
            } else {
                t.path = RemoveDotSegments(ref.path[0] == '/' ? ref.path : MergePaths(base, ref.path));
                t.hasQuery = ref.hasQuery;
                t.query = ref.query;
            }
        }
        // A relative reference takes its fragment only from itself; the base's fragment is never
        // kept.
        t.hasFragment = ref.hasFragment;
        t.fragment = ref.fragment;
    }
    return Join(t);
}

} // namespace quill::html
