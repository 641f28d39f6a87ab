// What the entry fields make of the text a person typed: amounts, dates,
// barcodes and texts of a fixed length. Each reading gives the value, or
// refuses the text with a message that says why; nothing is guessed, cut or
// replaced by another value.
//
// Errors: a refused text comes back with its message; nothing here throws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filter/OleDateTime.h"

namespace quill {

// The separators of the user's locale; the plain forms ("1,099.00",
// "1.099,00", "1099") are read in every locale.
struct NumberStyle {
    std::string decimal = ".";
    std::string group = ",";
};

struct AmountReading {
    bool ok = false;
    bool empty = false;     // nothing typed: no amount
    int64_t hundredths = 0; // the amount when ok
    std::string message;    // why the text was refused
};
// An amount of money: digits with at most two decimals, a decimal point or
// comma, groups of three digits with the other one (or a space), and a
// currency sign before or after. A single separator followed by three
// digits groups them unless the locale makes it its decimal separator (so
// "1.099" is refused in a locale that writes 1.099 for one and a bit, since
// amounts have two decimals).
AmountReading ReadAmount(const std::string &text, const NumberStyle &style);
// Hundredths as the plain form the fields show ("1099.00").
std::string AmountText(int64_t hundredths);

// Readers of the locale's own date forms (long, short); each answers a
// valid date or anything else when it cannot read the text.
struct DateForms {
    std::vector<std::function<COleDateTime(const std::string &)>> readers;
    std::string example; // a date in the locale's long form, for the message
};
struct DateReading {
    bool ok = false;
    COleDateTime date = COleDateTime::Null(); // null for an empty text
    std::string message;
};
// ISO ("2007-12-18") first, then the locale's forms; an empty text is no
// date.
DateReading ReadTypedDate(const std::string &text, const DateForms &forms);

struct TextReading {
    bool ok = false;
    std::string value; // the text to store
    std::string message;
};
// A UPC-A (12 digits) or EAN-13 (13 digits) barcode whose last digit checks
// the others; spaces and hyphens between digits are dropped. Empty is no
// barcode.
TextReading ReadBarcode(const std::string &text);
// The check digit the first 11 (UPC-A) or 12 (EAN-13) digits call for.
int BarcodeCheckDigit(const std::string &digits);
// A text that holds at most `limit` characters: a longer one is refused,
// never cut. `field` names it in the message ("ISBN").
TextReading ReadLimitedText(const std::string &text, size_t limit, const char *field);

// The cover picker's file types: every format a cover can be read in (PNG,
// JPEG, GIF, BMP, WebP) together first, then each alone, then all files.
std::string CoverPickerFilter();
// The file name patterns of those formats ("*.png" ...).
const std::vector<std::string> &CoverFilePatterns();

// The personal rating's scale: 0 to 100, or none.
constexpr int kPersonalRatingMax = 100;
// The stored form of a rating: 255 for none (below 0), at most the top of
// the scale.
unsigned char StoredPersonalRating(int rating);

} // namespace quill
