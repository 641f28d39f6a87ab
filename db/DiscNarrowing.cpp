/*
 * Builds the SQL condition for the disc list's filter from the typed text. The text is split into
 * words at spaces, tabs and line breaks. Each word becomes a parenthesised OR over the title and
 * over the alias, actor and director sub-selects, and the words are joined with AND. Each word is
 * escaped with LikePatternText before it is wrapped in '*' wildcards.
 */
#include "db/DiscNarrowing.h"

#include "db/SqlDialect.h"

namespace quill {

namespace {

// "alien" becomes '*alien*'. The quotes and asterisks are added here, around the escaped text.
std::string ContainsPattern(const std::string &word) { return "'*" + LikePatternText(word) + "*'"; }

// One word found in any of the four places. The lists are searched once
// each (the sub-selects do not depend on the row), then matched by id.
std::string WordCondition(const std::string &word)
{
    const std::string p = ContainsPattern(word);
    return "(movie.title LIKE " + p +
           " OR movie.movieid IN (SELECT moviealias.movieid FROM moviealias WHERE moviealias.moviealias LIKE " + p +
           ") OR movie.movieid IN (SELECT movieactor.movieid FROM actor, movieactor WHERE actor.actorname LIKE " + p +
           " AND movieactor.actorid = actor.actorid)" +
           " OR movie.movieid IN (SELECT moviedirector.movieid FROM director, moviedirector WHERE "
           "director.directorname LIKE " +
           p + " AND moviedirector.directorid = director.directorid))";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::vector<std::string> NarrowingWords(const std::string &typed)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : typed) {
        // A run of blanks only ends the current word, so "  a   b " gives {"a", "b"} with no empty
        // words.
        if (IsBlank(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it and is added here.
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::string NarrowingCondition(const std::string &typed)
{
    std::string condition;
    for (const std::string &word : NarrowingWords(typed))
        condition += (condition.empty() ? "" : " AND ") + WordCondition(word);
    return condition;
}

} // namespace quill
