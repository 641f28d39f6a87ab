/*
 * The shared base of the sheet's pages. Each page reaches the collection through its sheet and
 * tells the user about a refused field. It also remembers every drop-down and chooser it filled
 * from a list, so that RefillNames can offer that list's names again without losing what was
 * typed. The file also converts dates both ways between COleDateTime and QDate, and an invalid
 * date on either side becomes the other side's empty value.
 */
#include "entry/DiscPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "db/QuillDatabase.h"
#include "entry/AddMovieWizard.h"
#include "entry/EntryWidgets.h"
#include "gui/QtStrings.h"

// The page starts without a parent; the wizard's setPage, the sheet's tabs or the sheet's
// setParent give it one.
CDiscPage::CDiscPage(CAddMovieWizard &sheet, WizardPage id, const QString &title)
    : QWizardPage(nullptr), m_sheet(sheet), m_id(id)
{
    setTitle(title);
}

CQuillDatabase &CDiscPage::Db() const { return m_sheet.Db(); }

void CDiscPage::keyPressEvent(QKeyEvent *event)
{
    // A field let Enter through: it has nothing to do here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~(Qt::KeypadModifier))) {
        // Enter with no modifier, or with only the keypad one, is swallowed so it never reaches a
        // default button; Shift+Enter and other keys go on to QWizardPage.
        event->accept();
        return;
    }
    QWizardPage::keyPressEvent(event);
}

bool CDiscPage::Refuse(QWidget *field, const std::string &message)
{
    Db().Messages().ShowMessage(message, ToStdString(title()));
    if (field) {
        field->setFocus();
        // The whole text is selected, so what the user types next replaces the refused text.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
    }
    return false;
}

QComboBox *CDiscPage::NameCombo(ListKind kind)
{
    QComboBox *combo = MakeNameCombo(ListNamesOf(Db(), kind), this);
    // The kind is kept with the combo so that RefillNames can ask for the same list again.
    m_nameCombos.emplace_back(combo, kind);
    return combo;
}

void CDiscPage::OfferNames(CLinkChooser *chooser, ListKind kind)
{
    chooser->SetOffered(ListNamesOf(Db(), kind));
    m_nameChoosers.emplace_back(chooser, kind);
}

void CDiscPage::RefillNames()
{
    for (const auto &[combo, kind] : m_nameCombos) {
        const QString typed = combo->currentText();
        // Blocking signals keeps clear() and addItems() from firing currentTextChanged, which for
        // example would retitle the sheet; the typed text is then restored.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(ListNamesOf(Db(), kind));
        SetComboText(combo, typed);
    }
    for (const auto &[chooser, kind] : m_nameChoosers)
        chooser->SetOffered(ListNamesOf(Db(), kind));
}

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
