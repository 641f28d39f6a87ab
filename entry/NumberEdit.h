// A line edit that filters typed characters for a number: digits only, an
// amount with at most two decimals, or anything.
#pragma once

#include <QLineEdit>

#include "shell/NumberInput.h"

class CNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget *parent = nullptr);
    void SetMode(NumberInputMode mode) { m_mode = mode; }
    NumberInputMode Mode() const { return m_mode; }

    // The amount shown (0 for an empty or unreadable text) and its setter,
    // which writes two decimals.
    double Amount() const;
    void SetAmount(double amount);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    NumberInputMode m_mode = numberDecimal;
};
