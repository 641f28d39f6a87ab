/*
 * Fills loaded HTML templates with collection values. PageText escapes values, and MakeLink builds
 * links in a marker form ($$D$$, $$E$$, $$Q$$) that holds no tag, so it can be set like text;
 * ResolveMarkers later turns the serialised markers into tags and restores each "$". Setters find
 * elements by ID and collect them before writing, and DropSectionsWithout empties sections whose
 * ID is "if" plus a missing key. CHtmlRepeater turns one templated span into a chunk of repeated
 * items per Finish, and ApplyNextChunk or MarkNextChunk hand the chunks out in order.
 */
#include "pages/PageTemplate.h"

#include <algorithm>

#include "db/Readers.h"
#include "filter/TextUtil.h"

namespace quill {

// Links under this prefix lead to the program's own pages; MakeLink builds them as prefix + path +
// "/" + encoded name.
const char kInternalPrefix[] = "http://dvdquill-page/";

namespace {

// Placeholders the repeater writes into its pattern: the item, the optional second item, the
// separator and the end element.
const char kItem1[] = "$$IE1$$";
const char kItem2[] = "$$IE2$$";
const char kSeparator[] = "$$IES$$";
const char kEnd[] = "$$IEE$$";

void ReplaceAll(std::string &text, const std::string &what, const std::string &with)
{
    // An empty search string would never advance, so the text is left as it is.
    if (what.empty())
        return;
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    // Each match copies the text before it, then the replacement. The search resumes after the
    // match, so replacement text is never searched again.
    for (size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size()) {
        out.append(text, from, at - from);
        out += with;
    }
    // With no match, the text is left untouched and the copy is discarded.
    if (from == 0)
        return;
    out.append(text, from, std::string::npos);
    text.swap(out);
}

// The n-th element of the collection with the ID, or a null element.
IHTMLElement ElementById(const IHTMLElementCollection &all, const std::string &id, long n = 0)
{
    // item(id, n) picks the n-th element carrying that ID; n defaults to the first.
    return IHTMLElement(all.item(CHtmlVariant(id), CHtmlVariant(n)));
}

template <typename Visit>
void ForEachWithId(const IHTMLElementCollection &all, const std::string &id, Visit visit)
{
    // Elements are collected first: filling one may change the document.
    std::vector<IHTMLElement> found;
    const long count = all.GetLength();
    for (long i = 0; i < count; ++i) {
        IHTMLElement element(all.item(CHtmlVariant(i)));
        if (!element.IsNull() && element.GetId() == id)
            found.push_back(element);
    }
    for (IHTMLElement &element : found)
        visit(element);
}

} // namespace

// A "$" of collection text travels through the document as this private-use
// character, so the serialised page holds no "$" that could pass for a
// marker; it turns back into "$" after the markers are resolved.
const char kTextDollar[] = "\xEE\x80\xA4"; // U+E024

std::string PageText(const std::string &text)
{
    std::string encoded;
    EncodeHTML(text.c_str(), encoded);
    // A kTextDollar already present in the collection text is replaced first, so ResolveMarkers
    // cannot turn it into a stray "$".
    ReplaceAll(encoded, kTextDollar, "\xEF\xBF\xBD");
    ReplaceAll(encoded, "$", kTextDollar);
    return encoded;
}

std::string ResolveMarkers(std::string html)
{
    // The markers go first and kTextDollar last. A value holding "$$D$$" arrives with its "$"
    // characters already encoded, so it is not taken for a marker.
    ReplaceAll(html, "$$D$$", "<");
    ReplaceAll(html, "$$E$$", ">");
    ReplaceAll(html, "$$Q$$", "\"");
    ReplaceAll(html, kTextDollar, "$");
    return html;
}

std::string MakeLink(const std::string &path, const std::string &name, const std::string &shown)
{
    // With no name there is no link: the result is an empty string even when the shown text is not
    // empty.
    if (name.empty())
        return {};
    std::string encoded;
    EncodeURI(name.c_str(), encoded);
    // The name is URI-encoded and the shown text is escaped. After ResolveMarkers, this reads <A
    // HREF="prefix + path/name">shown</A>.
    return "$$D$$A HREF=$$Q$$" + std::string(kInternalPrefix) + path + "/" + encoded + "$$Q$$$$E$$" + PageText(shown) +
           "$$D$$/A$$E$$";
}

std::string StripNumberSuffix(const std::string &title)
{
    if (title.empty() || title.back() != ')')
        return title;
    // Walks back over the digits before the final ")". Example: for "Movie (2)", pos stops at 7,
    // just after "(", so the result is "Movie " with its trailing space; "Movie ()" loses its "()"
    // as well.
    size_t pos = title.size() - 1;
    while (pos > 0 && title[pos - 1] >= '0' && title[pos - 1] <= '9')
        --pos;
    // pos is just after the "(" if there is one; a "(" at the start stays.
    if (pos < 2 || title[pos - 1] != '(')
        return title;
    return title.substr(0, pos - 1);
}

std::string DefaultPageDate(const COleDateTime &date) { return DateToUserText(date, true); }

namespace {

// Sets page text (values are escaped, links still in marker form). Text with
// no tag, entity or line break reads the same as text, which spares the
// fragment parser for most values.
void SetPageHtml(IHTMLElement &element, const std::string &html)
{
    if (html.find_first_of("<&\r\n") == std::string::npos)
        element.SetInnerText(html);
    else
        element.SetInnerHTML(html);
}

} // namespace

void SetElementsHtml(const IHTMLElementCollection &all, const std::string &id, const std::string &value)
{
    // Each value gets a trailing space, the same as ApplyValues writes.
    ForEachWithId(all, id, [&](IHTMLElement &element) { SetPageHtml(element, value + " "); });
}

void SetElementsSrc(const IHTMLElementCollection &all, const std::string &id, const std::string &source)
{
    ForEachWithId(all, id, [&](IHTMLElement &element) {
        IHTMLImgElement image(element.GetDispatch());
        try {
            image.SetSrc(source);
        } catch (const CHtmlDispatchException &) {
            // Only images take a source; another element with the ID keeps its content.
        }
    });
}

void SetElementsDate(const IHTMLElementCollection &all, const std::string &id, const COleDateTime &date,
                     const DateFormatter &format)
{
    // An invalid date writes empty text. A set formatter takes over from DefaultPageDate, and its
    // result is escaped too.
    const std::string text = date.IsValid() ? PageText(format ? format(date) : DefaultPageDate(date)) : std::string();
    ForEachWithId(all, id, [&](IHTMLElement &element) { SetPageHtml(element, text); });
}

void ApplyValues(const IHTMLElementCollection &all, const PageValues &values)
{
    // Matching elements are collected before any is written, as in ForEachWithId. Elements with no
    // ID are skipped, and an ID absent from values keeps the template's content.
    std::vector<std::pair<IHTMLElement, const std::string *>> targets;
    const long count = all.GetLength();
    for (long i = 0; i < count; ++i) {
        IHTMLElement element(all.item(CHtmlVariant(i)));
        const std::string id = element.IsNull() ? std::string() : element.GetId();
        if (id.empty())
            continue;
        const auto value = values.find(id);
        if (value != values.end())
            targets.emplace_back(element, &value->second);
    }
    for (auto &[element, value] : targets)
        SetPageHtml(element, *value + " ");
}

void DropSectionsWithout(const IHTMLElementCollection &all, const std::vector<std::string> &missing)
{
    if (missing.empty())
        return;
    // One walk for all keys: a report drops sections on every row.
    std::vector<IHTMLElement> found;
    const long count = all.GetLength();
    for (long i = 0; i < count; ++i) {
        IHTMLElement element(all.item(CHtmlVariant(i)));
        const std::string id = element.IsNull() ? std::string() : element.GetId();
        // Only IDs longer than "if" count: "ifactor" is emptied when "actor" is missing, while a
        // bare "if" never is. The element stays and only its content is cleared.
        if (id.size() > 2 && id.compare(0, 2, "if") == 0 &&
            std::find(missing.begin(), missing.end(), id.substr(2)) != missing.end())
            found.push_back(element);
    }
    for (IHTMLElement &element : found)
        element.SetInnerHTML("");
}

CHtmlRepeater::CHtmlRepeater(const IHTMLElementCollection &all, const std::string &spanId, const std::string &itemId,
                             const std::string &secondItemId)
    : m_all(all), m_strSpanId(spanId)
{
    // A missing span or item leaves the repeater invalid, and every later call then does nothing.
    IHTMLElement span = ElementById(all, spanId);
    if (span.IsNull())
        return;
    const IHTMLElementCollection inside(span.GetAll());
    IHTMLElement item = ElementById(inside, itemId);
    if (item.IsNull())
        return;
    // The item's content becomes a placeholder. The separator and end keep their HTML so it can be
    // put back per item.
    item.SetInnerText(kItem1);
    if (!secondItemId.empty()) {
        IHTMLElement second = ElementById(inside, secondItemId);
        if (!second.IsNull()) {
            second.SetInnerText(kItem2);
            m_bHasSecond = true;
        }
    }
    IHTMLElement separator = ElementById(inside, "separator");
    if (!separator.IsNull()) {
        m_strSeparator = separator.GetInnerHTML();
        separator.SetInnerText(kSeparator);
        m_bHasSeparator = true;
    }
    IHTMLElement end = ElementById(inside, "end");
    if (!end.IsNull()) {
        m_strEnd = end.GetInnerHTML();
        end.SetInnerText(kEnd);
        m_bHasEnd = true;
    }
    // The pattern is the span's outer HTML, so each item repeats the whole span, separator and end
    // included.
    m_strPattern = span.GetOuterHTML();
    m_bValid = true;
}

void CHtmlRepeater::ResetRow()
{
    m_strPending.clear();
    m_strRow.clear();
    m_nItems = 0;
}

void CHtmlRepeater::AddItem(const std::string &value1, const std::string &value2)
{
    if (!m_bValid)
        return;
    // Items are held back one step. The previous item is committed with its separator restored and
    // its end removed, since another item follows it.
    if (m_nItems > 0) {
        if (m_bHasSeparator)
            ReplaceAll(m_strPending, kSeparator, m_strSeparator);
        if (m_bHasEnd)
            ReplaceAll(m_strPending, kEnd, "");
        m_strRow += m_strPending;
    }
    m_strPending = m_strPattern;
    ReplaceAll(m_strPending, kItem1, value1);
    if (m_bHasSecond)
        ReplaceAll(m_strPending, kItem2, value2);
    ++m_nItems;
}

void CHtmlRepeater::Finish()
{
    if (!m_bValid)
        return;
    // The last item loses its separator and keeps the end. Example: items a, b and c give
    // a+separator, b+separator, c+end.
    if (m_nItems > 0) {
        ReplaceAll(m_strPending, kSeparator, "");
        ReplaceAll(m_strPending, kEnd, m_strEnd);
        m_strRow += m_strPending;
    }
    // Each Finish adds one chunk, empty when no item was added, and clears the row for the next
    // one.
    m_chunks.push_back(std::move(m_strRow));
    ResetRow();
}

void CHtmlRepeater::ApplyNextChunk()
{
    if (!m_bValid || m_nCursor >= m_chunks.size())
        return;
    // Chunks are handed out in Finish order; the span is looked up again in the collection given
    // at construction.
    IHTMLElement span = ElementById(m_all, m_strSpanId);
    if (!span.IsNull())
        span.SetInnerHTML(m_chunks[m_nCursor]);
    ++m_nCursor;
}

std::string CHtmlRepeater::MarkNextChunk(const IHTMLElementCollection &all, const std::string &mark)
{
    if (!m_bValid || m_nCursor >= m_chunks.size())
        return {};
    IHTMLElement span = ElementById(all, m_strSpanId);
    // A missing span still uses up its chunk, keeping the cursor in step with the rows.
    if (span.IsNull()) {
        ++m_nCursor;
        return {};
    }
    // The span holds only the mark, and the chunk is returned for the caller to pair with it.
    span.SetInnerText(mark);
    return m_chunks[m_nCursor++];
}

} // namespace quill
