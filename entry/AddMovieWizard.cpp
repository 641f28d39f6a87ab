#include "entry/AddMovieWizard.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <functional>

#include "db/QuillDatabase.h"
#include "db/TextFormat.h"
#include "entry/DiscPages.h"
#include "entry/MoviePages.h"
#include "entry/StatusPages.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "gui/QuillView.h"

namespace {

// The wizard of add mode: its page order and the leaving of pages are the
// sheet's decisions.
class CWizardFlow : public QWizard {
public:
    explicit CWizardFlow(CAddMovieWizard &owner) : QWizard(&owner), m_owner(owner)
    {
        // A child of the sheet, not a window of its own.
        setWindowFlags(Qt::Widget);
    }
    int nextId() const override { return m_owner.NextPageAfter(currentId()); }
    bool validateCurrentPage() override
    {
        if (!QWizard::validateCurrentPage() || !m_owner.LeavePage(currentId(), true))
            return false;
        // The disc is stored on the way to the last page: one that cannot be
        // stored keeps the user on the page with everything typed.
        return nextId() != pageFinished || m_owner.StoreNewDisc();
    }

private:
    CAddMovieWizard &m_owner;
};

} // namespace

CAddMovieWizard::CAddMovieWizard(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New Movie Wizard"));
}

CAddMovieWizard::~CAddMovieWizard()
{
    delete m_pFollower; // the pages go next: nothing refills them now
}

CQuillDatabase &CAddMovieWizard::Db() const { return m_pDoc->GetDatabase(); }

namespace {

// The sheet is no view of the document; this hidden one follows the hints
// for it, so that a name added through Lists is offered at once.
class CListFollower : public CQuillView {
public:
    CListFollower(CQuillDoc *doc, QWidget *parent, std::function<void()> refill)
        : CQuillView(doc, parent), m_refill(std::move(refill))
    {
        hide();
    }
    void OnUpdate(CQuillView *, int hint) override
    {
        if (IsDataHint(hint) || hint == hintCollectionOpened)
            m_refill();
    }

private:
    std::function<void()> m_refill;
};

} // namespace

void CAddMovieWizard::SetDocument(CQuillDoc *doc)
{
    delete m_pFollower;
    m_pFollower = nullptr;
    m_pDoc = doc;
    if (doc)
        m_pFollower = new CListFollower(doc, this, [this] {
            for (CDiscPage *page : m_page)
                if (page)
                    page->RefillNames();
        });
}

namespace {

QString CoverDirectory() { return QuillSettings().GetSavedCoverDirectory(); }

} // namespace

bool CAddMovieWizard::SetIds(long movieid, long dvdid)
{
    DiscEntry entry = NewDiscEntry();
    const bool found = dvdid != -1 ? LoadDiscEntry(Db(), movieid, dvdid, entry)
                                   : movieid != -1 && LoadMovieIntoEntry(Db(), movieid, entry);
    if (!found)
        return false;
    m_entry = entry;
    m_nMovieId = movieid;
    m_nDiscId = dvdid;
    m_bAddMode = dvdid == -1;
    return true;
}

bool CAddMovieWizard::SetExistingMovieByTitle(const QString &title)
{
    const long movieid = Db().MovieSet().FindMovieByTitle(ToStdString(title));
    return movieid != -1 && SetIds(movieid, -1);
}

void CAddMovieWizard::CreatePages()
{
    m_page[pageBegin] = new CAddMovieWizardPropPage1(*this);
    m_page[pageFindMovie] = new CAddMovieWizardPropPage2alt(*this);
    m_page[pageMovie] = new CAddMovieWizardPropPage2(*this);
    m_page[pageCast] = new CAddMovieWizardPropPage3(*this);
    m_page[pageCrew] = new CAddMovieWizardPropPageCrew(*this);
    m_page[pageSynopsis] = new CAddMovieWizardPropPageSynopsis(*this);
    m_page[pagePersonal] = new CAddMovieWizardPropPagePersonal(*this);
    m_page[pageDisc] = new CAddMovieWizardPropPage4(*this);
    m_page[pageLanguages] = new CAddMovieWizardPropPage5(*this);
    m_page[pageFeatures] = new CAddMovieWizardPropPage6(*this);
    m_page[pageStatus] = new CAddMovieWizardPropPage7(*this);
    m_page[pagePurchase] = new CAddMovieWizardPropPage8Own(*this);
    m_page[pageWishlist] = new CAddMovieWizardPropPage8Want(*this);
    m_page[pageOrder] = new CAddMovieWizardPropPage8Ordered(*this);
    m_page[pageFolders] = new CAddMovieWizardPropPageFolders(*this);
    m_page[pageFinished] = new CAddMovieWizardPropPageEnd(*this);
    ShowEntry();
}

