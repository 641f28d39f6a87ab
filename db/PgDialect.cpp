#include "db/PgDialect.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "db/SqlDialect.h"

namespace quill {

namespace {

enum class Kind { space, comment, text, name, word, number, param, punct };

struct Token {
    Kind kind;
    std::string text; // a name without its quotes, in lower case; a word in lower case
    std::string raw;  // as written
};

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || (c & 0x80); }

std::vector<Token> Tokenize(const std::string &s)
{
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        size_t j = i + 1;
        Kind kind = Kind::punct;
        std::string text;
        if (std::isspace(static_cast<unsigned char>(c))) {
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            kind = Kind::space;
        } else if (c == '-' && j < s.size() && s[j] == '-') {
            j = s.find('\n', j);
            j = j == std::string::npos ? s.size() : j + 1;
            kind = Kind::comment;
        } else if (c == '/' && j < s.size() && s[j] == '*') {
            j = s.find("*/", j + 1);
            j = j == std::string::npos ? s.size() : j + 2;
            kind = Kind::comment;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char end = c == '[' ? ']' : c;
            while (j < s.size()) {
                if (s[j] == end) {
                    if (end != ']' && j + 1 < s.size() && s[j + 1] == end) {
                        text += end;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += s[j++];
            }
            kind = c == '\'' ? Kind::text : Kind::name;
            if (kind == Kind::name)
                text = Lower(text);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))) {
            while (j < s.size() && (IsWordChar(s[j]) || s[j] == '.' ||
                                    ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
                ++j;
            kind = Kind::number;
        } else if (IsWordChar(c)) {
            while (j < s.size() && IsWordChar(s[j]))
                ++j;
            kind = Kind::word;
            text = Lower(s.substr(i, j - i));
        } else if (c == '?') {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            kind = Kind::param;
        }
        Token t{kind, std::move(text), s.substr(i, j - i)};
        if (kind == Kind::punct || kind == Kind::number || kind == Kind::comment || kind == Kind::space)
            t.text = t.raw;
        out.push_back(std::move(t));
        i = j;
    }
    return out;
}

bool Significant(const Token &t) { return t.kind != Kind::space && t.kind != Kind::comment; }

// Index of the next significant token after i, or the size.
size_t NextSig(const std::vector<Token> &t, size_t i)
{
    for (++i; i < t.size(); ++i)
        if (Significant(t[i]))
            return i;
    return t.size();
}

bool IsWord(const std::vector<Token> &t, size_t i, const char *word)
{
    return i < t.size() && t[i].kind == Kind::word && t[i].text == word;
}

bool IsPunct(const std::vector<Token> &t, size_t i, char c)
{
    return i < t.size() && t[i].kind == Kind::punct && t[i].raw.size() == 1 && t[i].raw[0] == c;
}

bool IsNameish(const Token &t) { return t.kind == Kind::name || t.kind == Kind::word; }

// Words after which a subquery in FROM has no alias of its own.
bool EndsFromItem(const Token &t)
{
    static const char *const words[] = {"where",  "group",     "order",  "limit",   "join",   "inner",    "left",
                                        "right",  "cross",     "full",   "natural", "on",     "using",    "union",
                                        "except", "intersect", "having", "window",  "offset", "returning"};
    if (t.kind != Kind::word)
        return t.kind == Kind::punct;
    for (const char *w : words)
        if (t.text == w)
            return true;
    return false;
}

std::string QuoteLower(const std::string &lowerName) { return SqlQuoteName(lowerName); }

struct Ordering {
    size_t depth = 0; // of the parentheses the ORDER BY is in
    bool any = false, desc = false, nulls = false;
    size_t start = 0;               // of the term's text in the statement
    size_t end = std::string::npos; // of its expression, before ASC/DESC/NULLS
    bool position = false;          // the term is a column's position ("ORDER BY 2")
};

// Ends one sort term: texts sort as on a file (letter case aside, by their
// bytes; quill_key), and the server sorts empty values last unless told.
void EndSortTerm(std::string &sql, Ordering &o, bool keyed)
{
    if (o.any && keyed && !o.position) {
        size_t end = o.end == std::string::npos ? sql.size() : o.end;
        while (end > o.start && std::isspace(static_cast<unsigned char>(sql[end - 1])))
            --end;
        sql.insert(end, ")");
        sql.insert(o.start, "quill_key(");
    }
    if (o.any && !o.nulls) {
        const size_t end = sql.find_last_not_of(" \t\r\n");
        const std::string tail = sql.substr(end == std::string::npos ? 0 : end + 1);
        sql.erase(end == std::string::npos ? 0 : end + 1);
        sql += (o.desc ? " NULLS LAST" : " NULLS FIRST") + tail;
    }
    o.any = o.desc = o.nulls = o.position = false;
    o.end = std::string::npos;
}

struct Frame {
    enum Type { plain, groupConcat, fromSubquery } type = plain;
    bool sawSeparator = false;
};

// "a.b COLLATE NOCASE < 'text'" (and <=, >, >=): the bound compares as a
// file's NOCASE does, letter case aside by bytes, as quill_key sorts; the
// server's own order of texts puts accented letters elsewhere.
std::vector<Token> KeyedComparisons(const std::vector<Token> &t)
{
    std::vector<Token> out;
    out.reserve(t.size());
    const Token open{Kind::punct, "(", "("}, close{Kind::punct, ")", ")"}, key{Kind::word, "quill_key", "quill_key"},
        space{Kind::space, " ", " "};
    for (size_t i = 0; i < t.size(); ++i) {
        const size_t nocase = NextSig(t, i), op = NextSig(t, nocase);
        size_t last = op;
        if (IsPunct(t, op, '<') || IsPunct(t, op, '>'))
            last = IsPunct(t, op + 1, '=') ? op + 1 : op;
        const size_t literal = NextSig(t, last);
        if (!IsWord(t, i, "collate") || !IsWord(t, nocase, "nocase") || literal >= t.size() ||
            (!IsPunct(t, op, '<') && !IsPunct(t, op, '>')) || t[literal].kind != Kind::text) {
            out.push_back(t[i]);
            continue;
        }
        // The operand: a column, qualified or not, just before.
        size_t start = out.size();
        while (start > 0 && !Significant(out[start - 1]))
            --start;
        const size_t end = start;
        // name, or name.name...: a name, then as long as a "." comes before it, another
        while (start > 0 && IsNameish(out[start - 1])) {
            --start;
            if (start < 2 || out[start - 1].kind != Kind::punct || out[start - 1].raw != ".")
                break;
            --start;
        }
        if (start == end || !IsNameish(out[start])) {
            out.push_back(t[i]);
            continue;
        }
        std::vector<Token> operand(out.begin() + static_cast<long>(start), out.begin() + static_cast<long>(end));
        out.resize(start);
        out.push_back(key);
        out.push_back(open);
        out.insert(out.end(), operand.begin(), operand.end());
        out.push_back(close);
        out.push_back(space);
        out.insert(out.end(), t.begin() + static_cast<long>(op), t.begin() + static_cast<long>(last) + 1);
        out.push_back(space);
        out.push_back(key);
        out.push_back(open);
        out.push_back(t[literal]);
        out.push_back(close);
        i = literal;
    }
    return out;
}

// "SELECT DISTINCT a, b FROM ... ORDER BY <expression of a, b>": the server
// sorts distinct rows only by what they show; grouping by the same columns
// gives the same rows and lets the order be any expression of them.
std::vector<Token> DistinctAsGroups(const std::vector<Token> &t)
{
    size_t select = t.size(), distinct = t.size(), from = t.size(), order = t.size();
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Significant(t[i]))
            continue;
        if (IsPunct(t, i, '('))
            ++depth;
        else if (IsPunct(t, i, ')'))
            --depth;
        else if (select == t.size()) {
            if (!IsWord(t, i, "select"))
                return t;
            select = i;
        } else if (distinct == t.size()) {
            if (!IsWord(t, i, "distinct"))
                return t;
            distinct = i;
        } else if (depth == 0 && IsWord(t, i, "group"))
            return t;
        else if (depth == 0 && from == t.size() && IsWord(t, i, "from"))
            from = i;
        else if (depth == 0 && from != t.size() && IsWord(t, i, "order") && IsWord(t, NextSig(t, i), "by"))
            order = i;
        if (select != t.size() && distinct == t.size() && i != select)
            return t;
        if (from == t.size() && distinct != t.size() && i != distinct &&
            (IsPunct(t, i, '(') || IsPunct(t, i, '*') || IsWord(t, i, "as")))
            return t; // only plain columns group as they show
    }
    if (order == t.size() || from == t.size())
        return t;
    std::vector<Token> out(t.begin(), t.begin() + static_cast<long>(distinct));
    out.insert(out.end(), t.begin() + static_cast<long>(NextSig(t, distinct)), t.begin() + static_cast<long>(order));
    const Token space{Kind::space, " ", " "};
    out.push_back({Kind::word, "group", "GROUP"});
    out.push_back(space);
    out.push_back({Kind::word, "by", "BY"});
    size_t first = NextSig(t, distinct), last = from;
    while (last > first && !Significant(t[last - 1]))
        --last;
    out.push_back(space);
    out.insert(out.end(), t.begin() + static_cast<long>(first), t.begin() + static_cast<long>(last));
    out.push_back(space);
    out.insert(out.end(), t.begin() + static_cast<long>(order), t.end());
    return out;
}

