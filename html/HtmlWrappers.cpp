// The wrapper operations. A null handle answers empty; an object that lacks
// the property raises CHtmlDispatchException.
#include "html/HtmlWrappers.h"
#include "html/HtmlNode.h"

#include <array>
#include <cctype>
#include <initializer_list>

using namespace quill::html;

namespace {

// Names the wrapped object for the exception text. A collection is checked first, then the
// document node; any other node is named by its element name, or else called a text.
std::string Describe(const CHtmlDispatch &d)
{
    if (DispatchAccess::Items(d))
        return "an element collection";
    const Node *n = DispatchAccess::GetNode(d);
    if (n->kind == NodeKind::Document)
        return "the document";
    return n->IsElement() ? "a " + n->name + " element" : "a text";
}

// Marked noreturn so callers such as RequireTag can end on this call with no return after it.
[[noreturn]] void Fail(const CHtmlDispatch &d, const char *member)
{
    throw CHtmlDispatchException(member, Describe(d));
}

DocumentData &Doc(const CHtmlDispatch &d) { return *DispatchAccess::Doc(d); }

// A null handle gives nullptr, which callers turn into an empty answer; a handle to anything but
// the document node throws with the member's name.
Node *RequireDocument(const CHtmlDispatch &d, const char *member)
{
    if (d.IsNull())
        return nullptr;
    Node *n = DispatchAccess::GetNode(d);
    if (!n || n->kind != NodeKind::Document)
        Fail(d, member);
    return n;
}

// Same contract as RequireDocument, but any element node passes and the document or a text throws.
Node *RequireElement(const CHtmlDispatch &d, const char *member)
{
    if (d.IsNull())
        return nullptr;
    Node *n = DispatchAccess::GetNode(d);
    if (!n || !n->IsElement())
        Fail(d, member);
    return n;
}

// An HTML element of one of the given tags.
Node *RequireTag(const CHtmlDispatch &d, const char *member, std::initializer_list<GumboTag> tags)
{
    Node *n = RequireElement(d, member);
    if (!n)
        return nullptr;
    // Only tags in the HTML namespace count, so an element in another namespace fails even when
    // its tag value matches one in the list.
    if (n->ns == GUMBO_NAMESPACE_HTML)
        for (GumboTag t : tags)
            if (n->tag == t)
                return n;
    Fail(d, member);
}

// An absent attribute and an empty one give the same empty string.
std::string AttrOrEmpty(const Node *n, std::string_view name)
{
    const std::string *v = n->FindAttr(name);
    return v ? *v : std::string();
}

// The value is resolved against the document's base address; an absent attribute gives an empty
// string, not the base address.
std::string ResolvedAttr(const CHtmlDispatch &d, const Node *n, std::string_view name)
{
    const std::string *v = n->FindAttr(name);
    return v ? ResolveUrl(Doc(d).BaseUrl(), *v) : std::string();
}

template <typename Pred>
CHtmlDispatch Descendants(const CHtmlDispatch &d, const Node *root, Pred pred)
{
    std::vector<Node *> items;
    for (Node *n = root->firstChild; n; n = NextInTree(n, root))
        if (n->IsElement() && pred(n))
            items.push_back(n);
    return DispatchAccess::Make(DispatchAccess::Doc(d), std::move(items));
}

// Exactly six hex digits with no leading '#': "ff8800" passes, while "#ff8800" and "fff" do not.
bool IsHexColour(std::string_view text)
{
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The colour as the page wrote it; a bare hex triple or a colour name in the
// "#rrggbb" form the browser answered with for those.
CHtmlVariant ColourOf(const Node *n)
{
    struct Named {
        std::string_view name;
        std::string_view hex;
    };
    static constexpr std::array<Named, 16> kNames = {{
        {"black", "#000000"},
        {"silver", "#c0c0c0"},
        {"gray", "#808080"},
        {"white", "#ffffff"},
        {"maroon", "#800000"},
        {"red", "#ff0000"},
        {"purple", "#800080"},
        {"fuchsia", "#ff00ff"},
        {"green", "#008000"},
        {"lime", "#00ff00"},
        {"olive", "#808000"},
        {"yellow", "#ffff00"},
        {"navy", "#000080"},
        {"blue", "#0000ff"},
        {"teal", "#008080"},
        {"aqua", "#00ffff"},
    }};
    // A null handle gives a null n, which takes the empty-string path below.
    const std::string owned = n ? AttrOrEmpty(n, "bgcolor") : std::string();
    std::string_view value = owned;
    const std::size_t begin = value.find_first_not_of(" \t\r\n");
    // An empty or all-whitespace attribute answers "".
    if (begin == std::string_view::npos)
        return CHtmlVariant(std::string());
    // Trims both ends before matching. For example "  Red " becomes "Red", is lowered to "red" and
    // answers "#ff0000"; "ff8800" answers "#ff8800"; anything else, such as "#ABC", comes back
    // trimmed but otherwise as written.
    value = value.substr(begin, value.find_last_not_of(" \t\r\n") - begin + 1);
    if (IsHexColour(value))
        return CHtmlVariant("#" + std::string(value));
    std::string lower(value);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named &named : kNames)
        if (named.name == lower)
            return CHtmlVariant(named.hex);
    return CHtmlVariant(value);
}

bool AnyElement(const Node *) { return true; }

// Looks only at direct children; deeper matches are not collected.
void AppendChildrenWithTag(std::vector<Node *> &items, const Node *parent, GumboTag tag)
{
    for (Node *c = parent->firstChild; c; c = c->next)
        if (c->Is(tag))
            items.push_back(c);
}

} // namespace

