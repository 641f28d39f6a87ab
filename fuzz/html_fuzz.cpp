// Fuzzes the document model: a page and a fragment are taken from the input;
// the page is parsed, walked, serialised (and parsed back) and read as text, the fragment is
// written into elements as HTML and as text, and every answer must be valid
// UTF-8.
#include "html/HtmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void RequireUtf8(const std::string &s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size())
            std::abort();
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                std::abort();
        i += len;
    }
}

void ReadElement(const CHtmlDispatch &dispatch)
{
    IHTMLElement element(dispatch);
    RequireUtf8(element.GetTagName());
    RequireUtf8(element.GetId());
    RequireUtf8(element.GetClassName());
    RequireUtf8(element.GetInnerText());
    RequireUtf8(element.GetOuterHTML());
    try {
        IHTMLElementCollection rows(IHTMLTable(element).GetRows());
        for (long r = 0; r < rows.GetLength(); ++r) {
            IHTMLTableRow row(rows.item(r));
            RequireUtf8(row.GetBgColor().GetText());
            IHTMLElementCollection cells(row.GetCells());
            for (long c = 0; c < cells.GetLength(); ++c)
                RequireUtf8(IHTMLTableCell(cells.item(c)).GetBgColor().GetText());
        }
    } catch (const CHtmlDispatchException &) {
        // Not a table: the automation error is the expected answer.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    // The page, then after the first NUL the fragment.
    const std::size_t split = input.find('\0');
    const std::string_view page = input.substr(0, split);
    const std::string_view fragment = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const char *const address = "http://www.example.com/a/b.html?q#f";
    IHTMLDocument2 doc(ParseHtmlDocument(page, address));
    RequireUtf8(doc.GetTitle());
    // Parse, serialise, parse: what the serialiser writes reads back as the
    // same document, so serialising that gives the same text. Escaping that
    // lets a "<" or a quote through, or a lost end tag, shows here.
    const std::string serialised = SerializeHtmlDocument(doc.GetDispatch());
    RequireUtf8(serialised);
    {
        IHTMLDocument2 again(ParseHtmlDocument(serialised, address));
        if (SerializeHtmlDocument(again.GetDispatch()) != serialised)
            std::abort();
        if (again.GetTitle() != doc.GetTitle())
            std::abort();
    }
    IHTMLElement body(doc.GetBody());
    RequireUtf8(body.GetInnerHTML());
    RequireUtf8(body.GetInnerText());

    IHTMLElementCollection links(doc.GetLinks());
    for (long i = 0; i < links.GetLength(); ++i)
        RequireUtf8(IHTMLAnchorElement(links.item(i)).GetHref());
    IHTMLElementCollection images(doc.GetImages());
    for (long i = 0; i < images.GetLength(); ++i)
        RequireUtf8(IHTMLImgElement(images.item(i)).GetSrc());

    IHTMLElementCollection all(doc.GetAll());
    const long count = all.GetLength();
    for (long i = 0; i < count && i < 64; ++i)
        ReadElement(all.item(i));

    // Changes: the fragment into a few elements as HTML and as text, then
    // the page read again; the last element's outer HTML copied into it.
    const std::string text(fragment);
    for (long i = 0; i < count; i += 1 + count / 4) {
        IHTMLElement element(all.item(i));
        element.SetInnerHTML(text);
        RequireUtf8(element.GetInnerHTML());
        if (i % 2)
            element.SetInnerText(text);
    }
    if (count > 0) {
        IHTMLElement last(all.item(count - 1));
        last.SetInnerHTML(last.GetOuterHTML());
        last.SetInnerHTML(last.GetOuterHTML());
        RequireUtf8(last.GetInnerText());
        IHTMLImgElement image(last);
        try {
            image.SetSrc(text);
            RequireUtf8(image.GetSrc());
        } catch (const CHtmlDispatchException &) {
        }
    }
    RequireUtf8(body.GetOuterHTML());
    RequireUtf8(body.GetInnerText());
    // Addresses pass their bytes through: only that nothing breaks counts.
    (void)ResolveHtmlUrl(page, fragment);
    return 0;
}