// "SELECT a AS x ... ORDER BY x IS NULL, x": the server takes a name the
// select list gives only as a whole sort term; the rows sorted outside as
// a subquery see the names as columns.
std::vector<Token> SortedByNames(const std::vector<Token> &t)
{
    std::set<std::string> names;
    size_t order = t.size();
    int depth = 0;
    bool first = true, from = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!Significant(t[i]))
            continue;
        if (first && !IsWord(t, i, "select"))
            return t;
        first = false;
        if (IsPunct(t, i, '('))
            ++depth;
        else if (IsPunct(t, i, ')'))
            --depth;
        else if (depth == 0 && IsWord(t, i, "from"))
            from = true;
        else if (depth == 0 && !from && IsWord(t, i, "as") && NextSig(t, i) < t.size())
            names.insert(t[NextSig(t, i)].text);
        else if (depth == 0 && from && IsWord(t, i, "order") && IsWord(t, NextSig(t, i), "by"))
            order = i;
        else if (depth == 0 && IsWord(t, i, "union"))
            return t;
    }
    if (order == t.size() || names.empty())
        return t;
    // A name in a sort term that is more than the name, and nothing
    // qualified (which the outside could not see).
    bool needed = false;
    size_t termStart = NextSig(t, NextSig(t, order));
    bool termHasName = false;
    size_t end = t.size();
    for (size_t i = termStart; i < t.size(); i = NextSig(t, i)) {
        if (IsWord(t, i, "limit") || IsWord(t, i, "offset")) {
            end = i;
            break;
        }
        if (IsPunct(t, i, '.'))
            return t;
        if (IsPunct(t, i, ',')) {
            needed = needed || termHasName; // every sort term becomes an expression (quill_key)
            termHasName = false;
            continue;
        }
        if (IsNameish(t[i]) && names.count(t[i].text))
            termHasName = true;
    }
    needed = needed || termHasName;
    if (!needed)
        return t;
    std::vector<Token> out;
    const Token space{Kind::space, " ", " "};
    out.push_back({Kind::word, "select", "SELECT"});
    out.push_back(space);
    out.push_back({Kind::punct, "*", "*"});
    out.push_back(space);
    out.push_back({Kind::word, "from", "FROM"});
    out.push_back(space);
    out.push_back({Kind::punct, "(", "("});
    out.insert(out.end(), t.begin(), t.begin() + static_cast<long>(order));
    out.push_back({Kind::punct, ")", ")"});
    out.push_back(space);
    out.push_back({Kind::word, "as", "AS"});
    out.push_back(space);
    out.push_back({Kind::word, "quill_sorted", "quill_sorted"});
    out.push_back(space);
    out.insert(out.end(), t.begin() + static_cast<long>(order), t.begin() + static_cast<long>(end));
    out.insert(out.end(), t.begin() + static_cast<long>(end), t.end());
    return out;
}

