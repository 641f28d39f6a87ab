// The document tree behind the wrappers (internal to quillhtml).
//
// Nodes live in an arena owned by the document and are linked by parent and
// sibling pointers, so walks need no recursion and no stack.
//
// Handles pin the nodes they name. Content that a change cuts out of the
// page is kept as a detached subtree while any node in it is pinned;
// unpinned detached subtrees go back to the arena's free list in sweeps whose
// cost is paid for by the nodes they free, so a page that is changed again
// and again keeps the memory of what it holds, not of what it once held.
#pragma once

#include "html/HtmlDispatch.h"

#include <gumbo.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quill::html {

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment };

struct Attribute {
    std::string name; // lower case, as the parser gives it
    std::string value;
};

struct Node {
    NodeKind kind = NodeKind::Element;
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    GumboNamespaceEnum ns = GUMBO_NAMESPACE_HTML;
    Node *parent = nullptr;
    Node *firstChild = nullptr;
    Node *lastChild = nullptr;
    Node *prev = nullptr;
    Node *next = nullptr;
    std::string name;             // element: tag name in upper case
    std::vector<Attribute> attrs; // element: in source order
    std::string data;             // text or comment
    std::uint32_t pins = 0;       // handles and collections naming it

    bool IsElement() const { return kind == NodeKind::Element; }
    // An HTML element of that tag (an SVG or MathML one of the same name is
    // something else).
    bool Is(GumboTag t) const { return kind == NodeKind::Element && tag == t && ns == GUMBO_NAMESPACE_HTML; }
    const std::string *FindAttr(std::string_view attrName) const;
    void SetAttr(std::string_view attrName, std::string_view value);

    void AppendChild(Node *child);
};

// The next node after n in document order within the subtree of root
// (nullptr at its end); skipChildren passes over n's own subtree.
Node *NextInTree(const Node *n, const Node *root, bool skipChildren = false);

struct DocumentData {
    Node *root = nullptr; // the document node
    std::string url;
    std::string doctype;       // "<!DOCTYPE ...>" when the page had one
    bool quirks = true;        // parsed in quirks mode (content written in is too)
    std::uint64_t version = 0; // bumped by every change of the tree

    Node *NewNode(NodeKind kind);
    Node *NewElement(GumboTag tag, std::string_view name);
    Node *NewText(std::string text);
    // Cuts n's children out of the tree; they live on while pinned.
    void DetachChildren(Node *n);
    // Frees detached content nobody holds, once enough has gathered.
    void MaybeSweep();
    // The address relative addresses are resolved against: the first BASE
    // with an href, else the document's address.
    const std::string &BaseUrl();

    std::size_t ArenaSize() const { return m_arena.size(); }

private:
    void Sweep();

    std::deque<Node> m_arena;
    std::vector<Node *> m_free;
    std::vector<Node *> m_detached; // tops of detached subtrees
    std::size_t m_detachedNodes = 0;
    std::size_t m_sweepAt = 4096;
    std::uint64_t m_baseVersion = ~std::uint64_t(0);
    std::string m_baseUrl; // cached for m_baseVersion
};

// A list of elements taken when it was asked for; its elements stay pinned
// while it exists.
struct CollectionData {
    CollectionData(std::shared_ptr<DocumentData> d, std::vector<Node *> v);
    ~CollectionData();
    CollectionData(const CollectionData &) = delete;
    CollectionData &operator=(const CollectionData &) = delete;

    std::shared_ptr<DocumentData> doc;
    std::vector<Node *> items;
};

// Builds and opens CHtmlDispatch handles.
struct DispatchAccess {
    static CHtmlDispatch Make(const std::shared_ptr<DocumentData> &doc, Node *node);
    static CHtmlDispatch Make(const std::shared_ptr<DocumentData> &doc, std::vector<Node *> items);
    static const std::shared_ptr<DocumentData> &Doc(const CHtmlDispatch &d) { return d.m_pDoc; }
    static Node *GetNode(const CHtmlDispatch &d) { return d.m_pNode; }
    static const CollectionData *Items(const CHtmlDispatch &d) { return d.m_pItems.get(); }
};

// Element categories of the legacy serialiser and renderer.
bool IsVoidElement(const Node *n);
bool IsRawTextElement(const Node *n); // content written and read verbatim

// Parsing (HtmlParse.cpp).
std::shared_ptr<DocumentData> ParseDocument(std::string_view html, std::string_view url);
void ParseFragmentInto(DocumentData &doc, Node *context, std::string_view html);
std::string ToUtf8(std::string_view text);

// Serialisation (HtmlSerialize.cpp).
void AppendOuterHtml(const Node *n, std::string &out);
void AppendInnerHtml(const Node *n, std::string &out);

// Rendered text (HtmlText.cpp).
std::string InnerText(const Node *n);
void SetText(DocumentData &doc, Node *n, std::string_view text);

// Addresses (HtmlUrl.cpp).
std::string ResolveUrl(std::string_view base, std::string_view ref);

} // namespace quill::html
