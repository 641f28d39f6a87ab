// Inner and outer HTML written the way the legacy browser wrote them: tag
// names in upper case, its letter case for attribute names, plain values
// bare and the rest double-quoted, boolean attributes without a value, no end
// tag for void elements. The site filters' markers depend on these forms.
#include "html/HtmlNode.h"

#include <algorithm>
#include <array>

namespace quill::html {

namespace {

// Pairs an attribute name as stored, in lower case, with the form written out; WrittenName looks
// for an exact match, so a name missing from the table or stored in another case is written
// unchanged.
struct NameMapping {
    std::string_view lower;
    std::string_view written;
};

constexpr std::array<NameMapping, 14> kAttributeNames = {{
    {"accesskey", "accessKey"},
    {"bgcolor", "bgColor"},
    {"bordercolor", "borderColor"},
    {"cellpadding", "cellPadding"},
    {"cellspacing", "cellSpacing"},
    {"colspan", "colSpan"},
    {"maxlength", "maxLength"},
    {"noshade", "noShade"},
    {"nowrap", "noWrap"},
    {"readonly", "readOnly"},
    {"rowspan", "rowSpan"},
    {"tabindex", "tabIndex"},
    {"valign", "vAlign"},
    {"class", "class"},
}};

// AppendStartTag writes these names without "=value", and only on HTML-namespace elements; any
// value is dropped, so checked="no" is written as a bare checked.
constexpr std::array<std::string_view, 13> kBooleanAttributes = {
    "checked", "compact",  "declare", "defer",  "disabled", "ismap",    "multiple",
    "nohref",  "noresize", "noshade", "nowrap", "readonly", "selected",
};

// Attributes holding addresses are always quoted.
constexpr std::array<std::string_view, 16> kAddressAttributes = {
    "action", "archive",  "background", "cite",   "classid", "codebase", "data",   "dynsrc",
    "href",   "longdesc", "lowsrc",     "poster", "profile", "src",      "usemap", "formaction",
};

// Linear, case-sensitive search, so names must already be in lower case to match.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N> &set, std::string_view s)
{
    return std::find(set.begin(), set.end(), s) != set.end();
}

std::string_view WrittenName(std::string_view name)
{
    for (const NameMapping &m : kAttributeNames)
        if (m.lower == name)
            return m.written;
    return name;
}

// Only a non-empty value made up solely of ASCII letters, digits and "#-_." can go unquoted:
// "#FF0000" and "100" stay bare, while "50%", "a b" and an empty value get quotes.
bool IsBareValue(std::string_view v)
{
    if (v.empty())
        return false;
    for (char c : v) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' ||
                           c == '-' || c == '_' || c == '.';
        if (!plain)
            return false;
    }
    return true;
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Copies each run of plain characters in one piece, from start up to i, and writes an entity in
// place of each special character. In attributes '<' and '>' stay literal and '"' is escaped, and
// in text the reverse, so the text "a<b&c" becomes "a&lt;b&amp;c".
void AppendEscaped(std::string &out, std::string_view s, bool inAttribute)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        std::string_view entity;
        std::size_t len = 1;
        if (c == '&')
            entity = "&amp;";
        else if (c == '<' && !inAttribute)
            entity = "&lt;";
        else if (c == '>' && !inAttribute)
            entity = "&gt;";
        else if (c == '"' && inAttribute)
            entity = "&quot;";
        else if (c == kNoBreakSpace[0] && s.substr(i, 2) == kNoBreakSpace) {
            // The kNoBreakSpace sequence is two bytes long, so len is 2 and the step below skips
            // the second byte; a lone first byte reaches continue and is copied as it is.
            entity = "&nbsp;";
            len = 2;
        } else
            continue;
        out.append(s, start, i - start);
        out += entity;
        // Puts i on the last byte replaced so that the loop's ++i moves past it, and start marks
        // where the next plain run begins.
        i += len - 1;
        start = i + 1;
    }
    // Copies the tail after the last entity, or all of s when no entity was written.
    out.append(s, start, std::string_view::npos);
}