// One statement (no top-level ';' inside).
void TranslateOne(const std::vector<Token> &statement, int &params, PgStatementText &out, bool single)
{
    const std::vector<Token> t = SortedByNames(DistinctAsGroups(KeyedComparisons(statement)));
    // A compound statement sorts by its columns' names alone, and a DISTINCT
    // one by what it shows: their sort terms stay as they are.
    // A name the select list gives stands alone as a sort term: it stays
    // as it is too.
    bool keyed = true;
    std::set<std::string> selectNames;
    for (size_t i = 0, n = 0, depth = 0; i < t.size(); i = NextSig(t, i)) {
        if (!Significant(t[i]))
            continue;
        if (IsWord(t, i, "union") || IsWord(t, i, "intersect") || IsWord(t, i, "except") ||
            (n == 1 && IsWord(t, i, "distinct")))
            keyed = false;
        if (IsPunct(t, i, '('))
            ++depth;
        else if (IsPunct(t, i, ')') && depth > 0)
            --depth;
        else if (depth == 0 && IsWord(t, i, "as") && NextSig(t, i) < t.size())
            selectNames.insert(t[NextSig(t, i)].text);
        ++n;
    }
    // First pass: the statement's main table and the aliases of tables.
    std::string mainTable;
    std::map<std::string, std::string> aliases;
    bool isInsert = false, hasReturning = false;
    std::string firstWord;
    for (size_t i = 0; i < t.size(); i = NextSig(t, i)) {
        if (!Significant(t[i]))
            continue;
        if (firstWord.empty())
            firstWord = t[i].kind == Kind::word ? t[i].text : "-";
        if (IsWord(t, i, "returning"))
            hasReturning = true;
        if (IsWord(t, i, "from") || IsWord(t, i, "into") || IsWord(t, i, "update") || IsWord(t, i, "join")) {
            const size_t n = NextSig(t, i);
            if (n < t.size() && IsNameish(t[n]) && FindTableDesc(t[n].text)) {
                if (mainTable.empty())
                    mainTable = t[n].text;
                size_t a = NextSig(t, n);
                if (IsWord(t, a, "as"))
                    a = NextSig(t, a);
                if (a < t.size() && IsNameish(t[a]) && !EndsFromItem(t[a]) && !IsWord(t, a, "set") &&
                    !IsWord(t, a, "values") && !IsWord(t, a, "select") && !IsWord(t, a, "default"))
                    aliases[t[a].text] = t[n].text;
            }
        }
    }
    const TableDesc *main = mainTable.empty() ? nullptr : FindTableDesc(mainTable);
    isInsert = firstWord == "insert";
    if (single && (firstWord == "insert" || firstWord == "update" || firstWord == "delete")) {
        out.writes = mainTable;
        out.changesRows = true;
    }

    std::string sql;
    std::vector<Frame> frames;
    std::vector<Ordering> orderings;
    bool ignoreConflicts = false;
    int subqueries = 0;
    std::string lastWord; // the last significant word, for FROM/JOIN
    size_t prevSig = t.size();
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        if (!Significant(k)) {
            sql += k.raw;
            continue;
        }
        const size_t next = NextSig(t, i);
        // Sort terms: empty values sort first, as on a file.
        if (!orderings.empty() && orderings.back().depth == frames.size()) {
            Ordering &o = orderings.back();
            const bool ends = IsPunct(t, i, ')') || IsWord(t, i, "limit") || IsWord(t, i, "offset") ||
                              IsWord(t, i, "fetch") || IsWord(t, i, "for") || IsWord(t, i, "window") ||
                              IsWord(t, i, "rows") || IsWord(t, i, "range");
            if (ends || IsPunct(t, i, ',')) {
                EndSortTerm(sql, o, keyed);
                if (ends)
                    orderings.pop_back();
            } else {
                const bool direction = IsWord(t, i, "desc") || IsWord(t, i, "asc") || IsWord(t, i, "nulls");
                if (!o.any) {
                    o.start = sql.size();
                    o.position = k.kind == Kind::number || (IsNameish(k) && selectNames.count(k.text));
                } else if (direction && o.end == std::string::npos) {
                    o.end = sql.size();
                } else if (o.end == std::string::npos) {
                    o.position = false;
                }
                o.any = true;
                o.desc = IsWord(t, i, "desc");
                o.nulls = o.nulls || IsWord(t, i, "nulls");
            }
        }
        if (IsWord(t, i, "by") && IsWord(t, prevSig, "order"))
            orderings.push_back({frames.size()});
        bool handled = true;
        switch (k.kind) {
        case Kind::param:
            if (k.raw.size() > 1) {
                // "?N" names the N-th value, however often it appears.
                const int n = std::atoi(k.raw.c_str() + 1);
                params = std::max(params, n);
                sql += "$" + std::to_string(n);
            } else {
                sql += "$" + std::to_string(++params);
            }
            break;
        case Kind::name: sql += QuoteLower(k.text); break;
        case Kind::word:
            if (k.text == "insert" && IsWord(t, next, "or")) {
                const size_t what = NextSig(t, next);
                if (IsWord(t, what, "ignore")) {
                    sql += "INSERT";
                    ignoreConflicts = true;
                    i = what;
                    break;
                }
                sql += k.raw;
            } else if (k.text == "rowid" && !IsPunct(t, next, '(')) {
                const TableDesc *table = main;
                if (IsPunct(t, prevSig, '.') && prevSig > 0) {
                    size_t q = prevSig;
                    while (q > 0 && !Significant(t[q - 1]))
                        --q;
                    if (q > 0 && IsNameish(t[q - 1])) {
                        const std::string &qual = t[q - 1].text;
                        const auto alias = aliases.find(qual);
                        table = FindTableDesc(alias != aliases.end() ? alias->second : qual);
                    }
                }
                sql += table ? QuoteLower(PgRowidColumn(*table)) : k.raw;
            } else if ((k.text == "true" || k.text == "false") && !IsPunct(t, next, '(')) {
                sql += k.text == "true" ? "1" : "0";
            } else if (k.text == "ifnull" && IsPunct(t, next, '(')) {
                sql += "coalesce";
            } else if (k.text == "group_concat" && IsPunct(t, next, '(')) {
                const size_t first = NextSig(t, next);
                if (IsWord(t, first, "distinct")) {
                    sql += "string_agg(DISTINCT (";
                    i = NextSig(t, first) - 1;
                } else {
                    sql += "string_agg((";
                    i = next;
                }
                frames.push_back({Frame::groupConcat});
            } else {
                sql += k.raw;
            }
            lastWord = k.text;
            break;
        case Kind::punct:
            if (k.raw == "(") {
                Frame f;
                if ((lastWord == "from" || lastWord == "join") && prevSig < t.size() && t[prevSig].kind == Kind::word &&
                    (IsWord(t, next, "select") || IsWord(t, next, "with")))
                    f.type = Frame::fromSubquery;
                frames.push_back(f);
                sql += "(";
            } else if (k.raw == ")") {
                Frame f;
                if (!frames.empty()) {
                    f = frames.back();
                    frames.pop_back();
                }
                if (f.type == Frame::groupConcat && !f.sawSeparator)
                    sql += ")::text, ','";
                sql += ")";
                if (f.type == Frame::fromSubquery && (next >= t.size() || EndsFromItem(t[next])))
                    sql += " AS quill_from" + std::to_string(++subqueries);
            } else if (k.raw == "," && !frames.empty() && frames.back().type == Frame::groupConcat &&
                       !frames.back().sawSeparator) {
                frames.back().sawSeparator = true;
                sql += ")::text,";
            } else {
                sql += k.raw;
            }
            break;
        default: handled = false;
        }
        if (!handled)
            sql += k.raw;
        if (k.kind != Kind::word && !(k.kind == Kind::punct && k.raw == "("))
            lastWord.clear();
        prevSig = i;
    }
    // The clauses that go last.
    size_t end = sql.find_last_not_of(" \t\r\n");
    sql.erase(end == std::string::npos ? 0 : end + 1);
    if (!orderings.empty() && orderings.back().depth == 0)
        EndSortTerm(sql, orderings.back(), keyed);
    if (ignoreConflicts)
        sql += " ON CONFLICT DO NOTHING";
    if (single && isInsert && main && !hasReturning) {
        sql += " RETURNING " + QuoteLower(PgRowidColumn(*main));
        out.returnsRowid = true;
    }
    out.sql += sql;
}

} // namespace

