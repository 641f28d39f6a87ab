// Inner and outer HTML in the form the old browser wrote them, which is the
// form the site filters search and the page templates copy:
//   <TD class=title bgColor=#ffffff width="100%" noWrap>R&amp;B&nbsp;</TD>
// Tag names upper case; attribute names in that browser's letter case;
// values bare when they are a plain word or number and double-quoted
// otherwise (always quoted for addresses); yes/no attributes without value;
// void elements without end tag.
#include "html/HtmlModel.h"

#include <array>

namespace quillhtml {
namespace {

struct NameCase {
    std::string_view lower;
    std::string_view shown;
};

// The attributes whose names that browser wrote in mixed case.
constexpr std::array<NameCase, 13> kMixedCaseNames = {{
    {"noshade", "noShade"},
    {"bgcolor", "bgColor"},
    {"colspan", "colSpan"},
    {"rowspan", "rowSpan"},
    {"cellpadding", "cellPadding"},
    {"cellspacing", "cellSpacing"},
    {"valign", "vAlign"},
    {"nowrap", "noWrap"},
    {"bordercolor", "borderColor"},
    {"maxlength", "maxLength"},
    {"readonly", "readOnly"},
    {"tabindex", "tabIndex"},
    {"accesskey", "accessKey"},
}};

// Written by presence alone: <HR noShade>.
constexpr std::array<std::string_view, 13> kBooleanNames = {
    "checked", "compact", "declare",  "defer",   "disabled", "ismap",    "multiple",
    "nohref",  "noresize", "noshade", "nowrap",  "readonly", "selected",
};

// Addresses are always quoted, even when they look like a plain word.
constexpr std::array<std::string_view, 11> kAddressNames = {
    "action", "background", "cite", "classid", "codebase", "data",
    "dynsrc", "href",       "longdesc", "lowsrc", "src",
};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N> &names, std::string_view name)
{
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

void AppendAttributeName(const std::string &name, std::string &out)
{
    for (const NameCase &entry : kMixedCaseNames) {
        if (entry.lower == name) {
            out += entry.shown;
            return;
        }
    }
    for (char c : name)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsPlainValue(std::string_view value)
{
    if (value.empty())
        return false;
    for (char c : value) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#' ||
                     c == '.' || c == '-' || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

void AppendEscapedText(std::string_view text, std::string &out)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        std::size_t length = 1;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '\xC2':
            if (text.compare(i, 2, kNoBreakSpace) == 0) {
                entity = "&nbsp;";
                length = 2;
            }
            break;
        default:
            break;
        }
        if (!entity.empty()) {
            out.append(text, start, i - start);
            out += entity;
            i += length - 1;
            start = i + 1;
        }
    }
    out.append(text, start, text.size() - start);
}

void AppendQuotedValue(std::string_view value, std::string &out)
{
    out += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        std::string_view entity;
        std::size_t length = 1;
        if (value[i] == '&') {
            entity = "&amp;";
        } else if (value[i] == '"') {
            entity = "&quot;";
        } else if (value[i] == '\xC2' && value.compare(i, 2, kNoBreakSpace) == 0) {
            entity = "&nbsp;";
            length = 2;
        }
        if (!entity.empty()) {
            out.append(value, start, i - start);
            out += entity;
            i += length - 1;
            start = i + 1;
        }
    }
    out.append(value, start, value.size() - start);
    out += '"';
}

void AppendStartTag(const Node &element, std::string &out)
{
    out += '<';
    out += element.name;
    for (const Attribute &attr : element.attrs) {
        out += ' ';
        AppendAttributeName(attr.name, out);
        if (Contains(kBooleanNames, attr.name))
            continue;
        out += '=';
        if (IsPlainValue(attr.value) && !Contains(kAddressNames, attr.name))
            out += attr.value;
        else
            AppendQuotedValue(attr.value, out);
    }
    out += '>';
}

void AppendEndTag(const Node &element, std::string &out)
{
    out += "</";
    out += element.name;
    out += '>';
}

// Everything except the children of an element.
void AppendLeaf(const Node &node, std::string &out)
{
    switch (node.kind) {
    case NodeKind::Text:
        if (node.parent && node.parent->kind == NodeKind::Element && IsRawTextTag(node.parent->tag))
            out += node.name;
        else
            AppendEscapedText(node.name, out);
        break;
    case NodeKind::Comment:
        out += "<!--";
        out += node.name;
        out += "-->";
        break;
    case NodeKind::Element:
        AppendStartTag(node, out);
        break;
    case NodeKind::Document:
        break;
    }
}

bool HasWrittenContent(const Node &node)
{
    return node.first && !(node.kind == NodeKind::Element && IsVoidTag(node.tag));
}

}  // namespace

bool IsVoidTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BGSOUND:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMAGE:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_ISINDEX:
    case GUMBO_TAG_KEYGEN:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_META:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_SPACER:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_WBR:
        return true;
    default:
        return false;
    }
}

bool IsRawTextTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

void AppendInnerHtml(const Node &top, std::string &out)
{
    if (!HasWrittenContent(top))
        return;
    const Node *node = top.first;
    while (node) {
        AppendLeaf(*node, out);
        if (node->kind == NodeKind::Element) {
            if (HasWrittenContent(*node)) {
                node = node->first;
                continue;
            }
            if (!IsVoidTag(node->tag))
                AppendEndTag(*node, out);
        }
        // Climb until a next sibling, closing each element left behind.
        while (node != &top && !node->next) {
            node = node->parent;
            if (node != &top)
                AppendEndTag(*node, out);
        }
        node = node == &top ? nullptr : node->next;
    }
}

void AppendOuterHtml(const Node &node, std::string &out)
{
    if (node.kind != NodeKind::Element) {
        if (node.kind == NodeKind::Document)
            AppendInnerHtml(node, out);
        else
            AppendLeaf(node, out);
        return;
    }
    AppendStartTag(node, out);
    if (IsVoidTag(node.tag))
        return;
    AppendInnerHtml(node, out);
    AppendEndTag(node, out);
}

}  // namespace quillhtml
