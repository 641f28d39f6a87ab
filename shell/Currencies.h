// The currencies amounts are shown in: what the amount fields' currency
// menu offers, which one a stored choice means, and an amount as text with
// its symbol. Amounts are stored as plain numbers; the currency is a
// setting of the program, not of a disc.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

namespace quill {

struct Currency {
    std::string code;   // ISO 4217, "EUR"
    std::string symbol; // "€"
    std::string name;   // "Euro"
    bool operator==(const Currency &) const = default;
};

// The menu: the user's locale currency first (as the locale names it; a
// code that is not three letters adds nothing), then EUR, GBP, USD and the
// other usual ones, each code once.
std::vector<Currency> OfferedCurrencies(const Currency &locale);
// The currency a stored code means: an offered one, else the locale's,
// else US dollars.
Currency ChosenCurrency(const std::string &storedCode, const Currency &locale);
// "€12.50", "$1234.00"; a symbol of letters stands apart: "CHF 12.50".
std::string AmountText(double amount, const std::string &symbol);
// A menu entry: "€ - Euro".
std::string CurrencyMenuText(const Currency &currency);

} // namespace quill
