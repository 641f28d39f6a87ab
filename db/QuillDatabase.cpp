/*
 * Implements the core of the collection object. It owns one connection and, on each Open, swaps it
 * for the engine that the address calls for. It registers itself as that connection's owner, so
 * commits, lost file holds and closings come back here. Record sets are made on first use by Lazy,
 * ListSet and LinkSet on the current connection. The connection's closing notice drops them
 * through CloseRecordSets, so no set outlives the statements it keeps.
 */
#include "db/QuillDatabase.h"

#include <algorithm>

#include "db/Engines.h"
#include "db/PgConnection.h"
#include "db/Schema.h"
#include "db/SqlDialect.h"
#include "db/SqliteConnection.h"
#include "db/TextFormat.h"

namespace {
// The sink that messages go to until SetMessages gives another, so Messages() never dereferences
// null; all instances share it.
CSilentMessages g_silentMessages;
}

// Starts with a file connection, so calls made before any Open still reach a connection; Open
// replaces it.
CQuillDatabase::CQuillDatabase() : m_connection(std::make_unique<CSqliteConnection>()), m_pMessages(&g_silentMessages)
{
    m_connection->SetOwner(this);
}

CQuillDatabase::~CQuillDatabase()
{
    CloseCollection();
    // Detached after closing, so nothing the connection does while its member is destroyed calls
    // back into this object as it is torn down.
    m_connection->SetOwner(nullptr);
}

bool CQuillDatabase::Open(const std::string &address, OpenMode mode, bool readOnly, bool create)
{
    // The old connection is closed, which drops the record sets through OnClosing, and detached
    // before it is replaced. Only the new engine, chosen by the address, then calls back, and sets
    // made later bind to it.
    m_connection->Close();
    m_connection->SetOwner(nullptr);
    m_connection = quill::MakeConnection(address);
    m_connection->SetOwner(this);
    return m_connection->Open(address, mode, readOnly, create);
}

CSqliteConnection *CQuillDatabase::FileConnection()
{
    // The cast relies on the sqlite engine check; a server connection answers null.
    return m_connection->GetEngine() == CDbConnection::Engine::sqlite
               ? static_cast<CSqliteConnection *>(m_connection.get())
               : nullptr;
}

void CQuillDatabase::OnCommitted(const DbChangedTables &tables, bool elsewhere)
{
    if (m_onChange)
        m_onChange(tables, elsewhere);
}

void CQuillDatabase::CloseCollection()
{
    // Keeps the planner's statistics current, so that the disc lists read in
    // index order instead of sorting the whole collection.
    CSqliteConnection *file = FileConnection();
    if (file && file->IsOpen() && TransactionDepth() == 0 && file->CheckFileHold() == FileHold::held)
        Execute("PRAGMA optimize");
    Close();
}

void CQuillDatabase::OnHoldLost(FileHold why, bool reopened)
{
    const std::string &path = GetPath();
    // Three cases: the file was reopened (a warning, the change goes on), the file was replaced or
    // removed, or reopening failed, where the connection's error text explains why.
    if (reopened) {
        Messages().ShowMessage(
            quill::StrFormat("Another program used the collection file %s while it was open here, and DVD Quill's "
                             "locks on it were lost.\n\nDVD Quill has opened the file again before storing your "
                             "change, so that other programs see it.",
                             path.c_str()),
            {}, IUserMessages::iconWarning);
    } else if (why == FileHold::fileReplaced) {
        Messages().ShowMessage(
            quill::StrFormat("The collection file %s was replaced or removed by another program while it was open "
                             "here.\n\nYour change was not stored. Close the collection and open the file again.",
                             path.c_str()),
            {}, IUserMessages::iconError);
    } else {
        Messages().ShowMessage(
            quill::StrFormat("DVD Quill's locks on the collection file %s were lost and the file could not be "
                             "opened again:\n%s\n\nYour change was not stored. Close the collection and open the "
                             "file again.",
                             path.c_str(), GetErrorText().c_str()),
            {}, IUserMessages::iconError);
    }
}

// Null restores the silent sink.
void CQuillDatabase::SetMessages(IUserMessages *messages) { m_pMessages = messages ? messages : &g_silentMessages; }

void CQuillDatabase::CloseRecordSets()
{
    m_pMovieSet.reset();
    m_pMovieActorSet.reset();
    m_pDVDMovieSet.reset();
    m_pDVDSet.reset();
    m_pOwnedSet.reset();
    m_pWishListSet.reset();
    m_pAudioSet.reset();
    m_pPrioritySet.reset();
    m_pOrderedSet.reset();
    m_pSynopsisSet.reset();
    m_pOrderSet.reset();
    m_pMediaSet.reset();
    m_pFolderSet.reset();
    m_pDVDFolderSet.reset();
    m_pNotesSet.reset();
    m_pVersionSet.reset();
    for (auto &set : m_listSets)
        set.reset();
    for (auto &set : m_linkSets)
        set.reset();
}

bool CQuillDatabase::OpenCollectionFile(const std::string &path, OpenMode mode)
{
    if (!Open(path, mode))
        return false;
    // A file lacking the movie or dvd table is closed again, so a failed check never leaves an
    // unrelated file open.
    if (!LooksLikeCollection()) {
        Close();
        SetErrorText("not a collection file");
        return false;
    }
    return true;
}

bool CQuillDatabase::LooksLikeCollection() { return TableExists("movie") && TableExists("dvd"); }

