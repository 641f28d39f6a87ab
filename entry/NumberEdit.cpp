#include "entry/NumberEdit.h"

#include <QKeyEvent>

#include "db/ValueCodes.h"
#include "entry/EntryWidgets.h"
#include "gui/QtStrings.h"

CNumberEdit::CNumberEdit(QWidget *parent) : QLineEdit(parent) {}

quill::AmountReading CNumberEdit::Reading() const
{
    return quill::ReadAmount(ToStdString(text()), LocaleNumberStyle());
}

double CNumberEdit::Amount() const
{
    const quill::AmountReading reading = Reading();
    return reading.ok ? static_cast<double>(reading.hundredths) / 100.0 : 0.0;
}

void CNumberEdit::SetAmount(double amount)
{
    setText(ToQString(quill::AmountText(quill::MoneyToHundredths(amount).value_or(0))));
}

void CNumberEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys without a character (moving, deleting forward, shortcuts) pass.
    if (typed.size() != 1 || !typed.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Positions in characters, as the rule counts them.
    const auto chars = [this](int utf16) { return text().left(utf16).toStdU32String().size(); };
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const std::u32string current = text().toStdU32String();
    const char32_t ch = typed.toStdU32String().front();
    if (AcceptTypedCharacter(m_mode, current, chars(start), chars(end), ch))
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}
