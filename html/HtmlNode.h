// The document tree behind the wrappers (internal to quillhtml).
//
// Nodes live in an arena owned by the document and are linked by parent and
// sibling pointers, so walks need no recursion and no stack, and a node that
// is taken out of the tree stays valid for any handle that still names it.
#pragma once

#include "html/HtmlDispatch.h"

#include <gumbo.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillhtml {

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment };

struct Attribute {
    std::string name;   // lower case, as the parser gives it
    std::string value;
};

struct Node {
    NodeKind kind = NodeKind::Element;
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    GumboNamespaceEnum ns = GUMBO_NAMESPACE_HTML;
    Node* parent = nullptr;
    Node* firstChild = nullptr;
    Node* lastChild = nullptr;
    Node* prev = nullptr;
    Node* next = nullptr;
    std::string name;                // element: tag name in upper case
    std::vector<Attribute> attrs;    // element: in source order
    std::string data;                // text or comment

    bool IsElement() const { return kind == NodeKind::Element; }
    bool Is(GumboTag t) const { return kind == NodeKind::Element && tag == t; }
    const std::string* FindAttr(std::string_view attrName) const;
    void SetAttr(std::string_view attrName, std::string_view value);

    void AppendChild(Node* child);
    void RemoveChildren();  // the children stay alive, detached
};

// The next node after n in document order within the subtree of root
// (nullptr at its end); skipChildren passes over n's own subtree.
Node* NextInTree(const Node* n, const Node* root, bool skipChildren = false);

struct DocumentData {
    std::deque<Node> arena;
    Node* root = nullptr;   // the document node
    std::string url;
    std::string doctype;    // "<!DOCTYPE ...>" when the page had one
    std::uint64_t version = 0;  // bumped by every change of the tree
    std::uint64_t baseVersion = ~std::uint64_t(0);
    std::string baseUrl;    // cached for baseVersion

    Node* NewNode(NodeKind kind);
    Node* NewElement(GumboTag tag, std::string_view name);
    Node* NewText(std::string_view text);
    // The address relative addresses are resolved against: the first BASE
    // with an href, else the document's address.
    const std::string& BaseUrl();
};

struct CollectionData {
    std::vector<Node*> items;
};

// Builds and opens CHtmlDispatch handles.
struct DispatchAccess {
    static CHtmlDispatch Make(const std::shared_ptr<DocumentData>& doc, Node* node);
    static CHtmlDispatch Make(const std::shared_ptr<DocumentData>& doc, std::vector<Node*> items);
    static const std::shared_ptr<DocumentData>& Doc(const CHtmlDispatch& d) { return d.m_pDoc; }
    static Node* GetNode(const CHtmlDispatch& d) { return d.m_pNode; }
    static const CollectionData* Items(const CHtmlDispatch& d) { return d.m_pItems.get(); }
};

// Element categories of the legacy serialiser and renderer.
bool IsVoidElement(const Node* n);
bool IsRawTextElement(const Node* n);   // content written and read verbatim

// Parsing (HtmlParse.cpp).
std::shared_ptr<DocumentData> ParseDocument(std::string_view html, std::string_view url);
void ParseFragmentInto(DocumentData& doc, Node* context, std::string_view html);
std::string ToUtf8(std::string_view text);

// Serialisation (HtmlSerialize.cpp).
void AppendOuterHtml(const Node* n, std::string& out);
void AppendInnerHtml(const Node* n, std::string& out);

// Rendered text (HtmlText.cpp).
std::string InnerText(const Node* n);
void SetText(DocumentData& doc, Node* n, std::string_view text);

// Addresses (HtmlUrl.cpp).
std::string ResolveUrl(std::string_view base, std::string_view ref);

}  // namespace quillhtml
