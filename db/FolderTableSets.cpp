// Record sets of folders, folder contents and the version table.
#include "db/TableSets.h"

#include "db/TableSetUtil.h"

using quill::DeleteRow;
using quill::SelectAllWhere;

// Binds the "folder" table with its four columns; AddFolder leaves the folder id unset, and the
// engine assigns it as the row id.
CFolderTableSet::CFolderTableSet(CDbConnection *db)
    : CDbTableSet(db, "folder",
                  {{"folderid", dbLong}, {"personid", dbLong}, {"parentfolder", dbLong}, {"foldername", dbText}})
{
}

long CFolderTableSet::FindFolder(const std::string &name, long parent, bool create, long personid)
{
    // The seek key is the name and the person, not the parent. A name therefore finds the person's
    // folder wherever it sits in the tree, and `parent` is used only when a new folder is created.
    // A miss gives -1 unless `create` is set.
    if (Seek("foldername", {name, personid}))
        return static_cast<long>(GetLong(colFolderId, -1));
    return create ? AddFolder(name, parent, personid) : -1;
}

long CFolderTableSet::AddFolder(const std::string &name, long parent, long personid)
{
    // An empty name gives -1 before any new row is started.
    if (name.empty())
        return -1;
    AddNew();
    Set(colFolderName, name);
    Set(colParentFolder, parent);
    Set(colPersonId, personid);
    // A failed Update gives -1. On success, the new folder id is the row id the engine just
    // assigned.
    if (!Update())
        return -1;
    return static_cast<long>(GetLastAddedRowid());
}

bool CFolderTableSet::RenameFolder(long folderid, const std::string &name)
{
    // The id -1 and an empty name are refused before any seek, so neither can reach a row.
    if (folderid == -1 || name.empty() || !Seek("folderid", {folderid}))
        return false;
    return quill::SetColumn(*this, colFolderName, name);
}

bool CFolderTableSet::MoveFolder(long folderid, long parent)
{
    // Seeks the folder by its id and rewrites only its parent column. An unknown id gives false,
    // and nothing is written.
    return Seek("folderid", {folderid}) && quill::SetColumn(*this, colParentFolder, parent);
}

bool CFolderTableSet::DeleteFolderRow(long folderid) { return Seek("folderid", {folderid}) && Delete(); }

CDVDFolderTableSet::CDVDFolderTableSet(CDbConnection *db)
    : CDbTableSet(db, "dvdfolder", {{"dvdid", dbLong}, {"folderid", dbLong}, {"personid", dbLong}})
{
}

bool CDVDFolderTableSet::InFolder(long dvdid, long folderid, long personid)
{
    // A membership is identified by disc, folder and person together. The same disc in another
    // folder, or for another person, is a separate row.
    return RowExists("dvdid", {dvdid, folderid, personid});
}

bool CDVDFolderTableSet::AddToFolder(long dvdid, long folderid, long personid)
{
    // A membership that already exists answers true without inserting, so adding a disc twice
    // leaves one row.
    if (InFolder(dvdid, folderid, personid))
        return true;
    AddNew();
    Set(colDvdId, dvdid);
    Set(colFolderId, folderid);
    Set(colPersonId, personid);
    return Update();
}

bool CDVDFolderTableSet::RemoveFromFolder(long dvdid, long folderid, long personid)
{
    return Seek("dvdid", {dvdid, folderid, personid}) && Delete();
}

bool CDVDFolderTableSet::DeleteDiscFolders(long dvdid)
{
    // Deletes the disc's rows in every folder and for every person. The folders themselves stay.
    return ForEachSelected(SelectAllWhere("dvdfolder", "dvdid", dvdid), DeleteRow);
}

bool CDVDFolderTableSet::DeleteFolderContents(long folderid)
{
    // Only rows of this folder id go; rows of its subfolders must be removed by their own calls.
    return ForEachSelected(SelectAllWhere("dvdfolder", "folderid", folderid), DeleteRow);
}

CVersionTableSet::CVersionTableSet(CDbConnection *db)
    : CDbTableSet(db, "quillversion", {{"key", dbText}, {"value", dbText}})
{
}

std::string CVersionTableSet::GetVersionValue(const std::string &key)
{
    // A missing key gives an empty string, the same result as a key stored with an empty value.
    return Seek("key", {key}) ? GetText(colValue) : std::string();
}

bool CVersionTableSet::SetVersionValue(const std::string &key, const std::string &value)
{
    // A failed seek gives false and writes nothing. Otherwise the value is set and Update decides
    // the result.
    if (!SeekForUpsert("key", {key}))
        return false;
    Set(colValue, value);
    return Update();
}