// IHTMLDocument2

CHtmlDispatch IHTMLDocument2::GetAll() const
{
    const Node *root = RequireDocument(m_lpDispatch, "all");
    return root ? Descendants(m_lpDispatch, root, AnyElement) : CHtmlDispatch();
}

CHtmlDispatch IHTMLDocument2::GetBody() const
{
    const Node *root = RequireDocument(m_lpDispatch, "body");
    if (!root)
        return CHtmlDispatch();
    // The first BODY or FRAMESET in walk order wins; a document with neither answers a null
    // handle.
    for (Node *n = root->firstChild; n; n = NextInTree(n, root))
        if (n->Is(GUMBO_TAG_BODY) || n->Is(GUMBO_TAG_FRAMESET))
            return DispatchAccess::Make(DispatchAccess::Doc(m_lpDispatch), n);
    return CHtmlDispatch();
}

CHtmlDispatch IHTMLDocument2::GetImages() const
{
    const Node *root = RequireDocument(m_lpDispatch, "images");
    if (!root)
        return CHtmlDispatch();
    return Descendants(m_lpDispatch, root, [](const Node *n) { return n->Is(GUMBO_TAG_IMG); });
}

CHtmlDispatch IHTMLDocument2::GetLinks() const
{
    const Node *root = RequireDocument(m_lpDispatch, "links");
    if (!root)
        return CHtmlDispatch();
    return Descendants(m_lpDispatch, root, [](const Node *n) {
        // An A or AREA without an href attribute is left out.
        return (n->Is(GUMBO_TAG_A) || n->Is(GUMBO_TAG_AREA)) && n->FindAttr("href");
    });
}

std::string IHTMLDocument2::GetTitle() const
{
    const Node *root = RequireDocument(m_lpDispatch, "title");
    if (!root)
        return std::string();
    const Node *title = nullptr;
    // The walk stops at the first TITLE; any later ones are ignored.
    for (const Node *n = root->firstChild; n && !title; n = NextInTree(n, root))
        if (n->Is(GUMBO_TAG_TITLE))
            title = n;
    if (!title)
        return std::string();
    std::string text;
    // Only direct text children count, so text inside child elements of TITLE is skipped.
    for (const Node *c = title->firstChild; c; c = c->next)
        if (c->kind == NodeKind::Text)
            text += c->data;
    // White space folded and stripped, as the title bar shows it.
    std::string folded;
    // Folding: the flag is set only once some text has been kept, so leading white space is
    // dropped. A pending space is written only before the next visible character, so trailing
    // space is dropped too. For example, "  Big \n Book  " becomes "Big Book".
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = !folded.empty();
        } else {
            if (space)
                folded += ' ';
            space = false;
            folded += c;
        }
    }
    return folded;
}

std::string IHTMLDocument2::GetUrl() const
{
    return RequireDocument(m_lpDispatch, "URL") ? Doc(m_lpDispatch).url : std::string();
}

