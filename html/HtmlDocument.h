// Typed access to an HTML document: the page shown in a browser view, or a
// page template being filled.
//
// A document is parsed from HTML text and its address (CreateHtmlDocument).
// Every object in it (the document, an element, a collection of elements) is
// reached through a CHtmlDispatch, a counted handle that keeps the document
// and the object alive. The I... classes wrap such a handle with the getters
// and setters their kind of object has:
//
//     IHTMLDocument2 doc(CreateHtmlDocument(html, url));
//     IHTMLElementCollection all(doc.GetAll());
//     for (long i = 0;; ++i) {
//         IHTMLElement el(all.item(i));
//         if (el.IsNull()) break;
//         ...
//     }
//
// Rules every caller can rely on:
// - A wrapper holding nothing (built from a null handle, as item() returns
//   past the end and GetParentElement() above the root) answers every getter
//   with an empty text or a null handle and ignores every setter.
// - Asking an object for a property its kind lacks (the rows of a DIV, the
//   href of an image wrapped as an anchor, the tag name of a collection)
//   throws CAutomationException.
// - Collections are live: a loop that changes the document while it counts
//   upwards sees the document as it is at each step.
// - Inner and outer HTML are written the way the page filters and templates
//   expect them: upper-case tag names, attribute names in the browser's
//   letter case (bgColor, colSpan, noShade, ...), plain values unquoted.
// - Addresses from GetHref, GetSrc and GetUrl are absolute, resolved against
//   the document's address and its BASE element.
// - Text is UTF-8. Input that is not valid UTF-8 is read as Windows-1252, the
//   code page pages of that time were written in.
//
// Nothing here is thread-safe: a document and its handles belong to one
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "html/QuillHtmlApi.h"

namespace quillhtml {
struct Document;
struct Node;
struct Collection;
}

// A counted reference to one object of a document: the document itself, an
// element or a collection. Copies refer to the same object; the object (and
// the document it belongs to) stays valid while any copy exists, even after
// it has been removed from the document.
class QUILLHTML_API CHtmlDispatch {
public:
    CHtmlDispatch() noexcept = default;
    CHtmlDispatch(const CHtmlDispatch &other) noexcept;
    CHtmlDispatch(CHtmlDispatch &&other) noexcept;
    CHtmlDispatch &operator=(const CHtmlDispatch &other) noexcept;
    CHtmlDispatch &operator=(CHtmlDispatch &&other) noexcept;
    ~CHtmlDispatch();

    bool IsNull() const noexcept { return m_node == nullptr && !m_coll; }
    explicit operator bool() const noexcept { return !IsNull(); }
    // Same object (two lookups of one element compare equal).
    bool operator==(const CHtmlDispatch &other) const noexcept;
    bool operator!=(const CHtmlDispatch &other) const noexcept { return !(*this == other); }

    // For the library itself.
    CHtmlDispatch(std::shared_ptr<quillhtml::Document> doc, quillhtml::Node *node) noexcept;
    CHtmlDispatch(std::shared_ptr<quillhtml::Document> doc,
                  std::shared_ptr<quillhtml::Collection> coll) noexcept;
    const std::shared_ptr<quillhtml::Document> &GetDocument() const noexcept { return m_doc; }
    quillhtml::Node *GetNode() const noexcept { return m_node; }
    quillhtml::Collection *GetCollection() const noexcept { return m_coll.get(); }

private:
    void Pin() noexcept;
    void Unpin() noexcept;

    std::shared_ptr<quillhtml::Document> m_doc;
    quillhtml::Node *m_node = nullptr;
    std::shared_ptr<quillhtml::Collection> m_coll;
};

// The automation error of the browser's object model: raised when an object
// is asked for a property its kind does not have.
class QUILLHTML_API CAutomationException : public std::runtime_error {
public:
    // DISP_E_MEMBERNOTFOUND, the code the browser's model answered with.
    static constexpr std::int32_t kMemberNotFound = static_cast<std::int32_t>(0x80020003u);

    CAutomationException(std::int32_t scError, const std::string &description,
                         const std::string &detail);

    // The text shown for the error ("Member not found.").
    const std::string &GetErrorMessage() const noexcept { return m_strDescription; }

    std::int32_t m_scError;
    std::string m_strDescription;
};

// Parses a page. Never fails: any bytes make some document.
QUILLHTML_API CHtmlDispatch CreateHtmlDocument(std::string_view html, std::string_view url);

// The absolute form of ref relative to base (both may be relative; a relative
// ref against a base that is not absolute comes back trimmed but unresolved).
QUILLHTML_API std::string ResolveHtmlUrl(std::string_view base, std::string_view ref);

