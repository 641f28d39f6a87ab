// Inner text: the text as the page renders it. Runs of white space fold to
// one blank, blocks and table rows start new lines (a paragraph leaves an
// empty line), <BR> is a line break of its own, cells of a row are separated
// by a blank, and lines end in "\r\n".
#include "html/HtmlNode.h"

#include <algorithm>

namespace quill::html {

namespace {

bool IsBlock(const Node *n)
{
    if (n->ns != GUMBO_NAMESPACE_HTML)
        return false;
    switch (n->tag) {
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
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_OPTION:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_XMP: return true;
    default: return false;
    }
}

// Elements whose content is never rendered as text.
bool IsHidden(const Node *n)
{
    if (n->kind == NodeKind::Comment)
        return true;
    if (n->kind != NodeKind::Element || n->ns != GUMBO_NAMESPACE_HTML)
        return false;
    switch (n->tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_APPLET: return true;
    default: return false;
    }
}

bool PreservesWhiteSpace(const Node *n)
{
    return n->Is(GUMBO_TAG_PRE) || n->Is(GUMBO_TAG_LISTING) || n->Is(GUMBO_TAG_XMP) || n->Is(GUMBO_TAG_PLAINTEXT) ||
           n->Is(GUMBO_TAG_TEXTAREA);
}

bool IsFoldedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

class TextBuilder {
public:
    void Text(std::string_view s, bool preserve)
    {
        for (char c : s) {
            if (preserve) {
                if (c == '\n')
                    LineBreak();
                else if (c != '\r')
                    Char(c);
            } else if (IsFoldedSpace(c)) {
                m_bSpace = true;
            } else {
                Char(c);
            }
        }
    }
    // Edges of blocks: however many meet, the text gets `lines` line
    // breaks there (two around a paragraph, one elsewhere).
    void BlockEdge(int lines) { m_nBreaks = std::max(m_nBreaks, lines); }
    // Separates cells of a row like white space.
    void Space() { m_bSpace = true; }
    // <BR> and line feeds of preformatted text: always a break of their own.
    void LineBreak()
    {
        m_bSpace = false; // blanks before a break are not shown
        Flush();
        m_strOut += "\r\n";
        ++m_nTrailingBreaks;
        m_bSpace = false;
    }
    std::string Take() { return std::move(m_strOut); }

private:
    void Char(char c)
    {
        Flush();
        m_strOut += c;
        m_nTrailingBreaks = 0;
    }
    void Flush()
    {
        if (!m_strOut.empty()) {
            if (m_nBreaks > m_nTrailingBreaks) {
                for (int i = m_nTrailingBreaks; i < m_nBreaks; ++i)
                    m_strOut += "\r\n";
                m_nTrailingBreaks = m_nBreaks;
            } else if (m_nBreaks == 0 && m_bSpace && m_nTrailingBreaks == 0) {
                m_strOut += ' ';
            }
        }
        m_nBreaks = 0;
        m_bSpace = false;
    }

    std::string m_strOut;
    int m_nBreaks = 0;
    bool m_bSpace = false;
    int m_nTrailingBreaks = 0;
};

int BlockLines(const Node *n) { return n->Is(GUMBO_TAG_P) ? 2 : 1; }

void AppendTextContent(const Node *n, std::string &out)
{
    for (const Node *c = n->firstChild; c; c = NextInTree(c, n))
        if (c->kind == NodeKind::Text)
            out += c->data;
}

// Leaving node n: the edges it closes.
void Leave(const Node *n, TextBuilder &text)
{
    if (n->kind != NodeKind::Element)
        return;
    if (IsBlock(n))
        text.BlockEdge(BlockLines(n));
    else if (n->Is(GUMBO_TAG_TD) || n->Is(GUMBO_TAG_TH))
        text.Space();
}

} // namespace

std::string InnerText(const Node *top)
{
    // The content of a script, a style, a title or the like is its text.
    if (IsRawTextElement(top) || top->Is(GUMBO_TAG_TITLE) || top->Is(GUMBO_TAG_TEXTAREA) ||
        top->Is(GUMBO_TAG_NOSCRIPT)) {
        std::string out;
        AppendTextContent(top, out);
        return out;
    }
    TextBuilder text;
    int preserveDepth = 0; // open preformatting elements around the current node
    const Node *n = top->firstChild;
    while (n) {
        bool enter = false;
        if (n->kind == NodeKind::Text) {
            text.Text(n->data, preserveDepth > 0);
        } else if (n->kind == NodeKind::Element && !IsHidden(n)) {
            if (n->Is(GUMBO_TAG_BR)) {
                text.LineBreak();
            } else {
                if (IsBlock(n))
                    text.BlockEdge(BlockLines(n));
                enter = n->firstChild != nullptr;
                if (enter && PreservesWhiteSpace(n))
                    ++preserveDepth;
                if (!enter)
                    Leave(n, text);
            }
        }
        if (enter) {
            n = n->firstChild;
            continue;
        }
        while (n != top && !n->next) {
            n = n->parent;
            if (n != top) {
                if (PreservesWhiteSpace(n))
                    --preserveDepth;
                Leave(n, text);
            }
        }
        n = (n == top) ? nullptr : n->next;
    }
    return text.Take();
}

void SetText(DocumentData &doc, Node *n, std::string_view text)
{
    if (IsVoidElement(n))
        return;
    // Read like a page: text that is not UTF-8 is taken as Windows-1252.
    const std::string converted = ToUtf8(text);
    const std::string_view value = converted;
    doc.DetachChildren(n);
    if (IsRawTextElement(n) || n->Is(GUMBO_TAG_TITLE) || n->Is(GUMBO_TAG_TEXTAREA)) {
        if (!value.empty())
            n->AppendChild(doc.NewText(std::string(value)));
        doc.MaybeSweep();
        return;
    }
    // Line breaks of the text become <BR> elements, as the browser did.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        const bool atEnd = i == value.size();
        if (!atEnd && value[i] != '\n' && value[i] != '\r')
            continue;
        if (i > start)
            n->AppendChild(doc.NewText(std::string(value.substr(start, i - start))));
        if (atEnd)
            break;
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
        n->AppendChild(doc.NewElement(GUMBO_TAG_BR, "BR"));
        start = i + 1;
    }
    doc.MaybeSweep();
}

} // namespace quill::html
