/*
 * Checks and reads XML 1.0 text into a tree of XmlElement values, and rewrites arbitrary text so
 * it can be written into XML. ParseXml runs a CXmlReader over the caller's string. Document first
 * checks that every byte decodes as UTF-8 and is an allowed XML character. It then skips a byte
 * order mark, the declaration and any outside comments or instructions, and descends through
 * Element, which recurses once per nesting level. Every step advances one shared position in the
 * string, and the first failure stores a line-numbered message that later failures cannot
 * overwrite.
 */
#include "io/XmlDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "filter/TextUtil.h"

namespace quill {

namespace {

using quilltext::AppendUtf8;
using quilltext::DecodeUtf8;

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMaxDepth = 256; // deeper nesting is refused rather than recursed into

bool IsXmlChar(char32_t c)
{
    // The XML 1.0 Char production: tab, line feed, carriage return and everything from U+0020 up,
    // except surrogates, U+FFFE and U+FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c)
{
    // Any byte of 0x80 or more counts, so a name may hold multibyte UTF-8 characters without
    // decoding them; digits, '-' and '.' are allowed only after the first character, through
    // IsNameChar.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

class CXmlReader {
public:
    explicit CXmlReader(const std::string &text) : m_s(text) {}

    bool Document(XmlElement &root)
    {
        // Runs over the whole text before any parsing, so the later steps can work byte by byte
        // knowing every character is allowed.
        if (!CheckCharacters())
            return false;
        // A UTF-8 byte order mark is skipped; it is not part of the markup.
        if (m_s.compare(0, 3, "\xEF\xBB\xBF") == 0)
            m_pos = 3;
        // As with any processing instruction, only the declaration's target name is checked, and
        // the rest up to "?>" is passed over.
        if (At("<?xml") && m_pos + 5 < m_s.size() && IsSpace(m_s[m_pos + 5]) && !Instruction())
            return false;
        if (!Misc())
            return false;
        if (!At("<"))
            return Fail("no root element");
        if (!Element(root, 0) || !Misc())
            return false;
        // Only blanks, comments and instructions may follow the root.
        return m_pos == m_s.size() || Fail("text after the root element");
    }
    const std::string &Error() const { return m_error; }

private:
    bool Fail(const std::string &what)
    {
        // Only the first failure is recorded, so a later Fail cannot hide the cause.
        if (m_error.empty()) {
            const long line =
                1 + std::count(m_s.begin(), m_s.begin() + static_cast<long>(std::min(m_pos, m_s.size())), '\n');
            m_error = "line " + std::to_string(line) + ": " + what;
        }
        return false;
    }
    // Positions asked for only grow, so the count goes on from the last one.
    long LineAt(size_t pos)
    {
        m_line += std::count(m_s.begin() + static_cast<long>(m_linePos), m_s.begin() + static_cast<long>(pos), '\n');
        m_linePos = pos;
        return m_line;
    }
    // A token cut off by the end of the text compares unequal, so At is false there rather than
    // reading past the end.
    bool At(const char *token) const { return m_s.compare(m_pos, std::strlen(token), token) == 0; }
    void SkipSpace()
    {
        while (m_pos < m_s.size() && IsSpace(m_s[m_pos]))
            ++m_pos;
    }

    bool CheckCharacters()
    {
        for (size_t i = 0; i < m_s.size();) {
            size_t length;
            // A length of zero means the bytes at i do not decode as UTF-8.
            const char32_t c = DecodeUtf8(m_s, i, length);
            if (!length || !IsXmlChar(c)) {
                // Moving m_pos to the bad character makes Fail report its line.
                m_pos = i;
                return Fail(length ? "a character XML does not allow" : "bytes that are not UTF-8");
            }
            i += length;
        }
        return true;
    }

    // Blanks, comments and processing instructions, outside the root.
    bool Misc()
    {
        for (;;) {
            SkipSpace();
            if (At("<!--")) {
                if (!Comment())
                    return false;
            } else if (At("<?")) {
                if (!Instruction())
                    return false;
            } else if (At("<!")) {
                return Fail("a document type declaration, which is not read");
            } else {
                return true;
            }
        }
    }
    bool Comment()
    {
        // Searches from just after "<!--", so the opening dashes are not taken as the end; the
        // first "--" found must begin "-->", which rejects "--" inside a comment. "<!---->" passes
        // with end at m_pos + 4.
        const size_t end = m_s.find("--", m_pos + 4);
        if (end == std::string::npos || m_s.compare(end, 3, "-->") != 0)
            return Fail("a comment that does not end, or holds \"--\"");
        m_pos = end + 3;
        return true;
    }
    bool Instruction()
    {
        // Skips "<?" and requires a target name; what follows up to "?>" is not checked.
        m_pos += 2;
        std::string target;
        if (!Name(target))
            return false;
        const size_t end = m_s.find("?>", m_pos);
        if (end == std::string::npos)
            return Fail("a processing instruction that does not end");
        m_pos = end + 2;
        return true;
    }
    bool Name(std::string &name)
    {
        const size_t start = m_pos;
        if (m_pos >= m_s.size() || !IsNameStart(m_s[m_pos]))
            return Fail("a name was expected");
        while (m_pos < m_s.size() && IsNameChar(m_s[m_pos]))
            ++m_pos;
        name.assign(m_s, start, m_pos - start);
        return true;
    }
    bool Reference(std::string &out)
    {
        const size_t end = m_s.find(';', m_pos);
        // The ';' must lie at most 12 bytes after the '&', which bounds the name to 11 bytes.
        if (end == std::string::npos || end - m_pos > 12)
            return Fail("an '&' that starts no reference");
        const std::string name = m_s.substr(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        static const std::pair<const char *, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto &[entity, c] : named)
            if (name == entity) {
                out += c;
                return true;
            }
        // Not a predefined entity, so only a character reference such as "#65" or "#x41" remains;
        // entities a DTD would declare are never known.
        if (name.size() < 2 || name[0] != '#')
            return Fail("an unknown entity &" + name + ";");
        // Only a lower-case 'x' marks hex: "&#X41;" keeps 'X' among the digits and fails the check
        // below.
        const bool hex = name[1] == 'x';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty() ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return Fail("a malformed character reference &" + name + ";");
        // For "&#x41;", digits is "41", value is 0x41, and 'A' is appended as UTF-8.
        const unsigned long value = std::stoul(digits, nullptr, hex ? 16 : 10);
        // The range is also tested on the unsigned long itself, since the cast to char32_t could
        // bring a larger value into range.
        if (!IsXmlChar(static_cast<char32_t>(value)) || value > 0x10FFFF)
            return Fail("a reference to a character XML does not allow");
        AppendUtf8(out, static_cast<char32_t>(value));
        return true;
    }
    bool Attribute(XmlElement &element)
    {
        std::string name, value;
        if (!Name(name))
            return false;
        SkipSpace();
        if (!At("="))
            return Fail("an attribute without a value");
        ++m_pos;
        SkipSpace();
        if (m_pos >= m_s.size() || (m_s[m_pos] != '"' && m_s[m_pos] != '\''))
            return Fail("an attribute value without quotes");
        const char quote = m_s[m_pos++];
        // Apart from references the value is kept as written, so blanks and line breaks inside it
        // stay as they are.
        while (m_pos < m_s.size() && m_s[m_pos] != quote) {
            if (m_s[m_pos] == '<')
                return Fail("'<' in an attribute value");
            if (m_s[m_pos] == '&') {
                if (!Reference(value))
                    return false;
            } else {
                value += m_s[m_pos++];
            }
        }
        if (m_pos >= m_s.size())
            return Fail("an attribute value that does not end");
        ++m_pos;
        // A repeated name is found only after its value has been read, by a linear scan of the
        // attributes already stored.
        for (const auto &attribute : element.attributes)
            if (attribute.first == name)
                return Fail("the attribute " + name + " twice");
        element.attributes.emplace_back(std::move(name), std::move(value));
        return true;
    }
    bool Element(XmlElement &element, int depth)
    {
        // The root has depth 0, so up to 257 levels are read; the limit keeps the recursion
        // bounded.
        if (depth > kMaxDepth)
            return Fail("elements nested too deeply");
        // Taken before '<' is skipped, so the line is that of the start tag's opening '<'.
        element.line = LineAt(m_pos);
        ++m_pos; // '<'
        if (!Name(element.name))
            return false;
        for (;;) {
            // There must be a blank before each attribute: when SkipSpace moved nothing and no '>'
            // or "/>" follows, as in <a x="1"y="2">, the tag is malformed. This check also ends
            // the loop at the end of the text.
            const size_t before = m_pos;
            SkipSpace();
            if (At("/>")) {
                m_pos += 2;
                return true;
            }
            if (At(">"))
                break;
            if (m_pos == before)
                return Fail("a malformed start tag of " + element.name);
            if (!Attribute(element))
                return false;
        }
        // Skips the start tag's '>'; an empty-element tag has already returned above with no text
        // or children.
        ++m_pos;
        for (;;) {
            if (m_pos >= m_s.size())
                return Fail("the element " + element.name + " does not end");
            if (At("</")) {
                m_pos += 2;
                std::string name;
                if (!Name(name))
                    return false;
                SkipSpace();
                // Blanks are allowed between the end tag's name and '>', but the name must match
                // exactly.
                if (name != element.name || !At(">"))
                    return Fail("</" + name + "> does not end <" + element.name + ">");
                ++m_pos;
                return true;
            }
            if (At("<!--")) {
                if (!Comment())
                    return false;
            } else if (At("<![CDATA[")) {
                const size_t end = m_s.find("]]>", m_pos + 9);
                if (end == std::string::npos)
                    return Fail("a CDATA section that does not end");
                // CDATA content is appended as it stands, with no references resolved.
                element.text.append(m_s, m_pos + 9, end - m_pos - 9);
                m_pos = end + 3;
            } else if (At("<?")) {
                if (!Instruction())
                    return false;
            } else if (At("<")) {
                element.children.emplace_back();
                if (!Element(element.children.back(), depth + 1))
                    return false;
            } else if (At("&")) {
                if (!Reference(element.text))
                    return false;
            } else if (At("]]>")) {
                return Fail("\"]]>\" in text");
            } else {
                // Character data before, between and after children all goes into the same text,
                // so <a>x<b/>y</a> gives "xy" for a.
                element.text += m_s[m_pos++];
            }
        }
    }

    // A reference to the caller's string, so the reader must not outlive the text it was built on.
    const std::string &m_s;
    size_t m_pos = 0;
    // m_linePos and m_line carry LineAt's running count: m_line is the line number at byte
    // m_linePos.
    size_t m_linePos = 0;
    long m_line = 1;
    std::string m_error;
};

} // namespace

std::string XmlSafeText(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t length;
        const char32_t c = DecodeUtf8(text, i, length);
        // Each byte that does not start a decodable sequence becomes one U+FFFD, and the scan
        // moves on by one byte.
        if (!length) {
            AppendUtf8(out, kReplacement);
            ++i;
            continue;
        }
        // Allowed characters are copied as their original bytes; forbidden characters below U+0020
        // fail both tests and are dropped.
        if (IsXmlChar(c))
            out.append(text, i, length);
        else if (c >= 0x20) // U+FFFE and U+FFFF
            AppendUtf8(out, kReplacement);
        i += length;
    }
    return out;
}

// Returns pointers into children, which stay valid only while that vector is not changed.
std::vector<const XmlElement *> XmlElement::Children(const std::string &childName) const
{
    std::vector<const XmlElement *> found;
    for (const XmlElement &child : children)
        if (child.name == childName)
            found.push_back(&child);
    return found;
}

bool ParseXml(const std::string &text, XmlElement &root, std::string &error)
{
    // The root is reset first so nothing from an earlier parse stays; on failure it holds whatever
    // was read before the error.
    root = XmlElement();
    CXmlReader reader(text);
    if (reader.Document(root))
        return true;
    // error is written only on failure.
    error = reader.Error();
    return false;
}

} // namespace quill
