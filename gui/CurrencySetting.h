// The currency amounts are shown in: a setting of the program ("currency"
// in group "1.0", an ISO code), absent until the user chooses one, when the
// locale's currency is used. Written at once, so every window that shows
// an amount after the choice shows it in the new currency.
#pragma once

#include <string>

#include "shell/Currencies.h"

inline constexpr const char *kKeyCurrency = "currency";

// The locale's own currency, as the currency menu offers it first.
quill::Currency LocaleCurrency();
// The chosen currency (quill::ChosenCurrency of the setting).
quill::Currency ProgramCurrency();
void SetProgramCurrency(const std::string &code);