PgStatementText TranslateForPostgres(const std::string &sql)
{
    const std::vector<Token> all = Tokenize(TranslateDialect(sql));
    // Split at the ';' between statements.
    std::vector<std::vector<Token>> statements(1);
    int depth = 0;
    for (const Token &t : all) {
        if (t.kind == Kind::punct && t.raw == "(")
            ++depth;
        else if (t.kind == Kind::punct && t.raw == ")")
            --depth;
        if (t.kind == Kind::punct && t.raw == ";" && depth <= 0) {
            statements.emplace_back();
            continue;
        }
        statements.back().push_back(t);
    }
    while (!statements.empty()) {
        bool empty = true;
        for (const Token &t : statements.back())
            empty = empty && !Significant(t);
        if (!empty)
            break;
        statements.pop_back();
    }
    PgStatementText out;
    for (size_t s = 0; s < statements.size(); ++s) {
        if (s > 0)
            out.sql += ";";
        TranslateOne(statements[s], out.parameters, out, statements.size() == 1);
    }
    return out;
}

namespace {

// Whether the name at `i`, followed by "(", is no call but names columns:
// the first WITH query's ("WITH [RECURSIVE] n(i) AS (...)") or a table
// alias's ("AS t(a, b)"). A later WITH query is named without its columns.
bool NamesColumns(const std::vector<Token> &t, size_t i)
{
    for (size_t j = i; j-- > 0;)
        if (Significant(t[j]))
            return IsWord(t, j, "as") || IsWord(t, j, "with") || IsWord(t, j, "recursive");
    return false;
}

} // namespace

