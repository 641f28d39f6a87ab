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

int CompareTitleKeys(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(AsciiLower(a[i])), y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::vector<std::string> TitleOrderRanges(const std::string &column, const std::vector<std::string> &articles)
{
    // Each article's form as the collation sees it, in the column's order.
    std::vector<std::string> forms;
    for (const std::string &article : articles)
        forms.push_back(AsciiLower(Prefix(article)));
    std::sort(forms.begin(), forms.end(),
              [](const std::string &a, const std::string &b) { return CompareTitleKeys(a, b) < 0; });
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end()); // "The" and "THE" are one form
    for (size_t i = 1; i < forms.size(); ++i)
        if (forms[i].compare(0, forms[i - 1].size(), forms[i - 1]) == 0)
            return {}; // one form starts the next: its titles would belong to both
    // A form ends in a blank or an apostrophe; the text with that last
    // character raised by one is the first text after every title that
    // starts with the form.
    auto after = [](std::string form) {
        form.back() = static_cast<char>(form.back() + 1);
        return form;
    };
    std::vector<std::string> ranges{column + " IS NULL"};
    // The bounds compare as the column sorts (letter case aside, by bytes),
    // whatever the engine's own order of texts.
    const std::string key = column + " COLLATE NOCASE";
    std::string from; // the lower end of the next range without an article, inclusive
    for (const std::string &form : forms) {
        // A title that is the form alone keeps it, so it falls below the
        // article's range, among the titles without one.
        ranges.push_back(from.empty() ? key + " <= " + SqlQuote(form)
                                      : key + " >= " + SqlQuote(from) + " AND " + key + " <= " + SqlQuote(form));
        ranges.push_back(key + " > " + SqlQuote(form) + " AND " + key + " < " + SqlQuote(after(form)));
        from = after(form);
    }
    ranges.push_back(from.empty() ? column + " IS NOT NULL" : key + " >= " + SqlQuote(from));
    return ranges;
}

} // namespace quill
