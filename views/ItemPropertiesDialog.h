// The properties of one item of a named list: a sheet with one page, "Actor"
// (name, id, biography) for actors, else a page named after the list's item
// (name, id). Offered to the list editors and the person pages.
//
// Use: if (CItemPropertiesDialog::Run(view, doc.Database(), kind, id))
//          doc.UpdateAllViews(nullptr, 102);
// Messages go through the database's message interface.
#pragma once

#include <QDialog>

#include "db/ListKinds.h"

class CQuillDatabase;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

class CItemPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    CItemPropertiesDialog(CQuillDatabase &db, ListKind kind, long id, QWidget *parent = nullptr);

    // False when the item could not be read (the reason was shown).
    bool IsLoaded() const { return m_bLoaded; }

    // Shows the sheet; true when the user confirmed and the item was stored.
    static bool Run(QWidget *parent, CQuillDatabase &db, ListKind kind, long id);

    // Stores the page; on a failure shows why and stays open with the edits.
    void accept() override;

    QTabWidget *Sheet() const { return m_pSheet; }
    QLineEdit *NameEdit() const { return m_pName; }
    QPlainTextEdit *BiographyEdit() const { return m_pBiography; } // null but for actors

private:
    CQuillDatabase &m_db;
    ListKind m_kind;
    long m_nId;
    bool m_bLoaded = false;
    QTabWidget *m_pSheet;
    QLineEdit *m_pName;
    QPlainTextEdit *m_pBiography = nullptr;
};
