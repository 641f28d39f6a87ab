// Small readers the shop and database filters share: plain splitting of page
// text, table cells by position, numbers as the sites wrote them, and the few
// entities their markup carries. Internal to quillfilter (all inline).
#pragma once

#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include "filter/Filter.h"
#include "filter/QuillFilterApi.h"
#include "filter/TextUtil.h"
#include "html/HtmlDocument.h"

namespace quillsite {

// Splits at every `separator` into fields trimmed of white space. Unlike
// ParseLine nothing is quoted: an apostrophe (Children's/Family) must not
// swallow the separators behind it. Blank text gives no field at all; empty
// fields between two separators are kept, so callers see the positions.
inline CStringList Split(const std::string &text, char separator)
{
    CStringList fields;
    if (text.find_first_not_of(quilltext::kWhiteSpace) == std::string::npos)
        return fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        fields.push_back(
            quilltext::Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// Names go into the record only when there is one: an empty item would become
// a nameless entry of a list in the collection.
inline void AppendName(CStringList &list, const std::string &name)
{
    if (!name.empty())
        list.push_back(name);
}

inline void AppendSplit(CStringList &list, const std::string &text, char separator)
{
    for (const std::string &item : Split(text, separator))
        AppendName(list, item);
}

// A number as the sites' own scripts read one: blanks skipped, then the digits
// up to the first other character; 0 when there are none. Digits beyond the
// record's numbers give the largest one, never a wrapped (negative) value.
inline int ReadNumber(const std::string &text)
{
    size_t i = text.find_first_not_of(quilltext::kWhiteSpace);
    int value = 0;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (INT_MAX - digit) / 10)
            return INT_MAX;
        value = value * 10 + digit;
    }
    return value;
}

// The same for a decimal amount ("29.98 / ..." gives 29.98).
inline double ReadDecimal(const std::string &text)
{
    const size_t first = text.find_first_not_of(quilltext::kWhiteSpace);
    if (first == std::string::npos)
        return 0.0;
    size_t end = text.find_first_not_of("0123456789.", first);
    if (end == std::string::npos)
        end = text.size();
    double value = 0.0;
    const auto result = std::from_chars(text.data() + first, text.data() + end, value, std::chars_format::fixed);
    return result.ec == std::errc() ? value : 0.0;
}

// The run of `chars` that starts at the first digit of the text ("Ratio:
// 1.85:1" with "0123456789." gives "1.85"); empty without a digit.
inline std::string DigitRun(const std::string &text, const char *chars)
{
    const size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_first_not_of(chars, first) - first);
}

// Text cut out of serialised markup still carries the entities the writer
// put in; the record wants the characters.
inline std::string DecodeEntities(std::string text)
{
    text = quilltext::ReplaceAll(text, "&nbsp;", " ");
    text = quilltext::ReplaceAll(text, "&lt;", "<");
    text = quilltext::ReplaceAll(text, "&gt;", ">");
    text = quilltext::ReplaceAll(text, "&quot;", "\"");
    return quilltext::ReplaceAll(text, "&amp;", "&"); // last, so "&amp;lt;" stays "&lt;"
}

// Every element of a collection that IsElementOfTag `tag`, in document order.
inline std::vector<CHtmlDispatch> ElementsByTag(const CHtmlDispatch &collection, const std::string &tag)
{
    std::vector<CHtmlDispatch> found;
    const IHTMLElementCollection all(collection);
    for (long i = 0;; ++i) {
        const CHtmlDispatch element = all.item(i);
        if (element.IsNull())
            return found;
        if (IsElementOfTag(element, tag))
            found.push_back(element);
    }
}

// Row `row` of a table and cell `column` of a row, both counted from 1; null
// when absent.
inline CHtmlDispatch TableRow(const CHtmlDispatch &table, long row)
{
    return IHTMLElementCollection(IHTMLTable(table).GetRows()).item(row - 1);
}

inline CHtmlDispatch RowCell(const CHtmlDispatch &row, long column)
{
    return IHTMLElementCollection(IHTMLTableRow(row).GetCells()).item(column - 1);
}

inline CHtmlDispatch TableCell(const CHtmlDispatch &table, long row, long column)
{
    return RowCell(TableRow(table, row), column);
}

// The absolute address of every image of the page, in document order.
inline CStringList ImageAddresses(const IHTMLDocument2 &document)
{
    CStringList addresses;
    const IHTMLElementCollection images(document.GetImages());
    for (long i = 0;; ++i) {
        const IHTMLImgElement image(images.item(i));
        if (image.IsNull())
            return addresses;
        addresses.push_back(image.GetHref());
    }
}

inline std::string InnerText(const CHtmlDispatch &element) { return IHTMLElement(element).GetInnerText(); }

} // namespace quillsite