void AppendStartTag(const Node *n, std::string &out)
{
    out += '<';
    out += n->name;
    for (const Attribute &a : n->attrs) {
        out += ' ';
        out += WrittenName(a.name);
        // The value is dropped only in the HTML namespace; on foreign elements the same name keeps
        // "=value".
        if (n->ns == GUMBO_NAMESPACE_HTML && Contains(kBooleanAttributes, a.name))
            continue;
        out += '=';
        // Address attributes are quoted even when plain: href=page.html is written
        // href="page.html", while width=100 stays bare.
        if (IsBareValue(a.value) && !Contains(kAddressAttributes, a.name)) {
            out += a.value;
        } else {
            out += '"';
            AppendEscaped(out, a.value, true);
            out += '"';
        }
    }
    out += '>';
}

// A leading line feed of these elements is dropped by the parser, so one
// that is content must be written twice to survive a new parse.
bool DropsLeadingNewline(const Node *n)
{
    return n->Is(GUMBO_TAG_PRE) || n->Is(GUMBO_TAG_TEXTAREA) || n->Is(GUMBO_TAG_LISTING);
}

void AppendNodeOpen(const Node *n, std::string &out)
{
    switch (n->kind) {
    case NodeKind::Element:
        AppendStartTag(n, out);
        // A PRE whose text starts "\nx" is written "<PRE>\n\nx"; a new parse drops the first line
        // feed and keeps the second.
        if (DropsLeadingNewline(n) && n->firstChild && n->firstChild->kind == NodeKind::Text &&
            !n->firstChild->data.empty() && n->firstChild->data[0] == '\n')
            out += '\n';
        break;
    case NodeKind::Text:
        // Text inside raw-text elements such as SCRIPT is written unescaped, because entities are
        // not decoded there; a text node without a parent is escaped.
        if (n->parent && IsRawTextElement(n->parent))
            out += n->data;
        else
            AppendEscaped(out, n->data, false);
        break;
    case NodeKind::Comment:
        out += "<!--";
        out += n->data;
        out += "-->";
        break;
    case NodeKind::Document: break;
    }
}

void AppendNodeClose(const Node *n, std::string &out)
{
    if (n->kind == NodeKind::Element && !IsVoidElement(n)) {
        out += "</";
        out += n->name;
        out += '>';
    }
}

// Writes the subtree below `top` in document order: each node's opening when
// it is entered, its closing when its last descendant is done.
void AppendSubtree(const Node *top, std::string &out)
{
    // Iterative walk, so a deep tree does not deepen the call stack; top itself is never written.
    const Node *n = top->firstChild;
    while (n) {
        AppendNodeOpen(n, out);
        // Children of a void element are never entered, so they are not written.
        if (n->firstChild && !IsVoidElement(n)) {
            n = n->firstChild;
            continue;
        }
        AppendNodeClose(n, out);
        // Climbs while the node is a last sibling and closes each ancestor it leaves, except top,
        // which the caller closes.
        while (n != top && !n->next) {
            n = n->parent;
            if (n != top)
                AppendNodeClose(n, out);
        }
        n = (n == top) ? nullptr : n->next;
    }
}

} // namespace

// Only HTML-namespace elements count, so a foreign element with one of these tags still gets an
// end tag.
bool IsVoidElement(const Node *n)
{
    if (n->kind != NodeKind::Element || n->ns != GUMBO_NAMESPACE_HTML)
        return false;
    switch (n->tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_ISINDEX: return true;
    default: return false;
    }
}

bool IsRawTextElement(const Node *n)
{
    if (n->kind != NodeKind::Element || n->ns != GUMBO_NAMESPACE_HTML)
        return false;
    switch (n->tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_PLAINTEXT: return true;
    default: return false;
    }
}

// For the document node only its children appear, because its open and close write nothing.
void AppendOuterHtml(const Node *n, std::string &out)
{
    AppendNodeOpen(n, out);
    if (!IsVoidElement(n))
        AppendSubtree(n, out);
    AppendNodeClose(n, out);
}

void AppendInnerHtml(const Node *n, std::string &out)
{
    // A void element yields an empty result.
    if (!IsVoidElement(n))
        AppendSubtree(n, out);
}

} // namespace quill::html