std::string PgUserStatementProblem(const std::string &sql, bool (*allowed)(const char *name))
{
    // Words that are followed by "(" in the language itself.
    static const char *const forms[] = {
        "all",    "and",    "any",    "array", "as",   "between",   "case", "cast", "else",
        "except", "exists", "filter", "from",  "in",   "intersect", "is",   "join", "like",
        "not",    "on",     "or",     "over",  "row",  "select",    "some", "then", "union",
        "using",  "values", "when",   "where", "with", "within",    "by",
    };
    const std::vector<Token> t = Tokenize(TranslateDialect(sql));
    for (size_t i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        // Semicolons may end the statement; anything after them is another.
        if (k.kind == Kind::punct && k.raw == ";" && NextSig(t, i) < t.size() && !IsPunct(t, NextSig(t, i), ';'))
            return "only one statement can be run";
        if (k.kind != Kind::word && k.kind != Kind::name)
            continue;
        if (k.text.starts_with("pg_") || k.text == "information_schema")
            return "no such table or function: " + k.text;
        if (IsPunct(t, NextSig(t, i), '(') && !NamesColumns(t, i)) {
            bool form = false;
            for (const char *f : forms)
                form = form || (k.kind == Kind::word && k.text == f);
            if (!form && !allowed(k.text.c_str()))
                return "no such function: " + k.text;
        }
    }
    return {};
}

