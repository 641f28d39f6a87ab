#include "shell/NumberInput.h"

#include <algorithm>

bool AcceptTypedCharacter(NumberInputMode mode, const std::u32string &text, size_t selStart, size_t selEnd, char32_t ch)
{
    if (mode == numberNone || ch == U'\b')
        return true;
    const bool digit = ch >= U'0' && ch <= U'9';
    if (mode == numberDigits)
        return digit;
    // Amounts are typed in the user's form ("1,099.00", "1.099,00"), so
    // both separators pass; what the text as a whole means is read when the
    // field is left, and an unreadable one is refused there.
    (void)text;
    (void)selStart;
    (void)selEnd;
    return digit || ch == U'.' || ch == U',';
}
