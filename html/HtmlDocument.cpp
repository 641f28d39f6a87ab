// The document, its live collections, the handle and the wrappers.
#include "html/HtmlDocument.h"

#include <array>

#include "html/HtmlModel.h"

namespace quillhtml {

const std::string *Node::FindAttr(std::string_view attrName) const
{
    for (const Attribute &attr : attrs)
        if (attr.name == attrName)
            return &attr.value;
    return nullptr;
}

std::string Node::Attr(std::string_view attrName) const
{
    const std::string *value = FindAttr(attrName);
    return value ? *value : std::string();
}

void Node::SetAttr(std::string_view attrName, std::string value)
{
    for (Attribute &attr : attrs) {
        if (attr.name == attrName) {
            attr.value = std::move(value);
            return;
        }
    }
    attrs.push_back({std::string(attrName), std::move(value)});
}

Document::Document() { root = NewNode(NodeKind::Document); }

Document::~Document()
{
    FreeSubtree(root);
    for (Node *top : m_detached)
        FreeSubtree(top);
}

Node *Document::NewNode(NodeKind kind)
{
    Node *node = new Node;
    node->kind = kind;
    ++m_nodes;
    return node;
}

Node *Document::NewElement(GumboTag tag, std::string name)
{
    Node *node = NewNode(NodeKind::Element);
    node->tag = tag;
    node->name = std::move(name);
    return node;
}

Node *Document::NewText(std::string text)
{
    Node *node = NewNode(NodeKind::Text);
    node->name = std::move(text);
    return node;
}

void Document::AppendChain(Node *parent, Node *first)
{
    for (Node *node = first; node;) {
        Node *next = node->next;
        node->parent = parent;
        node->prev = parent->last;
        node->next = nullptr;
        if (parent->last)
            parent->last->next = node;
        else
            parent->first = node;
        parent->last = node;
        node = next;
    }
}

void Document::ReplaceChildren(Node *parent, Node *newFirst)
{
    for (Node *child = parent->first; child;) {
        Node *next = child->next;
        child->parent = child->prev = child->next = nullptr;
        std::size_t size = 1;
        for (Node *n = NextInSubtree(child, child); n; n = NextInSubtree(n, child))
            ++size;
        m_detached.push_back(child);
        m_detachedNodes += size;
        child = next;
    }
    parent->first = parent->last = nullptr;
    AppendChain(parent, newFirst);
    ++version;
    if (m_detachedNodes > m_sweepAt)
        Sweep();
}

void Document::DiscardChain(Node *first)
{
    for (Node *node = first; node;) {
        Node *next = node->next;
        node->parent = node->prev = node->next = nullptr;
        FreeSubtree(node);
        node = next;
    }
}

void Document::FreeSubtree(Node *top)
{
    // Unlink each child before entering it, so the walk back up always
    // finds the parent's next child first.
    Node *node = top;
    while (node) {
        if (Node *child = node->first) {
            node->first = child->next;
            node = child;
            continue;
        }
        Node *parent = node == top ? nullptr : node->parent;
        delete node;
        --m_nodes;
        node = parent;
    }
}

void Document::Sweep()
{
    std::vector<Node *> kept;
    std::size_t keptNodes = 0;
    for (Node *top : m_detached) {
        bool pinned = top->pins > 0;
        std::size_t size = 1;
        for (Node *n = NextInSubtree(top, top); n; n = NextInSubtree(n, top)) {
            pinned = pinned || n->pins > 0;
            ++size;
        }
        if (pinned) {
            kept.push_back(top);
            keptNodes += size;
        } else {
            FreeSubtree(top);
        }
    }
    m_detached.swap(kept);
    m_detachedNodes = keptNodes;
    // The next sweep waits until the garbage outweighs everything alive now.
    m_sweepAt = m_nodes + 4096;
}

const std::string &Document::BaseUrl()
{
    if (m_baseVersion != version) {
        m_baseUrl = url;
        for (Node *n = NextInSubtree(root, root); n; n = NextInSubtree(n, root)) {
            if (n->Is(GUMBO_TAG_BASE)) {
                if (const std::string *href = n->FindAttr("href")) {
                    m_baseUrl = ResolveUrl(url, *href);
                    break;
                }
            }
        }
        m_baseVersion = version;
    }
    return m_baseUrl;
}

Collection::Collection(std::shared_ptr<Document> document, Node *top, CollectionKind what)
    : doc(std::move(document)), root(top), kind(what)
{
    ++root->pins;
}

Collection::~Collection() { --root->pins; }

namespace {

void AddRowsOf(const Node &section, std::vector<Node *> &rows)
{
    for (Node *n = section.first; n; n = n->next)
        if (n->Is(GUMBO_TAG_TR))
            rows.push_back(n);
}

}  // namespace

const std::vector<Node *> &Collection::Items()
{
    if (m_version == doc->version)
        return m_items;
    m_items.clear();
    switch (kind) {
    case CollectionKind::All:
    case CollectionKind::Images:
    case CollectionKind::Links:
        for (Node *n = NextInSubtree(root, root); n; n = NextInSubtree(n, root)) {
            if (!n->IsElement())
                continue;
            if (kind == CollectionKind::All || (kind == CollectionKind::Images && n->tag == GUMBO_TAG_IMG) ||
                (kind == CollectionKind::Links && (n->tag == GUMBO_TAG_A || n->tag == GUMBO_TAG_AREA) &&
                 n->FindAttr("href")))
                m_items.push_back(n);
        }
        break;
    case CollectionKind::Rows:
        for (Node *n = root->first; n; n = n->next)
            if (n->Is(GUMBO_TAG_THEAD))
                AddRowsOf(*n, m_items);
        for (Node *n = root->first; n; n = n->next) {
            if (n->Is(GUMBO_TAG_TR))
                m_items.push_back(n);
            else if (n->Is(GUMBO_TAG_TBODY))
                AddRowsOf(*n, m_items);
        }
        for (Node *n = root->first; n; n = n->next)
            if (n->Is(GUMBO_TAG_TFOOT))
                AddRowsOf(*n, m_items);
        break;
    case CollectionKind::Cells:
        for (Node *n = root->first; n; n = n->next)
            if (n->Is(GUMBO_TAG_TD) || n->Is(GUMBO_TAG_TH))
                m_items.push_back(n);
        break;
    }
    m_version = doc->version;
    return m_items;
}

}  // namespace quillhtml

