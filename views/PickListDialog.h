// The name picker: the names of one list, to choose one or several from.
// "Match" keeps the chosen names and adds the names containing the typed
// text.
#pragma once

#include <QDialog>
#include <QStringList>

#include "db/ListKinds.h"

class INamedLists;
class QLineEdit;
class QListWidget;

class CPickListDialog : public QDialog {
    Q_OBJECT
public:
    CPickListDialog(INamedLists &db, ListKind kind, bool multiple, QWidget *parent = nullptr);

    QLineEdit *TextEdit() const { return m_pText; }
    QListWidget *NameList() const { return m_pNames; }
    QStringList Chosen() const;

    // Shows the picker; the chosen names, empty when cancelled.
    static QStringList Pick(QWidget *parent, INamedLists &db, ListKind kind, bool multiple);

public slots:
    void OnMatch();

private:
    void ShowNames(const QStringList &names, const QStringList &selected);

    INamedLists &m_db;
    ListKind m_kind;
    QLineEdit *m_pText;
    QListWidget *m_pNames;
};
