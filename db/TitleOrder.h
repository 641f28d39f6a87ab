// Titles in the order a reader looks for them: a leading article ("The",
// "A", "An" by default; the list is a setting) does not count, so "The
// Thing" sorts under T beside "Thief", while the full title is what shows.
// The same key is given as text (for lists sorted in memory) and as an
// expression for ORDER BY, and both agree.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The articles used when the setting is absent: "The,A,An".
extern const char kDefaultTitleArticles[];

// The setting's text split at commas, blanks around each article dropped,
// empty entries and exact repeats left out.
std::vector<std::string> ParseTitleArticles(std::string_view setting);

// The articles every title order of the program uses; set once at start
// and whenever the setting changes.
void SetTitleArticles(std::vector<std::string> articles);
std::vector<std::string> TitleArticles();

// The title without its leading article: an article (ASCII letter case
// ignored) followed by a blank, or one that ends in an apostrophe ("L'")
// followed by anything. A title that is only the article keeps it.
std::string TitleSortKey(std::string_view title, const std::vector<std::string> &articles);
inline std::string TitleSortKey(std::string_view title) { return TitleSortKey(title, TitleArticles()); }

// An ORDER BY expression on the title column `column` ("movie.title") that
// orders as TitleSortKey does, letter case ignored like the column.
std::string TitleOrderExpression(const std::string &column, const std::vector<std::string> &articles);
inline std::string TitleOrderExpression(const std::string &column)
{
    return TitleOrderExpression(column, TitleArticles());
}

// Two title keys in the order of the title column's NOCASE collation: ASCII
// letters compare without case, other bytes as they are, and a text that
// starts another comes first. Negative, zero or positive.
int CompareTitleKeys(std::string_view a, std::string_view b);

// Conditions on the title column `column` that split the titles into parts
// an index on that column reads in the order of their keys: the titles
// without an article, in the ranges between the articles, and the titles
// of each article, which the column orders as what follows the article.
// Merged by their keys, the parts give the order of TitleOrderExpression
// without sorting every row. Empty when one article's form starts another's,
// which no split into ranges can follow.
std::vector<std::string> TitleOrderRanges(const std::string &column, const std::vector<std::string> &articles);

} // namespace quill
