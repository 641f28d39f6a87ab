// The document tree behind the wrappers. Internal to quillhtml.
//
// Nodes form an intrusive tree (parent, first and last child, siblings) so
// that every walk is a loop: pages nest elements arbitrarily deep, and no
// operation may use the call stack in proportion to that depth.
//
// Handles (CHtmlDispatch) pin the node they refer to. Content replaced by
// SetInnerHTML or SetInnerText is cut out of the tree and kept as a detached
// subtree while any node in it is pinned; unpinned detached subtrees are
// freed in sweeps whose cost is paid for by the nodes they free.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillhtml {

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment };

struct Attribute {
    std::string name;  // lower case as parsed
    std::string value;
};

struct Node {
    NodeKind kind = NodeKind::Element;
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    std::string name;  // element: upper-case tag name; text, comment: the data
    std::vector<Attribute> attrs;
    Node *parent = nullptr;
    Node *first = nullptr;
    Node *last = nullptr;
    Node *prev = nullptr;
    Node *next = nullptr;
    std::uint32_t pins = 0;

    bool IsElement() const { return kind == NodeKind::Element; }
    bool Is(GumboTag t) const { return kind == NodeKind::Element && tag == t; }
    const std::string *FindAttr(std::string_view attrName) const;
    std::string Attr(std::string_view attrName) const;
    void SetAttr(std::string_view attrName, std::string value);
};

// The node after n in document order within root's subtree (root itself
// excluded), or null at the end.
inline Node *NextInSubtree(const Node *n, const Node *root)
{
    if (n->first)
        return n->first;
    while (n != root) {
        if (n->next)
            return n->next;
        n = n->parent;
    }
    return nullptr;
}

// As NextInSubtree, but skipping n's own descendants.
inline Node *NextSkippingChildren(const Node *n, const Node *root)
{
    while (n != root) {
        if (n->next)
            return n->next;
        n = n->parent;
    }
    return nullptr;
}

struct Document {
    Document();
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    Node *NewNode(NodeKind kind);
    Node *NewElement(GumboTag tag, std::string name);
    Node *NewText(std::string text);
    // Links a chain of parentless siblings (from first, following next) in as
    // the last children of parent.
    static void AppendChain(Node *parent, Node *first);
    // Cuts parent's content out (kept while pinned) and puts the chain in.
    void ReplaceChildren(Node *parent, Node *newFirst);
    // Frees a chain that never made it into the tree.
    void DiscardChain(Node *first);

    // The address relative ones are resolved against: the BASE element's,
    // else the document's own.
    const std::string &BaseUrl();

    Node *root = nullptr;  // the document node
    std::string url;
    // Grows with every change of the tree; live collections compare it.
    std::uint64_t version = 1;

private:
    void FreeSubtree(Node *top);
    void Sweep();

    std::vector<Node *> m_detached;
    std::size_t m_nodes = 0;          // allocated, attached or not
    std::size_t m_detachedNodes = 0;  // in m_detached subtrees
    std::size_t m_sweepAt = 4096;
    std::uint64_t m_baseVersion = 0;
    std::string m_baseUrl;
};

enum class CollectionKind { All, Images, Links, Rows, Cells };

// A live list of elements: recomputed when the document has changed since
// the last look.
struct Collection {
    Collection(std::shared_ptr<Document> doc, Node *root, CollectionKind kind);
    ~Collection();
    Collection(const Collection &) = delete;
    Collection &operator=(const Collection &) = delete;

    const std::vector<Node *> &Items();

    std::shared_ptr<Document> doc;
    Node *root;
    CollectionKind kind;

private:
    std::uint64_t m_version = 0;
    std::vector<Node *> m_items;
};

// Tag classes, by the parsed tag.
bool IsVoidTag(GumboTag tag);
// Content written and read as is: no entities, no markup.
bool IsRawTextTag(GumboTag tag);

// Text as gumbo wants it: UTF-8, a byte order mark dropped; anything that is
// not valid UTF-8 is read as Windows-1252.
std::string ToUtf8(std::string_view text);

// Parsing (HtmlParse.cpp). Fragments come back as a parentless chain.
std::shared_ptr<Document> ParseDocument(std::string_view html, std::string_view url);
Node *ParseFragment(Document &doc, const Node &context, std::string_view html);

// Serialising (HtmlSerialize.cpp).
void AppendOuterHtml(const Node &node, std::string &out);
void AppendInnerHtml(const Node &node, std::string &out);

// Text (HtmlText.cpp).
std::string InnerText(const Node &node);
// All text below node as it stands in the source, tags dropped.
std::string TextContent(const Node &node);
// The chain that SetInnerText puts into an element.
Node *TextToNodes(Document &doc, const Node &context, std::string_view text);

// Addresses (HtmlUrl.cpp).
std::string ResolveUrl(std::string_view base, std::string_view ref);

}  // namespace quillhtml
