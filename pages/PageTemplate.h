// The devices of a page template: value elements (filled by ID), conditional
// sections and repeated spans. Values reach the page as text; the links the
// program builds travel in marker form ("$$D$$" for <, "$$E$$" for >,
// "$$Q$$" for the double quote) and become markup only in the last step, so a
// title or synopsis can never add markup of its own.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "filter/OleDateTime.h"
#include "html/HtmlDocument.h"

namespace quill {

// The address prefix of every page the program makes itself. Its host is a
// single label that no network resolves; the page views answer it before any
// request could leave the program.
extern const char kInternalPrefix[];

// Collection text as page text: HTML special characters become entities and
// "$" a stand-in that ResolveMarkers turns back, so stored text can neither
// add markup nor forge a marker.
std::string PageText(const std::string &text);
// Resolves the three markers to the characters they stand for.
std::string ResolveMarkers(std::string html);

// A link (in marker form) to the internal page `path`/`name`, showing
// `shown`; empty for an empty name.
std::string MakeLink(const std::string &path, const std::string &name, const std::string &shown);
inline std::string MakeLink(const std::string &path, const std::string &name) { return MakeLink(path, name, name); }

// Hides the " (n)" with which duplicate movie titles are made unique.
std::string StripNumberSuffix(const std::string &title);

// How a date appears on a page: the user's short date.
using DateFormatter = std::function<std::string(const COleDateTime &)>;
// "m/d/yyyy" when the program supplies no formatter of its own.
std::string DefaultPageDate(const COleDateTime &date);

// Every element with `id` (exact, letter case counts) of the collection.
void SetElementsHtml(const IHTMLElementCollection &all, const std::string &id, const std::string &value);
void SetElementsSrc(const IHTMLElementCollection &all, const std::string &id, const std::string &source);
void SetElementsDate(const IHTMLElementCollection &all, const std::string &id, const COleDateTime &date,
                     const DateFormatter &format);

// Fills every element whose ID is a key of `values` with the value + " ".
using PageValues = std::map<std::string, std::string>;
void ApplyValues(const IHTMLElementCollection &all, const PageValues &values);

// Sections that need a value: an element with the ID "if" + key (for
// instance "ifruntime", "ifdirector") holds a label, a heading or a
// separator that only means something beside that key's value. For every
// key of `missing`, each such element is emptied to nothing (not even a
// blank), so a style sheet can treat it as absent. Templates without such
// IDs are filled as before.
void DropSectionsWithout(const IHTMLElementCollection &all, const std::vector<std::string> &missing);

// One repeated span: the span is copied once per item, the separator placed
// between items and the end part after the last one. Rows are gathered first
// (AddItem ... Finish per row) and applied one by one (ApplyNextChunk).
class CHtmlRepeater {
public:
    CHtmlRepeater(const IHTMLElementCollection &all, const std::string &spanId, const std::string &itemId,
                  const std::string &secondItemId = {});

    bool IsValid() const { return m_bValid; }
    void ResetRow();
    void AddItem(const std::string &value1, const std::string &value2 = {});
    void Finish();
    // Puts the next row's copies into the span.
    void ApplyNextChunk();
    // The same in two steps, for a page that is serialised right after: the
    // span receives the text `mark` and the chunk comes back, to be put in
    // place of the mark in the serialised page. Spares parsing every chunk
    // on its own. Empty (and no mark) when there is no chunk to apply.
    std::string MarkNextChunk(const IHTMLElementCollection &all, const std::string &mark);
    const std::string &GetSpanId() const { return m_strSpanId; }
    // True when the chunk ApplyNextChunk or MarkNextChunk would put in next
    // lists no item (or there is none).
    bool IsNextChunkEmpty() const { return m_nCursor >= m_chunks.size() || m_chunks[m_nCursor].empty(); }

private:
    IHTMLElementCollection m_all;
    std::string m_strSpanId;
    bool m_bValid = false;
    bool m_bHasSecond = false, m_bHasSeparator = false, m_bHasEnd = false;
    std::string m_strPattern, m_strSeparator, m_strEnd;
    std::string m_strPending, m_strRow;
    int m_nItems = 0;
    std::vector<std::string> m_chunks;
    size_t m_nCursor = 0;
};

} // namespace quill
