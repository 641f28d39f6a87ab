/*
 * Builds the amount fields' currency menu from a fixed table of seven usual currencies, with the
 * locale's currency put first. It also maps a stored code back to an offered currency and formats
 * amounts with a symbol. Every function works on values only.
 */
#include "shell/Currencies.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quill {

namespace {

const Currency kUsual[] = {
    {"EUR", "\u20ac", "Euro"},         {"GBP", "\u00a3", "British Pound"}, {"USD", "$", "US Dollar"},
    {"CAD", "CA$", "Canadian Dollar"}, {"AUD", "A$", "Australian Dollar"}, {"CHF", "CHF", "Swiss Franc"},
    {"JPY", "\u00a5", "Japanese Yen"},
};

bool IsCurrencyCode(const std::string &code)
{
    // The code must be exactly three ASCII capitals, so "eur" or "EU" fails.
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

std::vector<Currency> OfferedCurrencies(const Currency &locale)
{
    std::vector<Currency> offered;
    if (IsCurrencyCode(locale.code)) {
        Currency first = locale;
        // A locale that names no symbol or name borrows the usual one.
        const auto usual = std::find_if(std::begin(kUsual), std::end(kUsual),
                                        [&](const Currency &c) { return c.code == locale.code; });
        // A locale of {"SEK", "", ""}, which is not in the table, gets "SEK" as both symbol and
        // name. A locale of {"EUR", "", ""} borrows "€" and "Euro".
        if (first.symbol.empty())
            first.symbol = usual != std::end(kUsual) ? usual->symbol : locale.code;
        if (first.name.empty())
            first.name = usual != std::end(kUsual) ? usual->name : locale.code;
        offered.push_back(first);
    }
    // The table entry with the locale's code is skipped, so that code appears once, in first
    // place.
    for (const Currency &currency : kUsual)
        if (offered.empty() || offered.front().code != currency.code)
            offered.push_back(currency);
    return offered;
}

Currency ChosenCurrency(const std::string &storedCode, const Currency &locale)
{
    const std::vector<Currency> offered = OfferedCurrencies(locale);
    for (const Currency &currency : offered)
        if (currency.code == storedCode)
            return currency;
    if (IsCurrencyCode(locale.code))
        return offered.front();
    // This is the US dollar entry of the table.
    return kUsual[2];
}

std::string AmountText(double amount, const std::string &symbol)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", amount);
    // A symbol ending in a letter is set apart, as in "CHF 12.50"; "CA$" ends in "$" and gives
    // "CA$12.50".
    const bool letters = !symbol.empty() && std::isalpha(static_cast<unsigned char>(symbol.back()));
    // The minus goes before the symbol: "-$3.00".
    const bool negative = number[0] == '-';
    // For -3, printf gives "-3.00"; number + 1 skips its minus, and the result is "-$3.00".
    return (negative ? "-" : "") + symbol + (letters ? " " : "") + (negative ? number + 1 : number);
}

std::string CurrencyMenuText(const Currency &currency) { return currency.symbol + " - " + currency.name; }

} // namespace quill
