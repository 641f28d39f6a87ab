// The base of the wizard's pages: each shows its part of the disc's values
// and hands back what the user made of them.
#pragma once

#include <QDate>
#include <QWizardPage>

#include <utility>
#include <vector>

#include "db/DiscProperties.h"
#include "db/ListKinds.h"
#include "shell/WizardPages.h"

class CAddMovieWizard;
class CLinkChooser;
class QComboBox;
class CQuillDatabase;
class QFormLayout;

class CDiscPage : public QWizardPage {
    Q_OBJECT
public:
    CDiscPage(CAddMovieWizard &sheet, WizardPage id, const QString &title);
    WizardPage Id() const { return m_id; }
    // Fills the fields from the values.
    virtual void Show(const DiscEntry &entry) = 0;
    // Writes the fields into the values.
    virtual void Take(DiscEntry &entry) const = 0;
    // Whether every typed text of the page can be stored as it is; when one
    // cannot, the user is told why, its field gets the focus and the answer
    // is false (the page stays, with what was typed).
    virtual bool CheckTyped() { return true; }
    // The collection's lists changed: the page's drop-downs and choosers
    // offer the names anew, keeping what was typed and chosen.
    void RefillNames();

protected:
    // Enter in a field does what the field is for (the page connects that)
    // or nothing: it never presses the sheet's Next, Finish or OK.
    void keyPressEvent(QKeyEvent *event) override;
    // Tells the user the message and puts the focus on the field; false.
    bool Refuse(QWidget *field, const std::string &message);
    // An editable drop-down of the list's names, kept up with the list.
    QComboBox *NameCombo(ListKind kind);
    // Offers the list's names to the chooser, kept up with the list.
    void OfferNames(CLinkChooser *chooser, ListKind kind);
    CAddMovieWizard &Sheet() const { return m_sheet; }
    CQuillDatabase &Db() const;
    // A form of label/field rows whose labels are the fields' buddies.
    QFormLayout *NewForm();

private:
    CAddMovieWizard &m_sheet;
    WizardPage m_id;
    std::vector<std::pair<QComboBox *, ListKind>> m_nameCombos;
    std::vector<std::pair<CLinkChooser *, ListKind>> m_nameChoosers;
};

QDate ToQDate(const COleDateTime &date);
COleDateTime FromQDate(const QDate &date);
