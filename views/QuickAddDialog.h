// "Add new movie": a title, a format and a status make a movie with one
// disc at once; "&Properties" then opens the disc's properties.
#pragma once

#include <QDialog>

class CQuillDoc;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

class CQuickAddDialog : public QDialog {
    Q_OBJECT
public:
    CQuickAddDialog(CQuillDoc *doc, QWidget *parent = nullptr);

    // The disc added, or -1.
    long AddedDisc() const { return m_nAdded; }

    QLineEdit *TitleEdit() const { return m_pTitle; }
    QComboBox *FormatBox() const { return m_pFormat; }
    QButtonGroup *StatusGroup() const { return m_pStatus; }
    QPushButton *ConsultButton() const { return m_pConsult; }

    // "Quick &Add"; with properties the disc's properties open after.
    bool Add(bool properties);

private:
    CQuillDoc *m_pDocument;
    QLineEdit *m_pTitle;
    QComboBox *m_pFormat;
    QButtonGroup *m_pStatus;
    QPushButton *m_pConsult;
    long m_nAdded = -1;
};