void CAddMovieWizard::ShowEntry()
{
    for (CDiscPage *page : m_page)
        page->Show(m_entry);
}

void CAddMovieWizard::Start()
{
    if (!m_bStarted) {
        m_bStarted = true;
        m_pages = std::make_unique<CWizardPageSet>(m_bAddMode, beginNewMovie, m_entry.status);
        CreatePages();
        if (m_bAddMode)
            BuildWizard();
        else
            BuildSheet();
        resize(QSize(m_bAddMode ? 700 : 860, 540).expandedTo(minimumSizeHint()));
    }
    show();
}

int CAddMovieWizard::exec()
{
    Start();
    return QDialog::exec();
}

void CAddMovieWizard::BuildWizard()
{
    auto *wizard = new CWizardFlow(*this);
    m_pWizard = wizard;
    wizard->setWizardStyle(QWizard::ClassicStyle);
    wizard->setOption(QWizard::NoBackButtonOnStartPage, true);
    // Every page as large as the largest, so that the wizard keeps its size
    // from page to page.
    QSize largest;
    for (CDiscPage *page : m_page)
        largest = largest.expandedTo(page->minimumSizeHint());
    for (int id = 0; id < kWizardPageCount; ++id) {
        m_page[id]->setMinimumSize(largest);
        wizard->setPage(id, m_page[id]);
    }
    wizard->setStartId(pageBegin);
    connect(wizard, &QWizard::currentIdChanged, this, [this](int id) {
        // A page that is no longer in the history was left with Back.
        if (m_nLastWizardPage != -1 && !m_pWizard->visitedIds().contains(m_nLastWizardPage))
            LeavePage(m_nLastWizardPage, false);
        m_nLastWizardPage = id;
    });
    connect(wizard, &QWizard::finished, this, [this](int result) { done(result); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wizard);
    wizard->show();
    wizard->restart();
}

void CAddMovieWizard::BuildSheet()
{
    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("pages"));
    for (WizardPage page : m_pages->Pages())
        m_pTabs->addTab(m_page[page], m_page[page]->title());
    // The pages that are not shown still belong to the sheet.
    for (CDiscPage *page : m_page)
        if (!m_pages->Contains(page->Id())) {
            page->setParent(this);
            page->hide();
        }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
    UpdateSheetTitle();
}

DiscEntry CAddMovieWizard::CurrentEntry() const
{
    DiscEntry entry = m_entry;
    if (!m_pages)
        return entry;
    for (WizardPage page : m_pages->Pages())
        m_page[page]->Take(entry);
    entry.status = m_pages->GetStatus();
    return entry;
}

void CAddMovieWizard::UpdateSheetTitle()
{
    if (m_bAddMode || !m_page[pageMovie] || !m_page[pageDisc])
        return;
    const QString title = static_cast<CAddMovieWizardPropPage2 *>(m_page[pageMovie])->Title();
    const QString format = static_cast<CAddMovieWizardPropPage4 *>(m_page[pageDisc])->Format();
    setWindowTitle(ToQString(PropertiesSheetTitle(ToStdString(format), ToStdString(title))));
}

QString CAddMovieWizard::DiscFormat() const
{
    const QString format =
        m_page[pageDisc] ? static_cast<CAddMovieWizardPropPage4 *>(m_page[pageDisc])->Format() : QString();
    return format.isEmpty() ? QStringLiteral("DVD") : format;
}

int CAddMovieWizard::NextPageAfter(int id) const
{
    if (!m_pages || id < 0)
        return -1;
    return m_pages->NextAfter(static_cast<WizardPage>(id));
}

bool CAddMovieWizard::CheckAllPages()
{
    if (!m_pages)
        return true;
    // Each page is shown while it is checked, so that a refused field can
    // take the focus; the page the user was on comes back when all pass.
    QWidget *shown = m_pTabs ? m_pTabs->currentWidget() : nullptr;
    for (WizardPage id : m_pages->Pages()) {
        CDiscPage *page = m_page[id];
        if (m_pTabs && m_pTabs->indexOf(page) >= 0)
            m_pTabs->setCurrentWidget(page);
        if (!page->CheckTyped())
            return false;
    }
    if (shown)
        m_pTabs->setCurrentWidget(shown);
    return true;
}

