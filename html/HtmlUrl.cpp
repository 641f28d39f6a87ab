// Absolute addresses, resolved the way a browser resolves the links of a
// page: relative references against the base (RFC 3986), with the browser's
// habits for web addresses (back slashes read as slashes, scheme and host in
// lower case, no default port, "/" as the least path).
#include "html/HtmlModel.h"

#include <array>

namespace quillhtml {
namespace {

struct Url {
    std::string scheme;  // lower case, without ":"
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;
};

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWebScheme(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "file" || scheme == "gopher";
}

// Length of a leading "scheme:" (without the colon), or 0.
std::size_t SchemeLength(std::string_view text)
{
    if (text.empty() || !IsAlpha(text[0]))
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':')
            return i;
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

// Address text as an attribute gives it: blanks and control characters
// around it dropped, tabs and line breaks inside it removed.
std::string CleanReference(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    std::string result;
    result.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            result += text[i];
    return result;
}

Url Split(std::string_view text, bool webScheme)
{
    Url url;
    std::size_t schemeLength = SchemeLength(text);
    if (schemeLength > 0) {
        for (char c : text.substr(0, schemeLength))
            url.scheme += Lower(c);
        text.remove_prefix(schemeLength + 1);
        webScheme = IsWebScheme(url.scheme);
    }
    std::string rest(text);
    if (webScheme) {
        // A back slash before the query counts as a slash.
        std::size_t stop = rest.find_first_of("?#");
        for (std::size_t i = 0; i < rest.size() && i < stop; ++i)
            if (rest[i] == '\\')
                rest[i] = '/';
    }
    std::size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        url.hasFragment = true;
        url.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    std::size_t question = rest.find('?');
    if (question != std::string::npos) {
        url.hasQuery = true;
        url.query = rest.substr(question + 1);
        rest.resize(question);
    }
    if (rest.compare(0, 2, "//") == 0) {
        url.hasAuthority = true;
        std::size_t slash = rest.find('/', 2);
        url.authority = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    url.path = std::move(rest);
    return url;
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string_view input)
{
    std::string output;
    while (!input.empty()) {
        if (input.compare(0, 3, "../") == 0) {
            input.remove_prefix(3);
        } else if (input.compare(0, 2, "./") == 0) {
            input.remove_prefix(2);
        } else if (input.compare(0, 3, "/./") == 0) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.compare(0, 4, "/../") == 0 || input == "/..") {
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            std::size_t slash = output.rfind('/');
            output.resize(slash == std::string::npos ? 0 : slash);
        } else if (input == "." || input == "..") {
            input = std::string_view();
        } else {
            std::size_t next = input.find('/', input[0] == '/' ? 1 : 0);
            if (next == std::string_view::npos)
                next = input.size();
            output.append(input.substr(0, next));
            input.remove_prefix(next);
        }
    }
    return output;
}

std::string MergePaths(const Url &base, const std::string &path)
{
    if (base.hasAuthority && base.path.empty())
        return "/" + path;
    std::size_t slash = base.path.rfind('/');
    return slash == std::string::npos ? path : base.path.substr(0, slash + 1) + path;
}

// Host in lower case, default port dropped.
std::string NormalAuthority(const Url &url)
{
    std::string authority = url.authority;
    std::size_t at = authority.rfind('@');
    std::size_t hostStart = at == std::string::npos ? 0 : at + 1;
    for (std::size_t i = hostStart; i < authority.size(); ++i)
        authority[i] = Lower(authority[i]);
    std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && colon >= hostStart && authority.find(']', colon) == std::string::npos) {
        std::string_view port = std::string_view(authority).substr(colon + 1);
        if (port.empty() || (url.scheme == "http" && port == "80") || (url.scheme == "https" && port == "443") ||
            (url.scheme == "ftp" && port == "21"))
            authority.resize(colon);
    }
    return authority;
}

std::string Join(const Url &url)
{
    std::string result;
    if (!url.scheme.empty())
        result = url.scheme + ":";
    bool web = IsWebScheme(url.scheme);
    if (url.hasAuthority) {
        result += "//";
        result += web ? NormalAuthority(url) : url.authority;
    }
    if (web && url.hasAuthority && url.path.empty())
        result += '/';
    result += url.path;
    if (url.hasQuery)
        result += "?" + url.query;
    if (url.hasFragment)
        result += "#" + url.fragment;
    return result;
}

}  // namespace

std::string ResolveUrl(std::string_view baseText, std::string_view refText)
{
    std::string refClean = CleanReference(refText);
    std::string baseClean = CleanReference(baseText);
    Url base = Split(baseClean, false);
    bool baseAbsolute = !base.scheme.empty();
    Url ref = Split(refClean, baseAbsolute && IsWebScheme(base.scheme));

    // "http:page.html" on a web page means a page of the same site.
    if (!ref.scheme.empty() && ref.scheme == base.scheme && IsWebScheme(ref.scheme) && !ref.hasAuthority) {
        ref.scheme.clear();
    }
    if (!ref.scheme.empty()) {
        if (ref.hasAuthority || (!ref.path.empty() && ref.path[0] == '/'))
            ref.path = RemoveDotSegments(ref.path);
        return Join(ref);
    }
    // A base that cannot carry relative references (not absolute, or of the
    // "mailto:x" kind) leaves the reference as written.
    bool hierarchical = base.hasAuthority || (!base.path.empty() && base.path[0] == '/');
    if (!baseAbsolute || !hierarchical)
        return refClean;

    Url target;
    target.scheme = base.scheme;
    if (ref.hasAuthority) {
        target.hasAuthority = true;
        target.authority = ref.authority;
        target.path = RemoveDotSegments(ref.path);
        target.hasQuery = ref.hasQuery;
        target.query = ref.query;
    } else {
        target.hasAuthority = base.hasAuthority;
        target.authority = base.authority;
        if (ref.path.empty()) {
            target.path = base.path;
            target.hasQuery = ref.hasQuery || base.hasQuery;
            target.query = ref.hasQuery ? ref.query : base.query;
        } else {
            target.path = RemoveDotSegments(ref.path[0] == '/' ? ref.path : MergePaths(base, ref.path));
            target.hasQuery = ref.hasQuery;
            target.query = ref.query;
        }
    }
    target.hasFragment = ref.hasFragment;
    target.fragment = ref.fragment;
    return Join(target);
}

}  // namespace quillhtml
