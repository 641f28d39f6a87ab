// Typed wrappers over the document model. Each wrapper owns a CHtmlDispatch,
// can be copied and assigned, and answers a null handle with empty texts and
// null handles (setters do nothing), so chains of calls need no null checks.
// Calling an operation the wrapped object does not support throws
// CHtmlDispatchException.
#pragma once

#include "html/HtmlDispatch.h"

#include <concepts>
#include <string>
#include <utility>

class QUILLHTML_API CHtmlDispatchDriver {
public:
    CHtmlDispatchDriver() = default;
    CHtmlDispatchDriver(CHtmlDispatch dispatch) : m_lpDispatch(std::move(dispatch)) {}
    CHtmlDispatchDriver(std::nullptr_t) {}
    // The same object seen through another interface, as IHTMLTable(element).
    template <typename Wrapper>
    requires std::derived_from<Wrapper, CHtmlDispatchDriver>
    explicit CHtmlDispatchDriver(const Wrapper &other) : m_lpDispatch(other.GetDispatch()) {}

    void AttachDispatch(CHtmlDispatch dispatch) { m_lpDispatch = std::move(dispatch); }
    CHtmlDispatch DetachDispatch() { return std::exchange(m_lpDispatch, CHtmlDispatch()); }
    void ReleaseDispatch() { m_lpDispatch = CHtmlDispatch(); }
    const CHtmlDispatch &GetDispatch() const { return m_lpDispatch; }
    bool IsNull() const { return m_lpDispatch.IsNull(); }
    explicit operator bool() const { return !IsNull(); }

protected:
    CHtmlDispatch m_lpDispatch;
};

class QUILLHTML_API IHTMLDocument2 : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    CHtmlDispatch GetAll() const;    // every element, in document order
    CHtmlDispatch GetBody() const;   // BODY (or FRAMESET)
    CHtmlDispatch GetImages() const; // every IMG, in document order
    CHtmlDispatch GetLinks() const;  // every A and AREA with an href, in document order
    std::string GetTitle() const;    // the TITLE text, white space folded
    std::string GetUrl() const;      // the document's address
};

class QUILLHTML_API IHTMLElementCollection : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    // A number names a position (from 0); a text names the first element
    // whose id or name equals it, or with a number as index the index-th of
    // them. Null past the end or when nothing matches.
    CHtmlDispatch item(const CHtmlVariant &name, const CHtmlVariant &index = CHtmlVariant()) const;
    long GetLength() const;
};

class QUILLHTML_API IHTMLElement : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    std::string GetTagName() const; // upper case: "TABLE", "IMG", "H3"
    std::string GetId() const;
    std::string GetClassName() const;
    std::string GetInnerHTML() const;
    std::string GetOuterHTML() const;
    std::string GetInnerText() const; // rendered text, lines end in "\r\n"
    CHtmlDispatch GetParentElement() const;
    CHtmlDispatch GetAll() const;               // every descendant element, in document order
    void SetInnerHTML(const std::string &html); // parsed in this element's context
    void SetInnerText(const std::string &text); // line breaks become <BR>
};

class QUILLHTML_API IHTMLAnchorElement : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    std::string GetHref() const; // absolute address
};

class QUILLHTML_API IHTMLImgElement : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    std::string GetHref() const; // absolute address of the image
    std::string GetSrc() const;  // absolute address of the image
    void SetSrc(const std::string &src);
    std::string GetAlt() const;
};

class QUILLHTML_API IHTMLTable : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    // Every row by position: THEAD rows, then the rows of the bodies
    // (implied TBODY included) in order, then TFOOT rows.
    CHtmlDispatch GetRows() const;
};

class QUILLHTML_API IHTMLTableRow : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    CHtmlDispatch GetCells() const;  // TD and TH by position
    CHtmlVariant GetBgColor() const; // the colour text as written ("" when none)
};

class QUILLHTML_API IHTMLTableCell : public CHtmlDispatchDriver {
public:
    using CHtmlDispatchDriver::CHtmlDispatchDriver;

    CHtmlVariant GetBgColor() const; // the colour text as written ("" when none)
};