bool CAddMovieWizard::LeavePage(int id, bool forward)
{
    // A page is left forward only with texts that can be stored.
    if (forward && id >= 0 && id < kWizardPageCount && m_page[id] && !m_page[id]->CheckTyped())
        return false;
    switch (id) {
    case pageBegin: {
        const int choice = static_cast<CAddMovieWizardPropPage1 *>(m_page[pageBegin])->BeginChoice();
        if (m_pages->LeaveBegin(choice) && choice == beginNewMovie && m_nMovieId != -1) {
            // Back to a new movie: the movie found before is forgotten.
            m_nMovieId = -1;
            m_entry = NewDiscEntry();
            ShowEntry();
        }
        return true;
    }
    case pageFindMovie: {
        if (!forward)
            return true;
        const QString title = static_cast<CAddMovieWizardPropPage2alt *>(m_page[pageFindMovie])->MovieTitle();
        if (!SetExistingMovieByTitle(title)) {
            Db().Messages().ShowMessage(
                quill::StrFormat("There is no movie titled \"%s\" in this collection.", ToStdString(title).c_str()),
                "Find Existing Movie");
            return false;
        }
        for (WizardPage page : {pageMovie, pageCast, pageCrew, pageSynopsis})
            m_page[page]->Show(m_entry);
        return true;
    }
    case pageStatus:
        m_pages->LeaveStatus(static_cast<CAddMovieWizardPropPage7 *>(m_page[pageStatus])->Choice());
        static_cast<CAddMovieWizardPropPagePersonal *>(m_page[pagePersonal])->StatusChanged(m_pages->GetStatus());
        return true;
    default: return true;
    }
}

bool CAddMovieWizard::StoreNewDisc()
{
    if (m_bStored)
        return true;
    std::vector<std::string> report;
    long movieid = m_nMovieId, dvdid = -1;
    if (!::StoreNewDisc(Db(), CurrentEntry(), movieid, dvdid, report, ToStdString(CoverDirectory())))
        return false; // the user has been told why
    m_bStored = true;
    m_nMovieId = movieid;
    m_nDiscId = dvdid;
    static_cast<CAddMovieWizardPropPageEnd *>(m_page[pageFinished])->Report(report);
    m_pWizard->setButtonLayout({QWizard::Stretch, QWizard::FinishButton});
    return true;
}

void CAddMovieWizard::ChangeStatus(WizardPage from, int status)
{
    if (m_bAddMode || !m_pTabs)
        return;
    const WizardPage to = m_pages->ChangeStatus(from, status);
    const int index = m_pTabs->indexOf(m_page[from]);
    if (index >= 0)
        m_pTabs->removeTab(index);
    m_page[from]->hide();
    const int existing = m_pTabs->indexOf(m_page[to]);
    if (existing >= 0)
        m_pTabs->removeTab(existing);
    m_pTabs->setCurrentIndex(m_pTabs->addTab(m_page[to], m_page[to]->title()));
    static_cast<CAddMovieWizardPropPagePersonal *>(m_page[pagePersonal])->StatusChanged(status);
}

void CAddMovieWizard::OrderReceived(const std::vector<long> &dvdids)
{
    // The discs are owned in the collection already.
    m_bModified = true;
    if (std::find(dvdids.begin(), dvdids.end(), m_nDiscId) == dvdids.end())
        return;
    long movieid = m_nMovieId;
    DiscEntry stored = m_entry;
    if (!LoadDiscEntry(Db(), movieid, m_nDiscId, stored))
        return;
    m_entry.status = stored.status;
    m_entry.purchaseDate = stored.purchaseDate;
    m_entry.purchaseVendor = stored.purchaseVendor;
    m_entry.purchasePrice = stored.purchasePrice;
    m_entry.location = stored.location;
    m_entry.personalCatalogId = stored.personalCatalogId;
    m_page[pagePurchase]->Show(m_entry);
    ChangeStatus(pageOrder, statusOwned);
}

bool CAddMovieWizard::ApplyChanges()
{
    bool changed = false;
    const bool ok =
        StoreDiscChanges(Db(), m_nMovieId, m_nDiscId, m_entry, CurrentEntry(), changed, ToStdString(CoverDirectory()));
    m_bModified = m_bModified || changed;
    return ok;
}

void CAddMovieWizard::done(int result)
{
    // OK with a text that cannot be stored keeps the sheet open on it; so do
    // changes the collection could not store: the user has been told why and
    // may try again or cancel.
    if (result == QDialog::Accepted && !m_bAddMode && (!CheckAllPages() || !ApplyChanges()))
        return;
    QDialog::done(result);
}
