#include "shell/NumberInput.h"

#include <algorithm>

bool AcceptTypedCharacter(NumberInputMode mode, const std::u32string &text, size_t selStart, size_t selEnd,
                          char32_t ch)
{
    if (mode == numberNone || ch == U'\b')
        return true;
    const bool digit = ch >= U'0' && ch <= U'9';
    if (mode == numberDigits)
        return digit;
    selEnd = std::min(selEnd, text.size());
    selStart = std::min(selStart, selEnd);
    const size_t point = text.find(U'.');
    if (digit) {
        if (point == std::u32string::npos || selStart <= point)
            return true;
        // The digits after the point that the typed one would not replace.
        const size_t kept = text.size() - point - 1 - (selEnd - selStart);
        return kept < 2;
    }
    if (ch == U'.')
        return point == std::u32string::npos || (selStart <= point && point < selEnd);
    return false;
}
