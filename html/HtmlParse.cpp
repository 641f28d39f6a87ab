// Pages and fragments are parsed with gumbo and copied into our own tree,
// which can then be changed; gumbo's tree is freed at once.
#include "html/HtmlNode.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quill::html {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five bytes the code page leaves
// undefined keep their C1 code points, as browsers read them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsValidUtf8(std::string_view s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int len;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p < len || p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i < len; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += len;
    }
    return true;
}

void AppendCodePoint(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Gumbo can decode an overlong numeric character reference ("&#X88888888")
// into bytes that are not UTF-8; such bytes become U+FFFD.
std::string ValidUtf8(const char *text)
{
    std::string s = text ? text : "";
    if (IsValidUtf8(s))
        return s;
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (!IsValidUtf8(std::string_view(s).substr(i, len))) {
                out += "\xEF\xBF\xBD";
                ++i;
                continue;
            }
        }
        out.append(s, i, len);
        i += len;
    }
    return out;
}

std::string UpperAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string ElementName(const GumboElement &e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN)
        return UpperAscii(gumbo_normalized_tagname(e.tag));
    GumboStringPiece piece = e.original_tag;
    if (piece.data && piece.length >= 2 && piece.data[0] == '<') {
        gumbo_tag_from_original_text(&piece);
        if (piece.length > 0)
            return UpperAscii(std::string_view(piece.data, piece.length));
    }
    return "UNKNOWN";
}

const GumboVector *ChildrenOf(const GumboNode *g)
{
    switch (g->type) {
    case GUMBO_NODE_DOCUMENT: return &g->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: return &g->v.element.children;
    default: return nullptr;
    }
}

Node *CopyNode(DocumentData &doc, const GumboNode *g)
{
    switch (g->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement &e = g->v.element;
        Node *n = doc.NewElement(e.tag, ElementName(e));
        n->ns = e.tag_namespace;
        n->attrs.reserve(e.attributes.length);
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            n->attrs.push_back({a->name, ValidUtf8(a->value)});
        }
        return n;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA: return doc.NewText(ValidUtf8(g->v.text.text));
    case GUMBO_NODE_COMMENT: {
        Node *n = doc.NewNode(NodeKind::Comment);
        n->data = ValidUtf8(g->v.text.text);
        return n;
    }
    default: return nullptr;
    }
}

// Copies the gumbo nodes `from` (with everything below them) as the last
// children of `to`, without recursion.
void CopyInto(DocumentData &doc, const std::vector<const GumboNode *> &from, Node *to)
{
    struct Frame {
        const GumboVector *kids;
        unsigned index;
        Node *target;
    };
    std::vector<Frame> stack;
    for (const GumboNode *top : from) {
        Node *n = CopyNode(doc, top);
        if (!n)
            continue;
        to->AppendChild(n);
        if (const GumboVector *kids = ChildrenOf(top))
            stack.push_back({kids, 0, n});
        while (!stack.empty()) {
            Frame &f = stack.back();
            if (f.index >= f.kids->length) {
                stack.pop_back();
                continue;
            }
            const auto *g = static_cast<const GumboNode *>(f.kids->data[f.index++]);
            Node *child = CopyNode(doc, g);
            if (!child)
                continue;
            f.target->AppendChild(child);
            const GumboVector *kids = ChildrenOf(g);
            if (kids && kids->length > 0)
                stack.push_back({kids, 0, child});
        }
    }
}

std::vector<const GumboNode *> ChildList(const GumboNode *g, unsigned from = 0)
{
    std::vector<const GumboNode *> list;
    if (const GumboVector *kids = ChildrenOf(g))
        for (unsigned i = from; i < kids->length; ++i)
            list.push_back(static_cast<const GumboNode *>(kids->data[i]));
    return list;
}

// Memory for gumbo parses. A parse's tree is copied into ours and then
// dropped as a whole: gumbo's own clean-up recurses once per level of
// nesting, which a deep enough page turns into a stack overflow. The blocks
// are kept for the next parse on the same thread (up to a limit), so their
// pages are not faulted in anew each time.
class ParseArena {
public:
    static void *Allocate(void *self, std::size_t size) { return static_cast<ParseArena *>(self)->Take(size); }
    static void Deallocate(void *, void *) {}

    // Starts a parse; what the last one took is free again.
    void Reset()
    {
        m_large.clear();
        std::size_t kept = 0;
        std::size_t keep = 0;
        while (keep < m_blocks.size() && kept + m_blocks[keep].size <= kMaxKept)
            kept += m_blocks[keep++].size;
        m_blocks.resize(keep);
        m_nCurrent = 0;
        m_pNext = nullptr;
        m_nLeft = 0;
    }

private:
    struct Block {
        std::unique_ptr<std::max_align_t[]> memory;
        std::size_t size;
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kFirstBlock = std::size_t(256) << 10;
    static constexpr std::size_t kMaxBlock = std::size_t(4) << 20;
    static constexpr std::size_t kLarge = std::size_t(64) << 10;
    static constexpr std::size_t kMaxKept = std::size_t(16) << 20;

