// The base of the wizard's pages: each shows its part of the disc's values
// and hands back what the user made of them.
#pragma once

#include <QDate>
#include <QWizardPage>

#include "db/DiscProperties.h"
#include "shell/WizardPages.h"

class CAddMovieWizard;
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

protected:
    CAddMovieWizard &Sheet() const { return m_sheet; }
    CQuillDatabase &Db() const;
    // A form of label/field rows whose labels are the fields' buddies.
    QFormLayout *NewForm();

private:
    CAddMovieWizard &m_sheet;
    WizardPage m_id;
};

QDate ToQDate(const COleDateTime &date);
COleDateTime FromQDate(const QDate &date);
