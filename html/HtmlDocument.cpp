// The tree's bookkeeping, the handle and variant types, and the public entry
// points.
#include "html/HtmlDocument.h"
#include "html/HtmlNode.h"

namespace quillhtml {

const std::string* Node::FindAttr(std::string_view attrName) const
{
    for (const Attribute& a : attrs)
        if (a.name == attrName)
            return &a.value;
    return nullptr;
}

void Node::SetAttr(std::string_view attrName, std::string_view value)
{
    for (Attribute& a : attrs) {
        if (a.name == attrName) {
            a.value = value;
            return;
        }
    }
    attrs.push_back({std::string(attrName), std::string(value)});
}

void Node::AppendChild(Node* child)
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

void Node::RemoveChildren()
{
    for (Node* c = firstChild; c;) {
        Node* following = c->next;
        c->parent = c->prev = c->next = nullptr;
        c = following;
    }
    firstChild = lastChild = nullptr;
}

Node* NextInTree(const Node* n, const Node* root, bool skipChildren)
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

Node* DocumentData::NewNode(NodeKind kind)
{
    Node& n = arena.emplace_back();
    n.kind = kind;
    return &n;
}

Node* DocumentData::NewElement(GumboTag tag, std::string_view name)
{
    Node* n = NewNode(NodeKind::Element);
    n->tag = tag;
    n->name = name;
    return n;
}

Node* DocumentData::NewText(std::string_view text)
{
    Node* n = NewNode(NodeKind::Text);
    n->data = text;
    return n;
}

const std::string& DocumentData::BaseUrl()
{
    if (baseVersion != version) {
        baseUrl = url;
        for (Node* n = root; n; n = NextInTree(n, root)) {
            if (n->Is(GUMBO_TAG_BASE)) {
                if (const std::string* href = n->FindAttr("href")) {
                    baseUrl = ResolveUrl(url, *href);
                    break;
                }
            }
        }
        baseVersion = version;
    }
    return baseUrl;
}

CHtmlDispatch DispatchAccess::Make(const std::shared_ptr<DocumentData>& doc, Node* node)
{
    CHtmlDispatch d;
    if (node) {
        d.m_pDoc = doc;
        d.m_pNode = node;
    }
    return d;
}

CHtmlDispatch DispatchAccess::Make(const std::shared_ptr<DocumentData>& doc, std::vector<Node*> items)
{
    CHtmlDispatch d;
    d.m_pDoc = doc;
    d.m_pItems = std::make_shared<const CollectionData>(CollectionData{std::move(items)});
    return d;
}

}  // namespace quillhtml

using namespace quillhtml;

std::string CHtmlVariant::GetText() const
{
    switch (m_type) {
    case typeNumber:
        return std::to_string(m_nValue);
    case typeText:
        return m_strValue;
    default:
        return std::string();
    }
}

CHtmlDispatchException::CHtmlDispatchException(const std::string& strMember, const std::string& strObject)
    : std::runtime_error("Member not found: " + strMember + " (" + strObject + ")"), m_strMember(strMember)
{
}

bool CHtmlDispatch::operator==(const CHtmlDispatch& other) const
{
    return m_pNode == other.m_pNode && m_pItems == other.m_pItems;
}

CHtmlDispatch ParseHtmlDocument(std::string_view html, std::string_view url)
{
    std::shared_ptr<DocumentData> doc = ParseDocument(html, url);
    return DispatchAccess::Make(doc, doc->root);
}

std::string SerializeHtmlDocument(const CHtmlDispatch& document)
{
    const Node* root = DispatchAccess::GetNode(document);
    if (!root || root->kind != NodeKind::Document)
        return std::string();
    std::string out = DispatchAccess::Doc(document)->doctype;
    if (!out.empty())
        out += '\n';
    AppendInnerHtml(root, out);
    return out;
}

std::string ResolveHtmlUrl(std::string_view base, std::string_view ref)
{
    return ResolveUrl(base, ref);
}
