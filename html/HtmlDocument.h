// Entry points of quillhtml: a document is parsed from HTML text and the
// address it came from, and then read and changed through the wrappers of
// html/HtmlWrappers.h.
//
//   IHTMLDocument2 doc(ParseHtmlDocument(html, "http://example.com/a/b.html"));
//   IHTMLElementCollection all(doc.GetAll());
//   for (long i = 0;; ++i) {
//       IHTMLElement el(all.item(i));
//       if (el.IsNull()) break;
//       ...
//   }
#pragma once

#include "html/HtmlDispatch.h"
#include "html/HtmlWrappers.h"

#include <string>
#include <string_view>

// Parses a whole page. The text should be UTF-8; text that is not valid
// UTF-8 is read as Windows-1252, the code page pages of that era used.
// Any input gives a document (with HTML, HEAD and BODY at the least).
QUILLHTML_API CHtmlDispatch ParseHtmlDocument(std::string_view html, std::string_view url);

namespace quill::html {
// Text as pages are read: a leading byte order mark skipped, and text that
// is not valid UTF-8 read as Windows-1252.
QUILLHTML_API std::string ToUtf8(std::string_view text);
} // namespace quill::html

// The whole document as this library serialises it: the DOCTYPE line when
// the page had one, then the HTML element's outer HTML. Empty for a handle
// that is not a document.
QUILLHTML_API std::string SerializeHtmlDocument(const CHtmlDispatch &document);

// An address resolved against a base address, as GetHref resolves links.
QUILLHTML_API std::string ResolveHtmlUrl(std::string_view base, std::string_view ref);