// IHTMLElementCollection

CHtmlDispatch IHTMLElementCollection::item(const CHtmlVariant &name, const CHtmlVariant &index) const
{
    if (m_lpDispatch.IsNull())
        return CHtmlDispatch();
    const CollectionData *items = DispatchAccess::Items(m_lpDispatch);
    // A handle to a node rather than a collection throws.
    if (!items)
        Fail(m_lpDispatch, "item");
    const auto &doc = DispatchAccess::Doc(m_lpDispatch);
    // A number is a position from 0; a negative or too large position answers null rather than
    // throwing.
    if (name.IsNumber()) {
        const long long i = name.GetNumber();
        if (i < 0 || i >= static_cast<long long>(items->items.size()))
            return CHtmlDispatch();
        return DispatchAccess::Make(doc, items->items[static_cast<std::size_t>(i)]);
    }
    // A name that is neither a number nor a text answers null.
    if (!name.IsText())
        return CHtmlDispatch();
    const std::string key = name.GetText();
    // A non-numeric index means 0, the first match. With name "x" and index 1, the second element
    // whose id or name is "x" is returned. An element matching on both id and name counts once,
    // and a negative index never reaches zero, so it finds nothing.
    long long wanted = index.IsNumber() ? index.GetNumber() : 0;
    for (Node *n : items->items) {
        const std::string *id = n->FindAttr("id");
        const std::string *nm = n->FindAttr("name");
        if ((id && *id == key) || (nm && *nm == key)) {
            if (wanted == 0)
                return DispatchAccess::Make(doc, n);
            --wanted;
        }
    }
    return CHtmlDispatch();
}

long IHTMLElementCollection::GetLength() const
{
    if (m_lpDispatch.IsNull())
        return 0;
    const CollectionData *items = DispatchAccess::Items(m_lpDispatch);
    // As in item, a non-collection handle throws; a null one answers 0.
    if (!items)
        Fail(m_lpDispatch, "length");
    return static_cast<long>(items->items.size());
}

// IHTMLElement

std::string IHTMLElement::GetTagName() const
{
    const Node *n = RequireElement(m_lpDispatch, "tagName");
    return n ? n->name : std::string();
}

std::string IHTMLElement::GetId() const
{
    const Node *n = RequireElement(m_lpDispatch, "id");
    return n ? AttrOrEmpty(n, "id") : std::string();
}

std::string IHTMLElement::GetClassName() const
{
    const Node *n = RequireElement(m_lpDispatch, "className");
    return n ? AttrOrEmpty(n, "class") : std::string();
}

std::string IHTMLElement::GetInnerHTML() const
{
    std::string out;
    // A null handle leaves out empty, since AppendInnerHtml is not called.
    if (const Node *n = RequireElement(m_lpDispatch, "innerHTML"))
        AppendInnerHtml(n, out);
    return out;
}

std::string IHTMLElement::GetOuterHTML() const
{
    std::string out;
    if (const Node *n = RequireElement(m_lpDispatch, "outerHTML"))
        AppendOuterHtml(n, out);
    return out;
}

std::string IHTMLElement::GetInnerText() const
{
    const Node *n = RequireElement(m_lpDispatch, "innerText");
    return n ? InnerText(n) : std::string();
}

CHtmlDispatch IHTMLElement::GetParentElement() const
{
    const Node *n = RequireElement(m_lpDispatch, "parentElement");
    // A parent that is not an element, such as the document above the root element, answers null.
    if (!n || !n->parent || !n->parent->IsElement())
        return CHtmlDispatch();
    return DispatchAccess::Make(DispatchAccess::Doc(m_lpDispatch), n->parent);
}

CHtmlDispatch IHTMLElement::GetAll() const
{
    const Node *n = RequireElement(m_lpDispatch, "all");
    return n ? Descendants(m_lpDispatch, n, AnyElement) : CHtmlDispatch();
}

void IHTMLElement::SetInnerHTML(const std::string &html)
{
    Node *n = RequireElement(m_lpDispatch, "innerHTML");
    // On a void element the call does nothing and does not throw.
    if (n && !IsVoidElement(n))
        ParseFragmentInto(Doc(m_lpDispatch), n, html);
}

