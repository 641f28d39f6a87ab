#include "entry/DiscPage.h"

#include <QFormLayout>

#include "entry/AddMovieWizard.h"

CDiscPage::CDiscPage(CAddMovieWizard &sheet, WizardPage id, const QString &title)
    : QWizardPage(nullptr), m_sheet(sheet), m_id(id)
{
    setTitle(title);
}

CQuillDatabase &CDiscPage::Db() const { return m_sheet.Db(); }

QFormLayout *CDiscPage::NewForm()
{
    auto *form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft);
    return form;
}

QDate ToQDate(const COleDateTime &date)
{
    if (!date.IsValid())
        return {};
    return {date.GetYear(), date.GetMonth(), date.GetDay()};
}

COleDateTime FromQDate(const QDate &date)
{
    if (!date.isValid())
        return COleDateTime::Null();
    return COleDateTime(date.year(), date.month(), date.day());
}
