/*
 * Keeps the program's currency as an ISO code in the user's native settings store. An absent value
 * falls back to the locale's currency through quill::ChosenCurrency.
 */
#include "gui/CurrencySetting.h"

#include <QLocale>
#include <QSettings>

#include "gui/QtStrings.h"
#include "gui/QuillSettings.h"

namespace {

// The key joins the section and the name with a slash, such as "1.0/currency" for the section
// named in the header.
QString CurrencyKey() { return QLatin1String(kSettingsSection) + QLatin1Char('/') + QLatin1String(kKeyCurrency); }

QSettings Store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(CQuillSettings::kOrganisation),
                     QLatin1String(CQuillSettings::kApplication));
}

} // namespace

quill::Currency LocaleCurrency()
{
    const QLocale locale;
    return {ToStdString(locale.currencySymbol(QLocale::CurrencyIsoCode)),
            ToStdString(locale.currencySymbol(QLocale::CurrencySymbol)),
            ToStdString(locale.currencySymbol(QLocale::CurrencyDisplayName))};
}

quill::Currency ProgramCurrency()
{
    // An absent setting reads as an empty string; ChosenCurrency decides between that and the
    // locale's currency.
    return quill::ChosenCurrency(ToStdString(Store().value(CurrencyKey()).toString()), LocaleCurrency());
}

// The QSettings temporary is destroyed at the end of the statement, which writes the value out at
// once.
void SetProgramCurrency(const std::string &code) { Store().setValue(CurrencyKey(), ToQString(code)); }
