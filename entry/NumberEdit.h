// A line edit that filters typed characters for a number: digits only, an
// amount in the user's form, or anything.
#pragma once

#include <QLineEdit>

#include "db/TypedEntry.h"
#include "shell/NumberInput.h"

class CNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget *parent = nullptr);
    void SetMode(NumberInputMode mode) { m_mode = mode; }
    NumberInputMode Mode() const { return m_mode; }

    // The typed text read as an amount in the user's locale or a plain form.
    quill::AmountReading Reading() const;
    // The amount read (0 for an empty or unreadable text: callers refuse
    // those first) and its setter, which writes two decimals.
    double Amount() const;
    void SetAmount(double amount);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    NumberInputMode m_mode = numberDecimal;
};
