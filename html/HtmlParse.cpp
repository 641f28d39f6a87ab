// Pages and fragments parsed by gumbo, copied into our own tree.
#include "html/HtmlModel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace quillhtml {
namespace {

// Gumbo's memory comes from here and goes in one piece when the tree has
// been copied: freeing gumbo's own tree recurses as deep as the page nests.
class Arena {
public:
    Arena() = default;
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;
    ~Arena()
    {
        for (void *block : m_blocks)
            ::operator delete(block);
    }

    void *Allocate(std::size_t size)
    {
        size = (size + kAlign - 1) & ~(kAlign - 1);
        if (size == 0)
            size = kAlign;
        if (size > m_left) {
            // Large requests (a growing text buffer) get a block of their own
            // so the current block keeps serving the small ones.
            if (size > m_blockSize / 4)
                return NewBlock(size);
            m_cursor = static_cast<char *>(NewBlock(m_blockSize));
            m_left = m_blockSize;
            if (m_blockSize < kMaxBlock)
                m_blockSize *= 2;
        }
        void *result = m_cursor;
        m_cursor += size;
        m_left -= size;
        return result;
    }

    static void *GumboAllocate(void *arena, std::size_t size) { return static_cast<Arena *>(arena)->Allocate(size); }
    static void GumboFree(void *, void *) {}

private:
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kMaxBlock = std::size_t(4) << 20;

    void *NewBlock(std::size_t size)
    {
        m_blocks.reserve(m_blocks.size() + 1);
        void *block = ::operator new(size);
        m_blocks.push_back(block);
        return block;
    }

    std::vector<void *> m_blocks;
    char *m_cursor = nullptr;
    std::size_t m_left = 0;
    std::size_t m_blockSize = 64 * 1024;
};

std::string UpperAscii(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string LowerAscii(const char *text)
{
    std::string result(text ? text : "");
    for (char &c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string ElementName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN && element.tag < GUMBO_TAG_LAST)
        return UpperAscii(gumbo_normalized_tagname(element.tag));
    // An unknown tag keeps the name it was written with: "<name ...>".
    std::string_view original(element.original_tag.data ? element.original_tag.data : "",
                              element.original_tag.data ? element.original_tag.length : 0);
    std::size_t pos = 0;
    while (pos < original.size() && (original[pos] == '<' || original[pos] == '/'))
        ++pos;
    std::size_t end = pos;
    while (end < original.size()) {
        char c = original[end];
        if (c == '/' || c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
            break;
        ++end;
    }
    std::string name = UpperAscii(original.substr(pos, end - pos));
    return name.empty() ? std::string("UNKNOWN") : name;
}

void LinkLast(Node *parent, Node *child)
{
    child->parent = parent;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->first = child;
    parent->last = child;
}

// Copies gumbo's children of one node into parent, depth first, by loop.
void CopyChildren(Document &doc, Node *parent, const GumboVector &children)
{
    struct Frame {
        const GumboVector *children;
        unsigned index;
        Node *parent;
    };
    std::vector<Frame> stack;
    stack.push_back({&children, 0, parent});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.index >= frame.children->length) {
            stack.pop_back();
            continue;
        }
        const auto *source = static_cast<const GumboNode *>(frame.children->data[frame.index++]);
        Node *into = frame.parent;
        switch (source->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement &element = source->v.element;
            Node *node = doc.NewElement(element.tag < GUMBO_TAG_LAST ? element.tag : GUMBO_TAG_UNKNOWN,
                                        ElementName(element));
            node->attrs.reserve(element.attributes.length);
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto *attr = static_cast<const GumboAttribute *>(element.attributes.data[i]);
                node->attrs.push_back({LowerAscii(attr->name), attr->value ? attr->value : ""});
            }
            LinkLast(into, node);
            if (element.children.length > 0)
                stack.push_back({&element.children, 0, node});  // invalidates frame
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE: {
            Node *node = doc.NewText(source->v.text.text ? source->v.text.text : "");
            LinkLast(into, node);
            break;
        }
        case GUMBO_NODE_COMMENT: {
            Node *node = doc.NewNode(NodeKind::Comment);
            node->name = source->v.text.text ? source->v.text.text : "";
            LinkLast(into, node);
            break;
        }
        case GUMBO_NODE_DOCUMENT:
            break;
        }
    }
}

GumboOutput *Parse(Arena &arena, const std::string &text, GumboTag context)
{
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &Arena::GumboAllocate;
    options.deallocator = &Arena::GumboFree;
    options.userdata = &arena;
    options.max_errors = 0;  // the errors are never read
    options.fragment_context = context;
    // Gumbo counts in 32 bits; nothing that large is a page.
    std::size_t length = std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max() / 2);
    return gumbo_parse_with_options(&options, text.data(), length);
}

bool IsValidUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        std::uint32_t code;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

// Windows-1252 bytes 0x80 to 0x9F; the five the code page leaves undefined
// keep their C1 code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string ToUtf8(std::string_view text)
{
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    if (IsValidUtf8(text))
        return std::string(text);
    std::string result;
    result.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        std::uint32_t code = c < 0x80 ? c : (c < 0xA0 ? kCp1252High[c - 0x80] : c);
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

std::shared_ptr<Document> ParseDocument(std::string_view html, std::string_view url)
{
    auto doc = std::make_shared<Document>();
    doc->url = ResolveUrl(std::string_view(), url);
    std::string text = ToUtf8(html);
    Arena arena;
    GumboOutput *output = Parse(arena, text, GUMBO_TAG_LAST);
    if (output && output->document)
        CopyChildren(*doc, doc->root, output->document->v.document.children);
    return doc;
}

Node *ParseFragment(Document &doc, const Node &context, std::string_view html)
{
    // Gumbo knows contexts by tag; an element it does not know parses its
    // content the way a DIV does.
    GumboTag tag = context.kind == NodeKind::Element && context.tag < GUMBO_TAG_UNKNOWN ? context.tag : GUMBO_TAG_DIV;
    std::string text = ToUtf8(html);
    Arena arena;
    GumboOutput *output = Parse(arena, text, tag);
    if (!output || !output->root || output->root->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    Node *holder = doc.NewElement(GUMBO_TAG_DIV, "DIV");
    CopyChildren(doc, holder, output->root->v.element.children);
    Node *chain = holder->first;
    for (Node *n = chain; n; n = n->next)
        n->parent = nullptr;
    holder->first = holder->last = nullptr;
    doc.DiscardChain(holder);
    return chain;
}

}  // namespace quillhtml