using quillhtml::Collection;
using quillhtml::CollectionKind;
using quillhtml::Node;
using quillhtml::NodeKind;

// ---- CHtmlDispatch --------------------------------------------------------

CHtmlDispatch::CHtmlDispatch(std::shared_ptr<quillhtml::Document> doc, Node *node) noexcept
    : m_node(node)
{
    if (node)
        m_doc = std::move(doc);
    Pin();
}

CHtmlDispatch::CHtmlDispatch(std::shared_ptr<quillhtml::Document> doc, std::shared_ptr<Collection> coll) noexcept
    : m_coll(std::move(coll))
{
    if (m_coll)
        m_doc = std::move(doc);
}

CHtmlDispatch::CHtmlDispatch(const CHtmlDispatch &other) noexcept
    : m_doc(other.m_doc), m_node(other.m_node), m_coll(other.m_coll)
{
    Pin();
}

CHtmlDispatch::CHtmlDispatch(CHtmlDispatch &&other) noexcept
    : m_doc(std::move(other.m_doc)), m_node(other.m_node), m_coll(std::move(other.m_coll))
{
    other.m_node = nullptr;
}

CHtmlDispatch &CHtmlDispatch::operator=(const CHtmlDispatch &other) noexcept
{
    if (this != &other) {
        CHtmlDispatch copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CHtmlDispatch &CHtmlDispatch::operator=(CHtmlDispatch &&other) noexcept
{
    if (this != &other) {
        Unpin();
        m_coll = std::move(other.m_coll);
        m_node = other.m_node;
        other.m_node = nullptr;
        m_doc = std::move(other.m_doc);
    }
    return *this;
}

CHtmlDispatch::~CHtmlDispatch() { Unpin(); }

bool CHtmlDispatch::operator==(const CHtmlDispatch &other) const noexcept
{
    return m_node == other.m_node && m_coll == other.m_coll;
}

void CHtmlDispatch::Pin() noexcept
{
    if (m_node)
        ++m_node->pins;
}

void CHtmlDispatch::Unpin() noexcept
{
    if (m_node)
        --m_node->pins;
    m_node = nullptr;
}

CAutomationException::CAutomationException(std::int32_t scError, const std::string &description,
                                           const std::string &detail)
    : std::runtime_error(detail.empty() ? description : description + " (" + detail + ")"),
      m_scError(scError), m_strDescription(description)
{
}

CHtmlDispatch CreateHtmlDocument(std::string_view html, std::string_view url)
{
    std::shared_ptr<quillhtml::Document> doc = quillhtml::ParseDocument(html, url);
    Node *root = doc->root;
    return CHtmlDispatch(std::move(doc), root);
}

std::string ResolveHtmlUrl(std::string_view base, std::string_view ref) { return quillhtml::ResolveUrl(base, ref); }

// ---- the wrappers ---------------------------------------------------------

namespace {

std::string Describe(const CHtmlDispatch &object)
{
    if (object.GetCollection())
        return "a collection";
    const Node *node = object.GetNode();
    if (node->kind == NodeKind::Document)
        return "the document";
    return "a " + node->name + " element";
}

[[noreturn]] void ThrowMissing(const CHtmlDispatch &object, const char *property)
{
    throw CAutomationException(CAutomationException::kMemberNotFound, "Member not found.",
                               Describe(object) + " has no property \"" + property + "\"");
}

// The node behind a handle when it is of the kind that has the property;
// null for a null handle.
Node *DocumentOf(const CHtmlDispatch &object, const char *property)
{
    if (object.IsNull())
        return nullptr;
    Node *node = object.GetNode();
    if (!node || node->kind != NodeKind::Document)
        ThrowMissing(object, property);
    return node;
}

Node *ElementOf(const CHtmlDispatch &object, const char *property)
{
    if (object.IsNull())
        return nullptr;
    Node *node = object.GetNode();
    if (!node || node->kind != NodeKind::Element)
        ThrowMissing(object, property);
    return node;
}

Node *ElementOf(const CHtmlDispatch &object, const char *property, GumboTag tag, GumboTag otherTag = GUMBO_TAG_LAST)
{
    Node *node = ElementOf(object, property);
    if (node && node->tag != tag && node->tag != otherTag)
        ThrowMissing(object, property);
    return node;
}

Collection *CollectionOf(const CHtmlDispatch &object, const char *property)
{
    if (object.IsNull())
        return nullptr;
    if (!object.GetCollection())
        ThrowMissing(object, property);
    return object.GetCollection();
}

CHtmlDispatch MakeCollection(const CHtmlDispatch &owner, Node *root, CollectionKind kind)
{
    return CHtmlDispatch(owner.GetDocument(), std::make_shared<Collection>(owner.GetDocument(), root, kind));
}

std::string Absolute(const CHtmlDispatch &owner, const Node &element, std::string_view attr)
{
    const std::string *value = element.FindAttr(attr);
    if (!value)
        return std::string();
    return quillhtml::ResolveUrl(owner.GetDocument()->BaseUrl(), *value);
}

std::string FoldSpace(const std::string &text)
{
    std::string result;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = !result.empty();
            continue;
        }
        if (space)
            result += ' ';
        space = false;
        result += c;
    }
    return result;
}

bool IsHexColour(std::string_view text)
{
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// The colour as the page wrote it; a bare hex triple or a colour name in the
// "#rrggbb" form the browser answered with for those.
std::string ColourText(const Node &element)
{
    struct Named {
        std::string_view name;
        std::string_view hex;
    };
    static constexpr std::array<Named, 16> kNames = {{
        {"black", "#000000"},  {"silver", "#c0c0c0"}, {"gray", "#808080"},  {"white", "#ffffff"},
        {"maroon", "#800000"}, {"red", "#ff0000"},    {"purple", "#800080"}, {"fuchsia", "#ff00ff"},
        {"green", "#008000"},  {"lime", "#00ff00"},   {"olive", "#808000"},  {"yellow", "#ffff00"},
        {"navy", "#000080"},   {"blue", "#0000ff"},   {"teal", "#008080"},   {"aqua", "#00ffff"},
    }};
    std::string value = element.Attr("bgcolor");
    std::size_t begin = value.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    value = value.substr(begin, value.find_last_not_of(" \t\r\n") - begin + 1);
    if (IsHexColour(value))
        return "#" + value;
    std::string lower = value;
    for (char &c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const Named &named : kNames)
        if (named.name == lower)
            return std::string(named.hex);
    return value;
}

}  // namespace

CHtmlDispatch IHTMLDocument2::GetAll() const
{
    Node *doc = DocumentOf(m_dispatch, "all");
    return doc ? MakeCollection(m_dispatch, doc, CollectionKind::All) : CHtmlDispatch();
}

CHtmlDispatch IHTMLDocument2::GetBody() const
{
    Node *doc = DocumentOf(m_dispatch, "body");
    if (!doc)
        return CHtmlDispatch();
    for (Node *html = doc->first; html; html = html->next) {
        if (!html->Is(GUMBO_TAG_HTML))
            continue;
        for (Node *n = html->first; n; n = n->next)
            if (n->Is(GUMBO_TAG_BODY) || n->Is(GUMBO_TAG_FRAMESET))
                return CHtmlDispatch(m_dispatch.GetDocument(), n);
    }
    return CHtmlDispatch();
}

CHtmlDispatch IHTMLDocument2::GetImages() const
{
    Node *doc = DocumentOf(m_dispatch, "images");
    return doc ? MakeCollection(m_dispatch, doc, CollectionKind::Images) : CHtmlDispatch();
}

CHtmlDispatch IHTMLDocument2::GetLinks() const
{
    Node *doc = DocumentOf(m_dispatch, "links");
    return doc ? MakeCollection(m_dispatch, doc, CollectionKind::Links) : CHtmlDispatch();
}

std::string IHTMLDocument2::GetTitle() const
{
    Node *doc = DocumentOf(m_dispatch, "title");
    if (!doc)
        return std::string();
    for (Node *n = quillhtml::NextInSubtree(doc, doc); n; n = quillhtml::NextInSubtree(n, doc))
        if (n->Is(GUMBO_TAG_TITLE))
            return FoldSpace(quillhtml::TextContent(*n));
    return std::string();
}

std::string IHTMLDocument2::GetUrl() const
{
    return DocumentOf(m_dispatch, "URL") ? m_dispatch.GetDocument()->url : std::string();
}

CHtmlDispatch IHTMLElementCollection::item(long index) const
{
    Collection *coll = CollectionOf(m_dispatch, "item");
    if (!coll || index < 0)
        return CHtmlDispatch();
    const std::vector<Node *> &items = coll->Items();
    if (static_cast<unsigned long>(index) >= items.size())
        return CHtmlDispatch();
    return CHtmlDispatch(m_dispatch.GetDocument(), items[static_cast<std::size_t>(index)]);
}

CHtmlDispatch IHTMLElementCollection::item(const std::string &name, long index) const
{
    Collection *coll = CollectionOf(m_dispatch, "item");
    if (!coll || index < 0)
        return CHtmlDispatch();
    for (Node *n : coll->Items()) {
        const std::string *id = n->FindAttr("id");
        const std::string *nameAttr = n->FindAttr("name");
        if (((id && *id == name) || (nameAttr && *nameAttr == name)) && index-- == 0)
            return CHtmlDispatch(m_dispatch.GetDocument(), n);
    }
    return CHtmlDispatch();
}

long IHTMLElementCollection::GetLength() const
{
    Collection *coll = CollectionOf(m_dispatch, "length");
    return coll ? static_cast<long>(coll->Items().size()) : 0;
}

std::string IHTMLElement::GetTagName() const
{
    Node *element = ElementOf(m_dispatch, "tagName");
    return element ? element->name : std::string();
}

std::string IHTMLElement::GetId() const
{
    Node *element = ElementOf(m_dispatch, "id");
    return element ? element->Attr("id") : std::string();
}

std::string IHTMLElement::GetClassName() const
{
    Node *element = ElementOf(m_dispatch, "className");
    return element ? element->Attr("class") : std::string();
}

std::string IHTMLElement::GetInnerHTML() const
{
    std::string html;
    if (Node *element = ElementOf(m_dispatch, "innerHTML"))
        quillhtml::AppendInnerHtml(*element, html);
    return html;
}

std::string IHTMLElement::GetOuterHTML() const
{
    std::string html;
    if (Node *element = ElementOf(m_dispatch, "outerHTML"))
        quillhtml::AppendOuterHtml(*element, html);
    return html;
}

std::string IHTMLElement::GetInnerText() const
{
    Node *element = ElementOf(m_dispatch, "innerText");
    return element ? quillhtml::InnerText(*element) : std::string();
}

CHtmlDispatch IHTMLElement::GetParentElement() const
{
    Node *element = ElementOf(m_dispatch, "parentElement");
    if (!element || !element->parent || !element->parent->IsElement())
        return CHtmlDispatch();
    return CHtmlDispatch(m_dispatch.GetDocument(), element->parent);
}

CHtmlDispatch IHTMLElement::GetAll() const
{
    Node *element = ElementOf(m_dispatch, "all");
    return element ? MakeCollection(m_dispatch, element, CollectionKind::All) : CHtmlDispatch();
}

void IHTMLElement::SetInnerHTML(std::string_view html) const
{
    Node *element = ElementOf(m_dispatch, "innerHTML");
    if (!element || quillhtml::IsVoidTag(element->tag))
        return;
    quillhtml::Document &doc = *m_dispatch.GetDocument();
    doc.ReplaceChildren(element, quillhtml::ParseFragment(doc, *element, html));
}

void IHTMLElement::SetInnerText(std::string_view text) const
{
    Node *element = ElementOf(m_dispatch, "innerText");
    if (!element || quillhtml::IsVoidTag(element->tag))
        return;
    quillhtml::Document &doc = *m_dispatch.GetDocument();
    doc.ReplaceChildren(element, quillhtml::TextToNodes(doc, *element, text));
}

std::string IHTMLAnchorElement::GetHref() const
{
    Node *anchor = ElementOf(m_dispatch, "href", GUMBO_TAG_A, GUMBO_TAG_AREA);
    return anchor ? Absolute(m_dispatch, *anchor, "href") : std::string();
}

std::string IHTMLImgElement::GetHref() const
{
    Node *image = ElementOf(m_dispatch, "href", GUMBO_TAG_IMG);
    return image ? Absolute(m_dispatch, *image, "src") : std::string();
}

std::string IHTMLImgElement::GetSrc() const
{
    Node *image = ElementOf(m_dispatch, "src", GUMBO_TAG_IMG);
    return image ? Absolute(m_dispatch, *image, "src") : std::string();
}

void IHTMLImgElement::SetSrc(std::string_view src) const
{
    if (Node *image = ElementOf(m_dispatch, "src", GUMBO_TAG_IMG))
        image->SetAttr("src", quillhtml::ToUtf8(src));
}

std::string IHTMLImgElement::GetAlt() const
{
    Node *image = ElementOf(m_dispatch, "alt", GUMBO_TAG_IMG);
    return image ? image->Attr("alt") : std::string();
}

CHtmlDispatch IHTMLTable::GetRows() const
{
    Node *table = ElementOf(m_dispatch, "rows", GUMBO_TAG_TABLE);
    return table ? MakeCollection(m_dispatch, table, CollectionKind::Rows) : CHtmlDispatch();
}

CHtmlDispatch IHTMLTableRow::GetCells() const
{
    Node *row = ElementOf(m_dispatch, "cells", GUMBO_TAG_TR);
    return row ? MakeCollection(m_dispatch, row, CollectionKind::Cells) : CHtmlDispatch();
}

std::string IHTMLTableRow::GetBgColor() const
{
    Node *row = ElementOf(m_dispatch, "bgColor", GUMBO_TAG_TR);
    return row ? ColourText(*row) : std::string();
}

std::string IHTMLTableCell::GetBgColor() const
{
    Node *cell = ElementOf(m_dispatch, "bgColor", GUMBO_TAG_TD, GUMBO_TAG_TH);
    return cell ? ColourText(*cell) : std::string();
}