std::string PgRowidColumn(const TableDesc &table)
{
    for (const FieldDesc &f : table.fields)
        if (f.present && (f.attributes & dbAutoIncrField))
            return Lower(f.name);
    return "rowid";
}

std::string PgColumnDefinition(const FieldDesc &field)
{
    // Names are kept in lower case, as statements name them after translation.
    std::string def = SqlQuoteName(Lower(field.name));
    switch (field.type) {
    // Yes/No holds 1 and 0 as in a file, so that statements compare it
    // with numbers alike on both engines.
    case dbBoolean: def += " smallint NOT NULL DEFAULT 0"; break;
    // A file holds any whole number in its small number columns (prices in
    // hundredths among them); so does the server.
    case dbByte:
    case dbInteger: def += " integer"; break;
    case dbLong: def += (field.attributes & dbAutoIncrField) ? " integer NOT NULL PRIMARY KEY" : " integer"; break;
    case dbDate: def += " timestamp(0)"; break;
    // Text is not cut at the field size: a file keeps longer text too, and
    // a write that works on a file must work on a server.
    case dbText:
    case dbMemo: def += " text COLLATE nocase"; break;
    default: def += " bytea"; break;
    }
    return def;
}

const char *PgSessionSettingsSql()
{
    return "SET search_path = public, pg_catalog; SET standard_conforming_strings = on; "
           "SET client_encoding = 'UTF8'";
}

