// Inner text: the text as the browser renders it. Runs of white space fold
// into one blank and vanish at line starts and ends; blocks start and end
// lines ("\r\n"; two around a paragraph); BR is a line break of its own;
// cells of a row are separated by a tab; PRE keeps its white space; what is
// never rendered (head, scripts, styles) gives nothing.
#include "html/HtmlModel.h"

#include <algorithm>

namespace quillhtml {
namespace {

bool IsHiddenTag(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_PARAM:
        return true;
    default:
        return false;
    }
}

bool KeepsWhiteSpace(GumboTag tag)
{
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP || tag == GUMBO_TAG_PLAINTEXT ||
           tag == GUMBO_TAG_TEXTAREA;
}

bool IsCell(const Node &node) { return node.Is(GUMBO_TAG_TD) || node.Is(GUMBO_TAG_TH); }

// Line breaks a block asks for before and after itself.
int BlockBreaks(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P:
        return 2;
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_XMP:
        return 1;
    default:
        return 0;
    }
}

bool IsFoldedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

class TextWriter {
public:
    void Text(std::string_view text, bool keepWhiteSpace)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (!keepWhiteSpace && IsFoldedSpace(c)) {
                m_space = true;
                continue;
            }
            Start();
            if (m_space && !m_lineStart)
                m_out += ' ';
            m_space = false;
            if (c == '\n' || c == '\r') {
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                m_out += "\r\n";
                m_lineStart = true;
            } else {
                m_out += c;
                m_lineStart = false;
            }
        }
    }

    // A block boundary: at least n line breaks here, unless at the very start
    // or end of the text.
    void RequireBreaks(int n)
    {
        m_breaks = std::max(m_breaks, n);
        m_space = false;
    }

    void LineBreak()
    {
        Start();
        m_out += "\r\n";
        m_lineStart = true;
        m_space = false;
    }

    void Tab()
    {
        Start();
        m_out += '\t';
        m_lineStart = true;
        m_space = false;
    }

    void StartCell()
    {
        m_space = false;
        m_lineStart = true;
    }

    std::string Take() { return std::move(m_out); }

private:
    void Start()
    {
        if (m_breaks > 0 && !m_out.empty()) {
            for (int i = 0; i < m_breaks; ++i)
                m_out += "\r\n";
            m_lineStart = true;
            m_space = false;
        }
        m_breaks = 0;
    }

    std::string m_out;
    bool m_space = false;
    bool m_lineStart = true;
    int m_breaks = 0;
};

bool HasLaterCell(const Node &cell)
{
    for (const Node *n = cell.next; n; n = n->next)
        if (IsCell(*n))
            return true;
    return false;
}

}  // namespace

std::string TextContent(const Node &top)
{
    std::string out;
    for (const Node *n = top.first ? NextInSubtree(&top, &top) : nullptr; n; n = NextInSubtree(n, &top))
        if (n->kind == NodeKind::Text)
            out += n->name;
    return out;
}

std::string InnerText(const Node &top)
{
    if (top.kind == NodeKind::Element && IsHiddenTag(top.tag))
        return TextContent(top);
    int keep = 0;
    for (const Node *n = &top; n; n = n->parent)
        if (n->kind == NodeKind::Element && KeepsWhiteSpace(n->tag))
            ++keep;

    TextWriter writer;
    auto leave = [&](const Node &element) {
        if (KeepsWhiteSpace(element.tag))
            --keep;
        if (int breaks = BlockBreaks(element.tag))
            writer.RequireBreaks(breaks);
        if (IsCell(element) && HasLaterCell(element))
            writer.Tab();
    };

    const Node *node = top.first;
    while (node) {
        bool descend = false;
        if (node->kind == NodeKind::Text) {
            writer.Text(node->name, keep > 0);
        } else if (node->kind == NodeKind::Element && !IsHiddenTag(node->tag)) {
            if (node->tag == GUMBO_TAG_BR)
                writer.LineBreak();
            if (int breaks = BlockBreaks(node->tag))
                writer.RequireBreaks(breaks);
            if (IsCell(*node))
                writer.StartCell();
            if (KeepsWhiteSpace(node->tag))
                ++keep;
            if (node->first && !IsVoidTag(node->tag))
                descend = true;
            else
                leave(*node);
        }
        if (descend) {
            node = node->first;
            continue;
        }
        while (node != &top && !node->next) {
            node = node->parent;
            if (node != &top)
                leave(*node);
        }
        node = node == &top ? nullptr : node->next;
    }
    return writer.Take();
}

Node *TextToNodes(Document &doc, const Node &context, std::string_view text)
{
    std::string utf8 = ToUtf8(text);
    if (utf8.empty())
        return nullptr;
    // Where content is read as plain text, line breaks stay text.
    if (IsRawTextTag(context.tag) || context.tag == GUMBO_TAG_TEXTAREA || context.tag == GUMBO_TAG_TITLE)
        return doc.NewText(std::move(utf8));

    Node *first = nullptr;
    Node *last = nullptr;
    auto add = [&](Node *node) {
        node->prev = last;
        if (last)
            last->next = node;
        else
            first = node;
        last = node;
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        bool end = i == utf8.size();
        if (!end && utf8[i] != '\n' && utf8[i] != '\r')
            continue;
        if (i > start)
            add(doc.NewText(utf8.substr(start, i - start)));
        if (end)
            break;
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            ++i;
        add(doc.NewElement(GUMBO_TAG_BR, "BR"));
        start = i + 1;
    }
    return first;
}

}  // namespace quillhtml
