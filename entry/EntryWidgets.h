// The small controls the wizard's pages share: the link chooser, the
// currency and calculator buttons, and drop-downs filled from the lists.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <initializer_list>

#include "db/ListKinds.h"
#include "db/TypedEntry.h"

class INamedLists;

// The names of a list in its order (movie titles each once); none when the
// list cannot be read.
QStringList ListNamesOf(INamedLists &db, ListKind kind);
// An editable drop-down offering the names.
QComboBox *MakeNameCombo(const QStringList &names, QWidget *parent);
void SetComboText(QComboBox *combo, const QString &text);

// The user's locale's separators and date forms, for the readers of typed
// amounts and dates.
quill::NumberStyle LocaleNumberStyle();
quill::DateForms LocaleDateForms();

// A list with a column of buttons at its right.
class QHBoxLayout;
QHBoxLayout *ListWithButtons(QWidget *list, std::initializer_list<QPushButton *> buttons);

// Shows the chosen names joined with ", "; a click opens the chooser, whose
// field finds a name as it is typed (never ticking one) and, with Enter or
// Add, ticks the typed name, adding it when it is new.
class CLinkChooser : public QPushButton {
    Q_OBJECT
public:
    CLinkChooser(const QString &command, QWidget *parent = nullptr);
    void SetOffered(const QStringList &names) { m_offered = names; }
    void SetChosen(const QStringList &names);
    const QStringList &Chosen() const { return m_chosen; }
    const QString &Command() const { return m_command; }
    // Opens the chooser dialog; true when the user confirmed it.
    bool Choose();

signals:
    void chosenChanged();

private:
    QString m_command;
    QStringList m_offered, m_chosen;
};

// "$": the currency menu, the locale's currency first. Amounts are plain
// numbers; the choice is the symbol they are shown with.
class CCurrencyButton : public QToolButton {
    Q_OBJECT
public:
    explicit CCurrencyButton(QWidget *parent = nullptr);
};

// "Calc": starts the calculator command of the settings, else the first
// usual calculator found on the machine; disabled when there is none.
class CCalcButton : public QPushButton {
    Q_OBJECT
public:
    explicit CCalcButton(QWidget *parent = nullptr);
};
