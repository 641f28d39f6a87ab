// "Preferences": the sheet of the seven pages over the program's settings.
// OK writes back the pages that were shown, then the open collections'
// views are told what changed and the search bar's sites are refilled.
#pragma once

#include <QDialog>
#include <QList>

#include "app/PreferencePages.h"

class QTabWidget;
class CQuillDoc;
class CMainFrame;

class CPreferencesSheet : public QDialog {
    Q_OBJECT
public:
    CPreferencesSheet(CQuillSettings &settings, IUserMessages &messages, QWidget *parent = nullptr);

    QTabWidget *Tabs() const { return m_pTabs; }
    template <class Page>
    Page *FindPage() const
    {
        for (CPreferencePage *page : m_pages)
            if (auto *p = qobject_cast<Page *>(page))
                return p;
        return nullptr;
    }
    // What the confirmed sheet changed (nothing before OK).
    const CPreferenceChanges &Changes() const { return m_changes; }

    void accept() override;

private:
    void OnPageChanging(int index);

    CQuillSettings &m_settings;
    QTabWidget *m_pTabs;
    QList<CPreferencePage *> m_pages;
    int m_nCurrent = 0;
    CPreferenceChanges m_changes;
};

// Tells every view of the documents what the sheet changed and refills the
// main window's site list when the websites changed.
void ApplyPreferenceChanges(const CPreferenceChanges &changes, const QList<CQuillDoc *> &documents,
                            CMainFrame *mainFrame);