    static std::unique_ptr<std::max_align_t[]> NewMemory(std::size_t size)
    {
        return std::unique_ptr<std::max_align_t[]>(new std::max_align_t[size / kAlign]);
    }

    void *Take(std::size_t size)
    {
        size = (size + kAlign - 1) / kAlign * kAlign;
        if (size > kLarge)
            return m_large.emplace_back(NewMemory(size)).get();
        if (size > m_nLeft) {
            if (m_pNext)
                ++m_nCurrent;
            if (m_nCurrent == m_blocks.size()) {
                const std::size_t blockSize =
                    m_blocks.empty() ? kFirstBlock : std::min(m_blocks.back().size * 2, kMaxBlock);
                m_blocks.push_back({NewMemory(blockSize), blockSize});
            }
            m_pNext = reinterpret_cast<char *>(m_blocks[m_nCurrent].memory.get());
            m_nLeft = m_blocks[m_nCurrent].size;
        }
        void *p = m_pNext;
        m_pNext += size;
        m_nLeft -= size;
        return p;
    }

    std::vector<Block> m_blocks;
    std::size_t m_nCurrent = 0;
    char *m_pNext = nullptr;
    std::size_t m_nLeft = 0;
    std::vector<std::unique_ptr<std::max_align_t[]>> m_large;
};

GumboOutput *Parse(GumboOptions &options, ParseArena &arena, std::string_view text)
{
    arena.Reset();
    options.allocator = &ParseArena::Allocate;
    options.deallocator = &ParseArena::Deallocate;
    options.userdata = &arena;
    return gumbo_parse_with_options(&options, text.data(), text.size());
}

GumboOptions ParseOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    // Recording parse errors copies the stack of open elements for each
    // one, which makes deeply nested pages take quadratic memory.
    options.max_errors = 0;
    return options;
}

std::string DoctypeText(const GumboDocument &d)
{
    if (!d.has_doctype)
        return std::string();
    std::string s = "<!DOCTYPE ";
    s += UpperAscii(d.name && *d.name ? d.name : "html");
    const bool hasPublic = d.public_identifier && *d.public_identifier;
    const bool hasSystem = d.system_identifier && *d.system_identifier;
    if (hasPublic) {
        s += " PUBLIC \"";
        s += d.public_identifier;
        s += '"';
    }
    if (hasSystem) {
        s += hasPublic ? " \"" : " SYSTEM \"";
        s += d.system_identifier;
        s += '"';
    }
    s += '>';
    return s;
}

thread_local ParseArena t_arena;

// The text as UTF-8: itself when it is (without a byte order mark),
// otherwise converted into `converted`.
std::string_view AsUtf8(std::string_view text, std::string &converted)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (IsValidUtf8(text))
        return text;
    converted = ToUtf8(text);
    return converted;
}

} // namespace

std::string ToUtf8(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (IsValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            AppendCodePoint(out, kCp1252High[c - 0x80]);
        else
            AppendCodePoint(out, c);
    }
    return out;
}

std::shared_ptr<DocumentData> ParseDocument(std::string_view html, std::string_view url)
{
    auto doc = std::make_shared<DocumentData>();
    doc->url = url;
    doc->root = doc->NewNode(NodeKind::Document);
    std::string converted;
    const std::string_view text = AsUtf8(html, converted);
    GumboOptions options = ParseOptions();
    if (GumboOutput *output = Parse(options, t_arena, text)) {
        doc->doctype = DoctypeText(output->document->v.document);
        doc->quirks = output->document->v.document.doc_type_quirks_mode != GUMBO_DOCTYPE_NO_QUIRKS;
        CopyInto(*doc, ChildList(output->document), doc->root);
    }
    return doc;
}

