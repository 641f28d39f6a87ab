// The currency menu's entries, the stored choice and amounts with their symbol.
#include <gtest/gtest.h>

#include "shell/Currencies.h"

using namespace quill;

namespace {

std::vector<std::string> Codes(const std::vector<Currency> &currencies)
{
    std::vector<std::string> codes;
    for (const Currency &c : currencies)
        codes.push_back(c.code);
    return codes;
}

} // namespace

TEST(Currencies, TheLocaleCurrencyComesFirstThenTheUsualOnesOnce)
{
    const std::vector<std::string> usual = {"EUR", "GBP", "USD", "CAD", "AUD", "CHF", "JPY"};
    EXPECT_EQ(Codes(OfferedCurrencies({"SEK", "kr", "Swedish Krona"})).front(), "SEK");
    EXPECT_EQ(Codes(OfferedCurrencies({"SEK", "kr", "Swedish Krona"})).size(), usual.size() + 1);
    // The locale's own currency among the usual ones is not repeated, and
    // keeps the locale's wording.
    const auto british = OfferedCurrencies({"GBP", "\u00a3", "Pound Sterling"});
    EXPECT_EQ(Codes(british), (std::vector<std::string>{"GBP", "EUR", "USD", "CAD", "AUD", "CHF", "JPY"}));
    EXPECT_EQ(CurrencyMenuText(british.front()), "\u00a3 - Pound Sterling");
    // The "C" locale names no currency.
    EXPECT_EQ(Codes(OfferedCurrencies({"", "", ""})), usual);
    EXPECT_EQ(Codes(OfferedCurrencies({"eu", "?", "?"})), usual);
    // A locale that names the code only borrows the usual symbol.
    EXPECT_EQ(OfferedCurrencies({"EUR", "", ""}).front(), (Currency{"EUR", "\u20ac", "Euro"}));
}

TEST(Currencies, AStoredChoiceOutsideTheMenuFallsBackToTheLocaleThenDollars)
{
    const Currency swedish{"SEK", "kr", "Swedish Krona"};
    EXPECT_EQ(ChosenCurrency("GBP", swedish).symbol, "\u00a3");
    EXPECT_EQ(ChosenCurrency("SEK", swedish).symbol, "kr");
    EXPECT_EQ(ChosenCurrency("", swedish).code, "SEK");
    EXPECT_EQ(ChosenCurrency("XYZ", swedish).code, "SEK");
    EXPECT_EQ(ChosenCurrency("", {}).code, "USD");
    EXPECT_EQ(ChosenCurrency("SEK", {}).code, "USD");
}

TEST(Currencies, AmountsCarryTheSymbol)
{
    const std::pair<std::pair<double, const char *>, const char *> cases[] = {
        {{12.5, "$"}, "$12.50"},      {{0, "\u20ac"}, "\u20ac0.00"}, {{-3, "\u00a3"}, "-\u00a33.00"},
        {{12.5, "CHF"}, "CHF 12.50"}, {{7, "kr"}, "kr 7.00"},        {{1234.567, "CA$"}, "CA$1234.57"},
    };
    for (const auto &[given, text] : cases)
        EXPECT_EQ(AmountText(given.first, given.second), text) << given.second;
}
