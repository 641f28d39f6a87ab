// The New Movie Wizard (add mode: a wizard that stores a new disc on its
// last page) and the disc properties sheet (properties mode: tabs with OK
// and Cancel, storing the changes on OK). The same pages serve both; which
// pages are shown, and in which order, is decided by CWizardPageSet.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "db/DiscProperties.h"
#include "shell/WizardPages.h"

class CDiscPage;
class CQuillDatabase;
class CQuillDoc;
class QTabWidget;
class QWizard;

class CAddMovieWizard : public QDialog {
    Q_OBJECT
public:
    explicit CAddMovieWizard(QWidget *parent = nullptr);
    // Tells the document's views when the sheet changed anything.
    ~CAddMovieWizard() override;

    // The sheet follows the document's list changes while it is open.
    void SetDocument(CQuillDoc *doc);
    // Properties mode for a disc (the movie is the disc's when -1), or the
    // existing movie of a new disc in add mode. False when the ids name no
    // row.
    bool SetIds(long movieid, long dvdid);
    // Loads the movie with exactly this title; false when there is none.
    bool SetExistingMovieByTitle(const QString &title);

    // Builds the pages for the mode and shows the sheet without waiting
    // (exec() does the same and waits).
    void Start();
    int exec() override;

    // --- For the pages ---------------------------------------------------
    CQuillDatabase &Db() const;
    bool IsAddMode() const { return m_bAddMode; }
    long MovieId() const { return m_nMovieId; }
    long DiscId() const { return m_nDiscId; }
    int Status() const { return m_pages ? m_pages->GetStatus() : m_entry.status; }
    bool IsModified() const { return m_bModified; }
    // Properties mode: the status changed on the page `from`.
    void ChangeStatus(WizardPage from, int status);
    // Properties mode: the discs of the order shown were received; the
    // order page's values are taken over when the sheet's disc is one.
    void OrderReceived(const std::vector<long> &dvdids);
    // The title or the format changed: the sheet's title follows.
    void UpdateSheetTitle();
    CDiscPage *Page(WizardPage page) const { return m_page[page]; }
    // The disc format the sheet shows, "DVD" while it shows none: the one a
    // site is asked for.
    QString DiscFormat() const;
    // The wizard (add mode) or the tabs (properties mode).
    QWizard *Wizard() const { return m_pWizard; }
    QTabWidget *Tabs() const { return m_pTabs; }
    // The values as the pages now show them.
    DiscEntry CurrentEntry() const;

    // Whether every page of the sheet holds only texts that can be stored;
    // the first page that does not is shown, with the user told why.
    bool CheckAllPages();

    // Add mode, used by the wizard's flow.
    int NextPageAfter(int id) const;
    bool LeavePage(int id, bool forward);
    // Stores the new disc once; false (the user has been told why) when it
    // could not be stored.
    bool StoreNewDisc();

protected:
    void done(int result) override;

private:
    void CreatePages();
    void BuildWizard();
    void BuildSheet();
    void ShowEntry();
    bool ApplyChanges();

    CQuillDoc *m_pDoc = nullptr;
    long m_nMovieId = -1;
    long m_nDiscId = -1;
    bool m_bAddMode = true;
    bool m_bModified = false;
    bool m_bStarted = false;
    bool m_bStored = false;
    DiscEntry m_entry = NewDiscEntry(); // as loaded
    std::unique_ptr<CWizardPageSet> m_pages;
    std::array<CDiscPage *, kWizardPageCount> m_page{};
    QWizard *m_pWizard = nullptr;
    QTabWidget *m_pTabs = nullptr;
    int m_nLastWizardPage = -1;
    QWidget *m_pFollower = nullptr; // follows the document's list changes
};
