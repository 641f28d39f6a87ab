// Small helpers shared by the quillhtml tests.
#pragma once

#include "html/HtmlDocument.h"

#include <string>

inline IHTMLDocument2 Parse(const std::string &html, const std::string &url = "http://www.example.com/dir/page.html")
{
    return IHTMLDocument2(ParseHtmlDocument(html, url));
}

// The body's inner HTML of a page, as the filters search it.
inline std::string BodyHtml(const std::string &html) { return IHTMLElement(Parse(html).GetBody()).GetInnerHTML(); }

inline std::string BodyText(const std::string &html) { return IHTMLElement(Parse(html).GetBody()).GetInnerText(); }

// The first element with this id or name.
inline IHTMLElement ById(const IHTMLDocument2 &doc, const std::string &id)
{
    return IHTMLElement(IHTMLElementCollection(doc.GetAll()).item(id));
}
