// Which characters a number field accepts as the user types them. An amount
// takes digits and both separators; quill::ReadAmount reads the whole text.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>

enum NumberInputMode { numberNone, numberDigits, numberDecimal };

// Whether the typed character `ch` goes into the field holding `text`, with
// the selection [selStart, selEnd) (character positions) that it replaces.
// Backspace is always accepted; so is everything in numberNone.
bool AcceptTypedCharacter(NumberInputMode mode, const std::u32string &text, size_t selStart, size_t selEnd,
                          char32_t ch);