std::string CQuillDatabase::GetCurrentPersonName()
{
    // -1 means no current person, which answers an empty name without touching the person list.
    if (m_nCurrentPersonId == -1)
        return {};
    CDbIdNameSet *people = ListSet(kindPerson);
    return people ? people->GetNameText(m_nCurrentPersonId) : std::string();
}

std::string CQuillDatabase::GetVersionValue(const std::string &key)
{
    // A collection without the quillversion table reads as having no value rather than as a failed
    // query.
    if (!TableExists("quillversion"))
        return {};
    return VersionSet().GetVersionValue(key);
}

bool CQuillDatabase::SetVersionValue(const std::string &key, const std::string &value)
{
    return VersionSet().SetVersionValue(key, value);
}

int CQuillDatabase::GetSchemaVersion()
{
    if (!TableExists("quillversion"))
        return 0;
    const std::string value = VersionSet().GetVersionValue("version");
    // Only digit strings of one to nine digits reach stoi, so it can neither throw nor overflow:
    // "12" gives 12, while "", "-1" or "1234567890" give 0, as a collection without a version
    // does.
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(value);
}

bool CQuillDatabase::ListStoredTables(std::vector<StoredTable> &collection, std::vector<std::string> &other)
{
    collection.clear();
    other.clear();
    std::vector<std::string> stored;
    if (GetEngine() == CDbConnection::Engine::postgresql) {
        // A server database holds the collection's tables by their names.
        for (const TableDesc &t : kSchemaTables)
            if (TableExists(t.name))
                stored.push_back(t.name);
    } else {
        // A name goes to `stored` only when it has a root page and the schema knows it; every
        // other table lands in `other` and is never read.
        std::unique_ptr<CDbStatement> tables =
            Prepare("SELECT name, rootpage > 0 FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite*' "
                    "ORDER BY name");
        if (!tables)
            return false;
        while (tables->Step())
            (tables->GetInt(1) != 0 && FindTableDesc(tables->GetText(0)) ? stored : other)
                .push_back(tables->GetText(0));
        if (tables->Failed())
            return false;
    }
    // Rows are counted in kSchemaTables order, not in the listing's name order; a null count is
    // kept as -1.
    for (const TableDesc &t : kSchemaTables)
        if (std::find(stored.begin(), stored.end(), t.name) != stored.end()) {
            const CDbValue rows = QueryValue("SELECT count(*) FROM " + quill::SqlQuoteName(t.name));
            collection.push_back({t.name, rows.IsNull() ? -1 : static_cast<long long>(rows.AsInt())});
        }
    return true;
}

CMovieTableSet &CQuillDatabase::MovieSet() { return Lazy(m_pMovieSet); }
CMovieActorTableSet &CQuillDatabase::MovieActorSet() { return Lazy(m_pMovieActorSet); }
CDVDMovieTableSet &CQuillDatabase::DVDMovieSet() { return Lazy(m_pDVDMovieSet); }
CDVDTableSet &CQuillDatabase::DVDSet() { return Lazy(m_pDVDSet); }
COwnedDvdTableSet &CQuillDatabase::OwnedSet() { return Lazy(m_pOwnedSet); }
CWishListTableSet &CQuillDatabase::WishListSet() { return Lazy(m_pWishListSet); }
CDVDAudioTableSet &CQuillDatabase::AudioSet() { return Lazy(m_pAudioSet); }
CPriorityTableSet &CQuillDatabase::PrioritySet() { return Lazy(m_pPrioritySet); }
COrderedDvdTableSet &CQuillDatabase::OrderedSet() { return Lazy(m_pOrderedSet); }
CMovieSynopsisTableSet &CQuillDatabase::SynopsisSet() { return Lazy(m_pSynopsisSet); }
COrderTableSet &CQuillDatabase::OrderSet() { return Lazy(m_pOrderSet); }
CDVDMediaTableSet &CQuillDatabase::MediaSet() { return Lazy(m_pMediaSet); }
CFolderTableSet &CQuillDatabase::FolderSet() { return Lazy(m_pFolderSet); }
CDVDFolderTableSet &CQuillDatabase::DVDFolderSet() { return Lazy(m_pDVDFolderSet); }
CDVDNotesTableSet &CQuillDatabase::NotesSet() { return Lazy(m_pNotesSet); }
CVersionTableSet &CQuillDatabase::VersionSet() { return Lazy(m_pVersionSet); }

CDbIdNameSet *CQuillDatabase::ListSet(ListKind kind)
{
    const ListKindInfo *info = GetListKindInfo(kind);
    // Kinds without an id index get no set, and a kind outside the array's range gives null before
    // it can index m_listSets.
    if (!info || !info->idIndex || kind < 0 || kind >= kListKindCount)
        return nullptr;
    auto &slot = m_listSets[kind];
    // Each kind's set is made once, on the connection current at that time, and is kept until
    // CloseRecordSets.
    if (!slot)
        slot = std::make_unique<CDbIdNameSet>(m_connection.get(), *info);
    return slot.get();
}

CDbLinkedIdSet *CQuillDatabase::LinkSet(LinkKind kind)
{
    const LinkKindInfo *info = GetLinkKindInfo(kind);
    // A kind outside the array's range gives null before it can index m_linkSets.
    if (!info || kind < 0 || kind >= kLinkKindCount)
        return nullptr;
    auto &slot = m_linkSets[kind];
    if (!slot)
        slot = std::make_unique<CDbLinkedIdSet>(m_connection.get(), *info);
    return slot.get();
}