// Content written into an element is parsed as the body of a small page
// whose markup opens the element's context, and what the content put there
// is taken out. Gumbo's own fragment mode fails assertions on some content
// (it pops its root element), while its page parsing holds up.
namespace {

// The elements a context opens below BODY, outermost first; none for
// contexts that parse as plain body content.
std::vector<GumboTag> ContextPath(const Node *context)
{
    if (context->ns == GUMBO_NAMESPACE_SVG)
        return {GUMBO_TAG_SVG};
    if (context->ns == GUMBO_NAMESPACE_MATHML)
        return {GUMBO_TAG_MATH};
    switch (context->tag) {
    case GUMBO_TAG_TABLE: return {GUMBO_TAG_TABLE};
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_COLGROUP: return {GUMBO_TAG_TABLE, context->tag};
    case GUMBO_TAG_TR: return {GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_TR};
    case GUMBO_TAG_SELECT: return {GUMBO_TAG_SELECT};
    case GUMBO_TAG_FRAMESET: return {GUMBO_TAG_FRAMESET};
    default: return {};
    }
}

const GumboNode *ChildElement(const GumboNode *parent, GumboTag tag, unsigned from = 0)
{
    if (const GumboVector *kids = ChildrenOf(parent)) {
        for (unsigned i = from; i < kids->length; ++i) {
            const auto *g = static_cast<const GumboNode *>(kids->data[i]);
            if (g->type == GUMBO_NODE_ELEMENT && g->v.element.tag == tag)
                return g;
        }
    }
    return nullptr;
}

// What the content became: the nodes after the marker up to the context's
// outermost element, the innermost one's children, then whatever the
// content closed the context elements for, in document order.
std::vector<const GumboNode *> FragmentNodes(const GumboNode *body, const std::vector<GumboTag> &path)
{
    const GumboNode *marker = ChildElement(body, GUMBO_TAG_BR);
    const unsigned start = marker ? marker->index_within_parent + 1 : 0;
    if (path.empty())
        return ChildList(body, start);
    std::vector<const GumboNode *> levels;
    const GumboNode *level = ChildElement(body, path[0], start);
    for (std::size_t i = 0; level; ++i) {
        levels.push_back(level);
        level = i + 1 < path.size() ? ChildElement(level, path[i + 1]) : nullptr;
    }
    std::vector<const GumboNode *> nodes;
    for (const GumboNode *g : ChildList(body, start)) {
        if (!levels.empty() && g == levels.front())
            break;
        nodes.push_back(g);
    }
    if (levels.empty())
        return nodes;
    for (const GumboNode *g : ChildList(levels.back()))
        nodes.push_back(g);
    for (std::size_t i = levels.size(); i-- > 0;)
        for (const GumboNode *g : ChildList(levels[i]->parent, levels[i]->index_within_parent + 1))
            nodes.push_back(g);
    return nodes;
}

const GumboNode *FindElement(const GumboNode *root, GumboTag tag)
{
    std::vector<const GumboNode *> stack{root};
    while (!stack.empty()) {
        const GumboNode *g = stack.back();
        stack.pop_back();
        if (g->type == GUMBO_NODE_ELEMENT && g->v.element.tag == tag &&
            g->v.element.tag_namespace == GUMBO_NAMESPACE_HTML)
            return g;
        const std::vector<const GumboNode *> kids = ChildList(g);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return nullptr;
}

std::string ReplaceAll(std::string_view text, char from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

// The text a script, a style or the like holds: as written, with the line
// breaks and NULs a parser would normalise.
std::string RawText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\0') {
            out += "\xEF\xBF\xBD";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void ParseFragmentInto(DocumentData &doc, Node *context, std::string_view html)
{
    std::string converted;
    const std::string_view text = AsUtf8(html, converted);
    doc.DetachChildren(context);

    if (IsRawTextElement(context)) {
        if (!text.empty())
            context->AppendChild(doc.NewText(ValidUtf8(RawText(text).c_str())));
        doc.MaybeSweep();
        return;
    }

    const std::string doctype = doc.quirks ? "" : "<!DOCTYPE html>";
    std::string page;
    std::vector<GumboTag> path;
    const bool escapedText = context->Is(GUMBO_TAG_TITLE) || context->Is(GUMBO_TAG_TEXTAREA);
    if (context->Is(GUMBO_TAG_HTML)) {
        page = doctype + std::string(text);
    } else if (escapedText) {
        // Entities are decoded, markup is text: a TEXTAREA holding the text
        // with every "<" escaped reads it so.
        page = doctype + "<body><br><textarea>\n" + ReplaceAll(text, '<', "&lt;");
    } else if (context->Is(GUMBO_TAG_FRAMESET)) {
        page = doctype + "<html><frameset>" + std::string(text);
    } else {
        // The <br> makes a leading <frameset> in the content be ignored, as
        // it is in any element's content, and marks where the content starts.
        path = ContextPath(context);
        page = doctype + "<body><br>";
        for (GumboTag t : path)
            page += std::string("<") + gumbo_normalized_tagname(t) + ">";
        page += text;
    }

    GumboOptions options = ParseOptions();
    if (GumboOutput *output = Parse(options, t_arena, page)) {
        const GumboNode *html = output->root;
        std::vector<const GumboNode *> nodes;
        if (context->Is(GUMBO_TAG_HTML)) {
            nodes = ChildList(html);
        } else if (context->Is(GUMBO_TAG_FRAMESET)) {
            if (const GumboNode *frameset = ChildElement(html, GUMBO_TAG_FRAMESET))
                nodes = ChildList(frameset);
        } else if (escapedText) {
            if (const GumboNode *area = FindElement(html, GUMBO_TAG_TEXTAREA))
                nodes = ChildList(area);
        } else if (const GumboNode *body = ChildElement(html, GUMBO_TAG_BODY)) {
            nodes = FragmentNodes(body, path);
        }
        CopyInto(doc, nodes, context);
    }
    doc.MaybeSweep();
}

} // namespace quill::html