void IHTMLElement::SetInnerText(const std::string &text)
{
    if (Node *n = RequireElement(m_lpDispatch, "innerText"))
        SetText(Doc(m_lpDispatch), n, text);
}

// IHTMLAnchorElement

std::string IHTMLAnchorElement::GetHref() const
{
    // Accepts A, AREA, LINK and BASE, and reads their href resolved to an absolute address.
    const Node *n = RequireTag(m_lpDispatch, "href", {GUMBO_TAG_A, GUMBO_TAG_AREA, GUMBO_TAG_LINK, GUMBO_TAG_BASE});
    return n ? ResolvedAttr(m_lpDispatch, n, "href") : std::string();
}

// IHTMLImgElement

std::string IHTMLImgElement::GetHref() const
{
    // On an image the href is the resolved src attribute, the same as GetSrc.
    const Node *n = RequireTag(m_lpDispatch, "href", {GUMBO_TAG_IMG});
    return n ? ResolvedAttr(m_lpDispatch, n, "src") : std::string();
}

std::string IHTMLImgElement::GetSrc() const
{
    const Node *n = RequireTag(m_lpDispatch, "src", {GUMBO_TAG_IMG});
    return n ? ResolvedAttr(m_lpDispatch, n, "src") : std::string();
}

void IHTMLImgElement::SetSrc(const std::string &src)
{
    if (Node *n = RequireTag(m_lpDispatch, "src", {GUMBO_TAG_IMG})) {
        // The text goes through ToUtf8 before it is stored, and the document's version is raised
        // after the change.
        n->SetAttr("src", ToUtf8(src));
        ++Doc(m_lpDispatch).version;
    }
}

std::string IHTMLImgElement::GetAlt() const
{
    const Node *n = RequireTag(m_lpDispatch, "alt", {GUMBO_TAG_IMG});
    return n ? AttrOrEmpty(n, "alt") : std::string();
}

// Tables

CHtmlDispatch IHTMLTable::GetRows() const
{
    const Node *table = RequireTag(m_lpDispatch, "rows", {GUMBO_TAG_TABLE});
    if (!table)
        return CHtmlDispatch();
    std::vector<Node *> rows;
    // Three passes keep the section order whatever the source order: THEAD rows first, then TBODY
    // rows and bare TR children as they occur, then TFOOT rows. A TFOOT written before the TBODY
    // still comes last. Only rows directly under a section are collected.
    for (const Node *c = table->firstChild; c; c = c->next)
        if (c->Is(GUMBO_TAG_THEAD))
            AppendChildrenWithTag(rows, c, GUMBO_TAG_TR);
    for (Node *c = table->firstChild; c; c = c->next) {
        if (c->Is(GUMBO_TAG_TBODY))
            AppendChildrenWithTag(rows, c, GUMBO_TAG_TR);
        else if (c->Is(GUMBO_TAG_TR))
            rows.push_back(c);
    }
    for (const Node *c = table->firstChild; c; c = c->next)
        if (c->Is(GUMBO_TAG_TFOOT))
            AppendChildrenWithTag(rows, c, GUMBO_TAG_TR);
    return DispatchAccess::Make(DispatchAccess::Doc(m_lpDispatch), std::move(rows));
}

CHtmlDispatch IHTMLTableRow::GetCells() const
{
    const Node *row = RequireTag(m_lpDispatch, "cells", {GUMBO_TAG_TR});
    if (!row)
        return CHtmlDispatch();
    std::vector<Node *> cells;
    // Only direct TD and TH children are collected, in source order.
    for (Node *c = row->firstChild; c; c = c->next)
        if (c->Is(GUMBO_TAG_TD) || c->Is(GUMBO_TAG_TH))
            cells.push_back(c);
    return DispatchAccess::Make(DispatchAccess::Doc(m_lpDispatch), std::move(cells));
}

// A null handle reaches ColourOf as nullptr and answers "".
CHtmlVariant IHTMLTableRow::GetBgColor() const { return ColourOf(RequireTag(m_lpDispatch, "bgColor", {GUMBO_TAG_TR})); }

CHtmlVariant IHTMLTableCell::GetBgColor() const
{
    return ColourOf(RequireTag(m_lpDispatch, "bgColor", {GUMBO_TAG_TD, GUMBO_TAG_TH}));
}
