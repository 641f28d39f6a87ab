#include "db/TitleOrder.h"

#include <algorithm>
#include <mutex>

#include "db/SqlDialect.h"
#include "db/UnicodeText.h"

namespace quill {

const char kDefaultTitleArticles[] = "The,A,An";

namespace {

std::mutex g_articlesLock;
std::vector<std::string> &Articles()
{
    static std::vector<std::string> articles = ParseTitleArticles(kDefaultTitleArticles);
    return articles;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string AsciiLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return AsciiLower(c); });
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An article ending in an apostrophe joins the word after it ("L'Atalante").
bool JoinsNextWord(const std::string &article) { return !article.empty() && article.back() == '\''; }

// What a title starts with when it begins with the article: the article
// itself and, unless it joins the next word, one blank.
std::string Prefix(const std::string &article) { return JoinsNextWord(article) ? article : article + " "; }

size_t CodePoints(const std::string &text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count)
        NextCodePoint(text, i);
    return count;
}

} // namespace

std::vector<std::string> ParseTitleArticles(std::string_view setting)
{
    std::vector<std::string> articles;
    size_t start = 0;
    while (start <= setting.size()) {
        size_t end = setting.find(',', start);
        if (end == std::string_view::npos)
            end = setting.size();
        std::string_view item = setting.substr(start, end - start);
        while (!item.empty() && IsBlank(item.front()))
            item.remove_prefix(1);
        while (!item.empty() && IsBlank(item.back()))
            item.remove_suffix(1);
        if (!item.empty() && std::find(articles.begin(), articles.end(), item) == articles.end())
            articles.emplace_back(item);
        start = end + 1;
    }
    return articles;
}

void SetTitleArticles(std::vector<std::string> articles)
{
    std::lock_guard<std::mutex> lock(g_articlesLock);
    Articles() = std::move(articles);
}

std::vector<std::string> TitleArticles()
{
    std::lock_guard<std::mutex> lock(g_articlesLock);
    return Articles();
}

std::string TitleSortKey(std::string_view title, const std::vector<std::string> &articles)
{
    for (const std::string &article : articles) {
        const std::string prefix = AsciiLower(Prefix(article));
        if (title.size() > prefix.size() && AsciiLower(title.substr(0, prefix.size())) == prefix)
            return std::string(title.substr(prefix.size()));
    }
    return std::string(title);
}

std::string TitleOrderExpression(const std::string &column, const std::vector<std::string> &articles)
{
    if (articles.empty())
        return column;
    std::string sql = "(CASE";
    for (const std::string &article : articles) {
        const std::string prefix = Prefix(article);
        const std::string n = std::to_string(CodePoints(prefix));
        sql += " WHEN length(" + column + ") > " + n + " AND lower(substr(" + column + ", 1, " + n +
               ")) = " + SqlQuote(AsciiLower(prefix)) + " THEN substr(" + column + ", " +
               std::to_string(CodePoints(prefix) + 1) + ")";
    }
    return sql + " ELSE " + column + " END) COLLATE NOCASE";
}

} // namespace quill
