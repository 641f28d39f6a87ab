#include "db/NameFolding.h"

#include <map>

#include "db/SqlDialect.h"

namespace quill {

namespace {

std::string Utf8(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The letters FoldCase changes all lie below U+0180 (two bytes in UTF-8):
// every form of a letter, keyed by its folded form.
const std::map<std::string, std::vector<std::string>> &LetterForms()
{
    static const std::map<std::string, std::vector<std::string>> forms = [] {
        std::map<std::string, std::vector<std::string>> table;
        for (char32_t cp = 0x80; cp < 0x180; ++cp) {
            const std::string form = Utf8(cp);
            table[FoldCase(form)].push_back(form);
        }
        return table;
    }();
    return forms;
}

// The length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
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
    const std::string first = name.substr(start, SequenceLength(static_cast<unsigned char>(name[start])));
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