namespace {

// An index in the order statements sort: empty values first.
std::string PgIndexSql(const TableDesc &table, const IndexDesc &index)
{
    std::string sql = "CREATE UNIQUE INDEX " + SqlQuoteName(Lower(PhysicalIndexName(table.name, index.name))) + " ON " +
                      SqlQuoteName(table.name) + " (";
    bool first = true;
    for (const IndexFieldDesc &f : index.fields) {
        if (!ExistsAt(f, kSchemaVersion, true))
            continue;
        sql += (first ? "" : ", ") + SqlQuoteName(Lower(f.name)) + (f.descending ? " DESC NULLS LAST" : " NULLS FIRST");
        first = false;
    }
    return sql + ")";
}

} // namespace

std::vector<std::string> PgSchemaSql()
{
    std::vector<std::string> sql = {
        // Names compare without letter case, in every script; equal names
        // collide in the unique indexes as they do in a file.
        "CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)",
        // The case folding of names: lower case, with the letters whose
        // lower case is not their folded form (final sigma, long s) folded.
        "CREATE FUNCTION quill_fold(value text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS "
        "$f$ SELECT translate(lower(value COLLATE \"und-x-icu\"), '\u03C2\u017F', '\u03C3s') $f$",
        // like(pattern, text): "*" any run, "?" one character, "#" one
        // digit, "[x]" the character x; letters match without case.
        R"(CREATE FUNCTION quill_like_regex(pattern text, esc text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE
  r text := '^';
  i int := 1;
  n int := length(pattern);
  c text;
BEGIN
  WHILE i <= n LOOP
    c := substr(pattern, i, 1);
    IF esc <> '' AND c = esc AND i < n THEN
      i := i + 1;
      c := substr(pattern, i, 1);
    ELSIF c = '*' THEN
      r := r || '.*';
      c := NULL;
    ELSIF c = '?' THEN
      r := r || '.';
      c := NULL;
    ELSIF c = '#' THEN
      r := r || '[0-9]';
      c := NULL;
    ELSIF c = '[' AND i + 2 <= n AND substr(pattern, i + 2, 1) = ']' THEN
      c := substr(pattern, i + 1, 1);
      i := i + 2;
    END IF;
    -- A character that stands for itself: letters and digits as they are,
    -- anything else quoted.
    IF c IS NOT NULL THEN
      IF c COLLATE "C" ~ '[[:alnum:]]' OR ascii(c) > 127 THEN
        r := r || quill_fold(c);
      ELSE
        r := r || '\' || c;
      END IF;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END $f$)",
        "CREATE FUNCTION like(pattern text, value text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT CASE WHEN quill_fold(value) COLLATE \"und-x-icu\" ~ quill_like_regex(pattern, '') THEN 1 "
        "WHEN value IS NOT NULL AND pattern IS NOT NULL THEN 0 END $f$",
        "CREATE FUNCTION like(pattern text, value text, esc text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT CASE WHEN quill_fold(value) COLLATE \"und-x-icu\" ~ quill_like_regex(pattern, coalesce(esc, '')) "
        "THEN 1 WHEN value IS NOT NULL AND pattern IS NOT NULL THEN 0 END $f$",
        // The LIKE operator means the same like() (found first on the
        // collection's search path).
        "CREATE FUNCTION quill_like_op(value text, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT quill_fold(value) COLLATE \"und-x-icu\" ~ quill_like_regex(pattern, '') $f$",
        "CREATE FUNCTION quill_not_like_op(value text, pattern text) RETURNS boolean LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT NOT (quill_fold(value) COLLATE \"und-x-icu\" ~ quill_like_regex(pattern, '')) $f$",
        "CREATE OPERATOR public.~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = quill_like_op)",
        "CREATE OPERATOR public.!~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = quill_not_like_op)",
        // Searches inside text compare bytes: the NOCASE collation cannot.
        "CREATE FUNCTION instr(value text, part text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT pg_catalog.strpos(value COLLATE \"C\", part COLLATE \"C\") $f$",
        "CREATE FUNCTION strpos(value text, part text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT pg_catalog.strpos(value COLLATE \"C\", part COLLATE \"C\") $f$",
        "CREATE FUNCTION replace(value text, part text, other text) RETURNS text LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT pg_catalog.replace(value COLLATE \"C\", part COLLATE \"C\", other) $f$",
        // The sort key of a value: a text's bytes with ASCII letters in
        // lower case, as a file's NOCASE sorts; anything else itself.
        "CREATE FUNCTION quill_key(value text) RETURNS bytea LANGUAGE sql IMMUTABLE STRICT AS "
        "$f$ SELECT convert_to(lower(value COLLATE \"C\"), 'UTF8') $f$",
        "CREATE FUNCTION quill_key(value anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT value $f$",
        "CREATE FUNCTION typeof(value anyelement) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE "
        "WHEN value IS NULL THEN 'null' "
        "WHEN pg_typeof(value) IN ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype) THEN 'integer' "
        "WHEN pg_typeof(value) IN ('real'::regtype, 'double precision'::regtype, 'numeric'::regtype) THEN 'real' "
        "WHEN pg_typeof(value) = 'bytea'::regtype THEN 'blob' ELSE 'text' END $f$",
        "CREATE FUNCTION typeof(value text) RETURNS text LANGUAGE sql IMMUTABLE AS "
        "$f$ SELECT CASE WHEN value IS NULL THEN 'null' ELSE 'text' END $f$",
        "CREATE FUNCTION iif(test boolean, a anycompatible, b anycompatible) RETURNS anycompatible "
        "LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN test THEN a ELSE b END $f$",
        "CREATE FUNCTION iif(test bigint, a anycompatible, b anycompatible) RETURNS anycompatible "
        "LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN test <> 0 THEN a ELSE b END $f$",
    };
    // The lock class of giving new keys (the table's number is the other half).
    const char *const kKeyLockClass = "1364543566";
    int tableNumber = 0;
    for (const TableDesc &table : kSchemaTables) {
        if (!table.present)
            continue;
        const std::string name = SqlQuoteName(table.name);
        const std::string key = PgRowidColumn(table);
        std::string create = "CREATE TABLE " + name + " (";
        bool first = true;
        for (const FieldDesc &f : table.fields) {
            if (!ExistsAt(f, kSchemaVersion, true))
                continue;
            create += (first ? "" : ", ") + PgColumnDefinition(f);
            first = false;
        }
        // A table without a key of its own gets one, the rowid a file has.
        if (key == "rowid")
            create += std::string(first ? "" : ", ") + "\"rowid\" bigint NOT NULL PRIMARY KEY";
        sql.push_back(create + ")");
        for (const IndexDesc &index : table.indexes)
            if (index.present)
                sql.push_back(PgIndexSql(table, index));
        // The key counts on like AUTOINCREMENT: a new row takes the next
        // number after both the largest key and the largest ever given (the
        // table's sequence), and the sequence learns a key only once its row
        // is in: an insert that fails takes no number. New keys of a table
        // are given in turn (a lock until the transaction ends).
        const std::string seq = SqlQuoteName(table.name + std::string("_quillkey"));
        const std::string last = "(SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM " + seq + ")";
        const std::string column = SqlQuoteName(key);
        const std::string fill = SqlQuoteName(table.name + std::string("_quillkey_fill"));
        const std::string note = SqlQuoteName(table.name + std::string("_quillkey_note"));
        sql.push_back("CREATE SEQUENCE " + seq + " AS bigint MINVALUE 1");
        sql.push_back("CREATE FUNCTION " + fill + "() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF NEW." + column +
                      " IS NULL THEN PERFORM pg_advisory_xact_lock(" + kKeyLockClass + ", " +
                      std::to_string(tableNumber) + "); NEW." + column + " := greatest((SELECT max(" + column +
                      ") FROM " + name + "), " + last + ", 0) + 1; END IF; RETURN NEW; END $f$");
        sql.push_back("CREATE FUNCTION " + note + "() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF NEW." + column +
                      " > " + last + " THEN PERFORM setval(" + SqlQuote(seq) + ", NEW." + column +
                      "); END IF; RETURN NULL; END $f$");
        sql.push_back("CREATE TRIGGER " + SqlQuoteName(table.name + std::string("_quillkey")) + " BEFORE INSERT ON " +
                      name + " FOR EACH ROW EXECUTE FUNCTION " + fill + "()");
        sql.push_back("CREATE TRIGGER " + SqlQuoteName(table.name + std::string("_quillkey_noted")) +
                      " AFTER INSERT ON " + name + " FOR EACH ROW EXECUTE FUNCTION " + note + "()");
        ++tableNumber;
    }
    return sql;
}

} // namespace quill
