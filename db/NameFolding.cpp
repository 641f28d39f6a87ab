#include "db/NameFolding.h"

#include <map>

#include "db/SqlDialect.h"
#include "db/UnicodeText.h"

namespace quill {

namespace {

// Every letter-case form of a letter, keyed by its folded form: the
// letters folding changes, with the folded form itself.
const std::map<std::string, std::vector<std::string>> &LetterForms()
{
    static const std::map<std::string, std::vector<std::string>> forms = [] {
        std::map<std::string, std::vector<std::string>> table;
        ForEachCaseFold([&](char32_t from, char32_t to) {
            std::string folded, form;
            AppendUtf8(folded, to);
            AppendUtf8(form, from);
            std::vector<std::string> &list = table[folded];
            if (list.empty())
                list.push_back(folded);
            list.push_back(form);
        });
        return table;
    }();
    return forms;
}

} // namespace

bool HasNonAscii(const std::string &text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return true;
    return false;
}

bool SameName(const std::string &a, const std::string &b) { return FoldCase(a) == FoldCase(b); }

std::vector<std::pair<std::string, std::string>> FoldedNameRanges(const std::string &name)
{
    size_t start = 0;
    while (start < name.size() && static_cast<unsigned char>(name[start]) < 0x80)
        ++start;
    if (start == name.size())
        return {{name, name + '\xFF'}};
    const std::string prefix = name.substr(0, start);
    size_t next = start;
    NextCodePoint(name, next);
    const std::string first = name.substr(start, next - start);
    std::vector<std::string> forms{first};
    const auto &table = LetterForms();
    if (const auto it = table.find(FoldCase(first)); it != table.end())
        forms = it->second;
    // No valid UTF-8 byte is 0xFF, so prefix + form + 0xFF bounds every name
    // that goes on after prefix + form; NOCASE compares bytes beyond ASCII
    // as they are.
    std::vector<std::pair<std::string, std::string>> ranges;
    for (const std::string &form : forms)
        ranges.push_back({prefix + form, prefix + form + '\xFF'});
    return ranges;
}

} // namespace quill
