/*
 * Holds the seven preference pages as tabs of one dialog, in the order the constructor builds
 * them, and tracks the index of the page the user is on. A page whose CanLeave refuses keeps the
 * user on it, both when switching tabs and on OK. OK lets each page that was shown write into the
 * settings and fill a CPreferenceChanges, which ApplyPreferenceChanges later hands to the open
 * documents and the main window.
 */
#include "app/PreferencesSheet.h"

#include <QDialogButtonBox>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainFrame.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"

CPreferencesSheet::CPreferencesSheet(CQuillSettings &settings, IUserMessages &messages, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Preferences"));
    m_pTabs = new QTabWidget(this);
    // The order of this list is the order of the tabs, and m_nCurrent starting at 0 matches the
    // first tab.
    m_pages = {new CQuillConfigExplorer(settings),   new CQuillConfigList(settings),
               new CQuillConfigPrint(settings),      new CQuillConfigConsult(settings, messages),
               new CQuillConfigDVDBrowser(settings), new CQuillConfigSites(settings),
               new CQuillConfigColorsFonts(settings)};
    for (CPreferencePage *page : std::as_const(m_pages))
        m_pTabs->addTab(page, page->Title());
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CPreferencesSheet::OnPageChanging);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPreferencesSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
    resize(660, 480);
}

void CPreferencesSheet::OnPageChanging(int index)
{
    // The page being left may refuse (it has said why): it stays current.
    if (m_nCurrent != index && !m_pages[m_nCurrent]->CanLeave()) {
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nCurrent);
        return;
    }
    m_nCurrent = index;
}

void CPreferencesSheet::accept()
{
    // Only the current page is asked, because any other page was asked when it was left.
    if (!m_pages[m_nCurrent]->CanLeave())
        return;
    // Cleared first so that the changes reflect this OK alone.
    m_changes = {};
    // Pages never shown are skipped, so their settings stay exactly as stored.
    for (CPreferencePage *page : std::as_const(m_pages))
        if (page->WasShown())
            page->Apply(m_settings, m_changes);
    QDialog::accept();
}

void ApplyPreferenceChanges(const CPreferenceChanges &changes, const QList<CQuillDoc *> &documents,
                            CMainFrame *mainFrame)
{
    // Settings belong to the whole program: every open collection's windows follow.
    QList<int> hints = changes.hints.values();
    // Hints come out of the set in no fixed order; sorting sends them to each document lowest
    // first.
    std::sort(hints.begin(), hints.end());
    for (CQuillDoc *doc : documents) {
        // Every document takes the loan days from the settings, whether or not they changed.
        doc->GetDatabase().SetLoanDays(QuillSettings().GetLoanDays());
        for (int hint : std::as_const(hints))
            doc->UpdateAllViews(nullptr, hint);
    }
    if (changes.sitesChanged && mainFrame)
        mainFrame->RefreshSiteList();
}
