// The tree's bookkeeping, the handle and variant types, and the public entry
// points.
#include "html/HtmlDocument.h"
#include "html/HtmlNode.h"

#include <algorithm>
#include <utility>

namespace quill::html {

// Linear scan for an exact, case-sensitive name; the first match wins. The pointer is into attrs,
// so adding an attribute to this node can invalidate it.
const std::string *Node::FindAttr(std::string_view attrName) const
{
    for (const Attribute &a : attrs)
        if (a.name == attrName)
            return &a.value;
    return nullptr;
}

// The first attribute of that name gets the new value; otherwise the attribute is appended. Source
// order is kept and no duplicate name is added.
void Node::SetAttr(std::string_view attrName, std::string_view value)
{
    for (Attribute &a : attrs) {
        if (a.name == attrName) {
            a.value = value;
            return;
        }
    }
    attrs.push_back({std::string(attrName), std::string(value)});
}

// The child must be parentless: links of any former parent or siblings are not touched here.
void Node::AppendChild(Node *child)
{
    child->parent = this;
    child->prev = lastChild;
    child->next = nullptr;
    if (lastChild)
        lastChild->next = child;
    else
        firstChild = child;
    lastChild = child;
}

// Preorder walk; climbing stops at root, so root's own siblings are never reached. For root R with
// children A (holding B) and C: R gives A, A gives B, B climbs to A and gives C, and C climbs to R
// and gives null.
Node *NextInTree(const Node *n, const Node *root, bool skipChildren)
{
    if (!skipChildren && n->firstChild)
        return n->firstChild;
    while (n && n != root) {
        if (n->next)
            return n->next;
        n = n->parent;
    }
    return nullptr;
}

// A node from the free list was already reset by Sweep, so only kind needs setting. The deque
// keeps every node's address fixed as it grows, which Node pointers and handles rely on.
Node *DocumentData::NewNode(NodeKind kind)
{
    Node *n;
    if (!m_free.empty()) {
        n = m_free.back();
        m_free.pop_back();
    } else {
        n = &m_arena.emplace_back();
    }
    n->kind = kind;
    return n;
}

// Each child becomes the top of its own detached subtree. Its links are cleared, so walks rooted
// at it stay inside it, and the bumped version makes BaseUrl look again.
void DocumentData::DetachChildren(Node *n)
{
    for (Node *c = n->firstChild; c;) {
        Node *following = c->next;
        c->parent = c->prev = c->next = nullptr;
        m_detached.push_back(c);
        // Counts c and every node below it; this count is what MaybeSweep compares against the
        // threshold.
        for (const Node *d = c; d; d = NextInTree(d, c))
            ++m_detachedNodes;
        c = following;
    }
    n->firstChild = n->lastChild = nullptr;
    ++version;
}

// With 3000 nodes kept by the last sweep, the threshold is 6000, so the next sweep waits for 3000
// newly detached nodes, at least half of what it scans.
void DocumentData::MaybeSweep()
{
    if (m_detachedNodes >= m_sweepAt)
        Sweep();
}

// A detached subtree is kept whole if any node in it is pinned, because a handle can reach that
// node's parent and children.
void DocumentData::Sweep()
{
    std::vector<Node *> kept;
    std::vector<Node *> freed;
    std::size_t keptNodes = 0;
    for (Node *top : m_detached) {
        std::size_t count = 0;
        bool pinned = false;
        for (const Node *d = top; d; d = NextInTree(d, top)) {
            ++count;
            pinned = pinned || d->pins > 0;
        }
        if (pinned) {
            kept.push_back(top);
            keptNodes += count;
        } else {
            for (Node *d = top; d; d = NextInTree(d, top))
                freed.push_back(d);
        }
    }
    // Reset only after the walks, which follow the links being cleared.
    for (Node *d : freed) {
        *d = Node();
        m_free.push_back(d);
    }
    m_detached = std::move(kept);
    m_detachedNodes = keptNodes;
    // Never below 4096, so small pages do not sweep on every change.
    m_sweepAt = std::max<std::size_t>(4096, 2 * keptNodes);
}

Node *DocumentData::NewElement(GumboTag tag, std::string_view name)
{
    Node *n = NewNode(NodeKind::Element);
    n->tag = tag;
    n->name = name;
    return n;
}

Node *DocumentData::NewText(std::string text)
{
    Node *n = NewNode(NodeKind::Text);
    n->data = std::move(text);
    return n;
}

// Cached per tree version. The initial all-ones m_baseVersion forces the first look. A BASE
// without href is passed over, and an href is resolved against the document's own address.
const std::string &DocumentData::BaseUrl()
{
    if (m_baseVersion != version) {
        m_baseUrl = url;
        for (Node *n = root; n; n = NextInTree(n, root)) {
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

// A null node gives a null handle holding no document.
CHtmlDispatch DispatchAccess::Make(const std::shared_ptr<DocumentData> &doc, Node *node)
{
    CHtmlDispatch d;
    if (node) {
        d.m_pDoc = doc;
        d.m_pNode = node;
        ++node->pins;
    }
    return d;
}

// Always a non-null handle, even for no items, since IsNull tests the collection pointer.
CHtmlDispatch DispatchAccess::Make(const std::shared_ptr<DocumentData> &doc, std::vector<Node *> items)
{
    CHtmlDispatch d;
    d.m_pDoc = doc;
    d.m_pItems = std::make_shared<const CollectionData>(doc, std::move(items));
    return d;
}

// Pins are taken per entry, so a node listed twice is pinned twice and unpinned twice.
CollectionData::CollectionData(std::shared_ptr<DocumentData> d, std::vector<Node *> v)
    : doc(std::move(d)), items(std::move(v))
{
    for (Node *n : items)
        ++n->pins;
}

CollectionData::~CollectionData()
{
    for (Node *n : items)
        --n->pins;
}

} // namespace quill::html

using namespace quill::html;

std::string CHtmlVariant::GetText() const
{
    switch (m_type) {
    case typeNumber: return std::to_string(m_nValue);
    case typeText: return m_strValue;
    default: return std::string();
    }
}

// For member "foo" on object "IHTMLElement", what() reads: Member not found: IHTMLElement has no
// property "foo".
CHtmlDispatchException::CHtmlDispatchException(const std::string &strMember, const std::string &strObject)
    : std::runtime_error("Member not found: " + strObject + " has no property \"" + strMember + "\""),
      m_strMember(strMember),
      m_strDescription("Member not found.")
{
}

CHtmlDispatch::CHtmlDispatch(const CHtmlDispatch &other)
    : m_pDoc(other.m_pDoc), m_pNode(other.m_pNode), m_pItems(other.m_pItems)
{
    if (m_pNode)
        ++m_pNode->pins;
}

// Nulling the source's node keeps its destructor from unpinning, so the pin count is unchanged.
CHtmlDispatch::CHtmlDispatch(CHtmlDispatch &&other) noexcept
    : m_pDoc(std::move(other.m_pDoc)),
      m_pNode(std::exchange(other.m_pNode, nullptr)),
      m_pItems(std::move(other.m_pItems))
{
}

// Copy-and-swap: the old contents are released when other is destroyed.
CHtmlDispatch &CHtmlDispatch::operator=(CHtmlDispatch other) noexcept
{
    swap(other);
    return *this;
}

CHtmlDispatch::~CHtmlDispatch()
{
    if (m_pNode)
        --m_pNode->pins;
}

void CHtmlDispatch::swap(CHtmlDispatch &other) noexcept
{
    m_pDoc.swap(other.m_pDoc);
    std::swap(m_pNode, other.m_pNode);
    m_pItems.swap(other.m_pItems);
}

// Identity only: two collections of the same elements are unequal, and two null handles are equal.
bool CHtmlDispatch::operator==(const CHtmlDispatch &other) const
{
    return m_pNode == other.m_pNode && m_pItems == other.m_pItems;
}

CHtmlDispatch ParseHtmlDocument(std::string_view html, std::string_view url)
{
    std::shared_ptr<DocumentData> doc = ParseDocument(html, url);
    return DispatchAccess::Make(doc, doc->root);
}

// An element or collection handle yields empty text.
std::string SerializeHtmlDocument(const CHtmlDispatch &document)
{
    const Node *root = DispatchAccess::GetNode(document);
    if (!root || root->kind != NodeKind::Document)
        return std::string();
    std::string out = DispatchAccess::Doc(document)->doctype;
    if (!out.empty())
        out += '\n';
    AppendInnerHtml(root, out);
    return out;
}

std::string ResolveHtmlUrl(std::string_view base, std::string_view ref) { return ResolveUrl(base, ref); }
