// The XML the program writes and reads back: text made fit for XML 1.0, and
// a small reader that checks a document is well-formed and gives its
// elements. The reader knows what the exports write (a declaration, elements,
// attributes, text, comments, CDATA and character references), not DTDs.
//
// Errors: ParseXml answers false with the place and reason in `error`;
// nothing here throws.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quill {

// The text with every character XML 1.0 cannot hold mended: bytes that are
// not UTF-8, surrogates and U+FFFE/U+FFFF become U+FFFD; control characters
// other than tab, line feed and carriage return are left out.
std::string XmlSafeText(const std::string &text);

struct XmlElement {
    long line = 0; // where its start tag is, counted from 1
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // the element's own character data, references resolved
    std::vector<XmlElement> children;

    // The children of that name, in document order.
    std::vector<const XmlElement *> Children(const std::string &childName) const;
};

// Reads a whole document into its root element. False, with the line and
// what is wrong in `error`, when the text is not well-formed XML.
bool ParseXml(const std::string &text, XmlElement &root, std::string &error);

} // namespace quill