// Common part of the wrappers: holds the handle.
class QUILLHTML_API CHtmlWrapper {
public:
    CHtmlWrapper() = default;
    CHtmlWrapper(CHtmlDispatch dispatch) : m_dispatch(std::move(dispatch)) {}

    bool IsNull() const noexcept { return m_dispatch.IsNull(); }
    explicit operator bool() const noexcept { return !IsNull(); }
    const CHtmlDispatch &GetDispatch() const noexcept { return m_dispatch; }
    void AttachDispatch(CHtmlDispatch dispatch) { m_dispatch = std::move(dispatch); }
    void ReleaseDispatch() { m_dispatch = CHtmlDispatch(); }

protected:
    CHtmlDispatch m_dispatch;
};

class QUILLHTML_API IHTMLDocument2 : public CHtmlWrapper {
public:
    IHTMLDocument2() = default;
    IHTMLDocument2(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLDocument2(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    // Every element in document order.
    CHtmlDispatch GetAll() const;
    // The BODY (or the FRAMESET of a frame page); null when there is none.
    CHtmlDispatch GetBody() const;
    // Every IMG in document order.
    CHtmlDispatch GetImages() const;
    // Every A and AREA that has an address, in document order.
    CHtmlDispatch GetLinks() const;
    // The text of the first TITLE, white space folded.
    std::string GetTitle() const;
    // The document's own address.
    std::string GetUrl() const;
};

class QUILLHTML_API IHTMLElementCollection : public CHtmlWrapper {
public:
    IHTMLElementCollection() = default;
    IHTMLElementCollection(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLElementCollection(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    // The element at a position from 0; null past the end.
    CHtmlDispatch item(long index) const;
    CHtmlDispatch item(int index) const { return item(static_cast<long>(index)); }
    // The index-th element (from 0) whose id or name attribute equals name
    // exactly; null when there is none.
    CHtmlDispatch item(const std::string &name, long index = 0) const;
    CHtmlDispatch item(const char *name, long index = 0) const { return item(std::string(name ? name : ""), index); }
    long GetLength() const;
};

class QUILLHTML_API IHTMLElement : public CHtmlWrapper {
public:
    IHTMLElement() = default;
    IHTMLElement(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLElement(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    std::string GetTagName() const;  // "TABLE", "IMG", "H3"
    std::string GetId() const;
    std::string GetClassName() const;
    std::string GetInnerHTML() const;
    std::string GetOuterHTML() const;
    // The rendered text: entities decoded, blocks and line breaks as "\r\n".
    std::string GetInnerText() const;
    CHtmlDispatch GetParentElement() const;
    // Every descendant in document order.
    CHtmlDispatch GetAll() const;
    // Replaces the content by html parsed in this element's context.
    void SetInnerHTML(std::string_view html) const;
    // Replaces the content by text; line breaks become BR elements.
    void SetInnerText(std::string_view text) const;
};

class QUILLHTML_API IHTMLAnchorElement : public CHtmlWrapper {
public:
    IHTMLAnchorElement() = default;
    IHTMLAnchorElement(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLAnchorElement(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    // The absolute address; empty when the anchor has none.
    std::string GetHref() const;
};

class QUILLHTML_API IHTMLImgElement : public CHtmlWrapper {
public:
    IHTMLImgElement() = default;
    IHTMLImgElement(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLImgElement(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    // Both give the absolute address of the image.
    std::string GetHref() const;
    std::string GetSrc() const;
    // Sets the address as given (written into the src attribute).
    void SetSrc(std::string_view src) const;
    std::string GetAlt() const;
};

class QUILLHTML_API IHTMLTable : public CHtmlWrapper {
public:
    IHTMLTable() = default;
    IHTMLTable(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLTable(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    // The table's own rows (THEAD rows first, then body rows, TFOOT rows
    // last), including those the parser put into an implied TBODY.
    CHtmlDispatch GetRows() const;
};

class QUILLHTML_API IHTMLTableRow : public CHtmlWrapper {
public:
    IHTMLTableRow() = default;
    IHTMLTableRow(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLTableRow(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    // The row's TD and TH cells.
    CHtmlDispatch GetCells() const;
    // The colour text as the page wrote it ("#9BBF9A"); a colour written
    // without "#" or by name comes back as "#" and six hex digits. Empty when
    // the row has none.
    std::string GetBgColor() const;
};

class QUILLHTML_API IHTMLTableCell : public CHtmlWrapper {
public:
    IHTMLTableCell() = default;
    IHTMLTableCell(CHtmlDispatch dispatch) : CHtmlWrapper(std::move(dispatch)) {}
    explicit IHTMLTableCell(const CHtmlWrapper &other) : CHtmlWrapper(other.GetDispatch()) {}

    std::string GetBgColor() const;
};
