// The handle every document wrapper holds, the variant that carries item
// names and colours, and the automation error raised for a property an
// object lacks.
#pragma once

#include "html/HtmlApi.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quill::html {
struct DocumentData;
struct Node;
struct CollectionData;
struct DispatchAccess;
} // namespace quill::html

// A number, a text or nothing: the argument of IHTMLElementCollection::item
// and the answer of the GetBgColor getters.
class QUILLHTML_API CHtmlVariant {
public:
    enum Type { typeEmpty, typeNumber, typeText };

    CHtmlVariant() = default;
    template <std::integral T>
    CHtmlVariant(T n) : m_type(typeNumber), m_nValue(static_cast<long long>(n))
    {
    }
    CHtmlVariant(const char *psz) : m_type(psz ? typeText : typeEmpty), m_strValue(psz ? psz : "") {}
    CHtmlVariant(std::string str) : m_type(typeText), m_strValue(std::move(str)) {}
    CHtmlVariant(std::string_view str) : m_type(typeText), m_strValue(str) {}

    Type GetType() const { return m_type; }
    bool IsEmpty() const { return m_type == typeEmpty; }
    bool IsNumber() const { return m_type == typeNumber; }
    bool IsText() const { return m_type == typeText; }
    long long GetNumber() const { return m_type == typeNumber ? m_nValue : 0; }
    // The text of a text, the decimal form of a number, "" for nothing.
    std::string GetText() const;

    bool operator==(const CHtmlVariant &) const = default;

private:
    Type m_type = typeEmpty;
    long long m_nValue = 0;
    std::string m_strValue;
};

// The automation error: a property or method the wrapped object does not
// have (the dispatch code is DISP_E_MEMBERNOTFOUND).
class QUILLHTML_API CHtmlDispatchException : public std::runtime_error {
public:
    static constexpr long kMemberNotFound = static_cast<long>(0x80020003L);

    // what() names the object and the member, for whoever logs it.
    CHtmlDispatchException(const std::string &strMember, const std::string &strObject);

    long GetErrorCode() const { return m_scError; }
    const std::string &GetMember() const { return m_strMember; }
    // The error's description as the automation layer gives it.
    const std::string &GetErrorMessage() const { return m_strDescription; }

private:
    long m_scError = kMemberNotFound;
    std::string m_strMember;
    std::string m_strDescription;
};

// The bare interface pointer the wrappers take over: a document, an element
// or a collection of elements, or nothing. Copies share the object; the
// object (even one since cut out of the page) and its document stay alive as
// long as any handle to it exists.
class QUILLHTML_API CHtmlDispatch {
public:
    CHtmlDispatch() = default;
    CHtmlDispatch(std::nullptr_t) {}
    CHtmlDispatch(const CHtmlDispatch &other);
    CHtmlDispatch(CHtmlDispatch &&other) noexcept;
    CHtmlDispatch &operator=(CHtmlDispatch other) noexcept;
    ~CHtmlDispatch();
    void swap(CHtmlDispatch &other) noexcept;

    bool IsNull() const { return m_pNode == nullptr && !m_pItems; }
    explicit operator bool() const { return !IsNull(); }
    // The same object (the same element, the same document, the same
    // collection instance).
    bool operator==(const CHtmlDispatch &other) const;

private:
    friend struct quill::html::DispatchAccess;
    std::shared_ptr<quill::html::DocumentData> m_pDoc;
    quill::html::Node *m_pNode = nullptr;
    std::shared_ptr<const quill::html::CollectionData> m_pItems;
};
