// A person's folders of discs: the tree, and which discs are in which
// folder. A name identifies a folder within the person's whole tree; the top
// level has the parent -1. A person id of -1 is the current person.
//
// Errors: every operation answers bool (or -1 / an empty tree for a lookup)
// and never throws. Every change is one transaction: a failure leaves the
// folders as they were, and GetErrorText() says why.
#pragma once

#include <string>
#include <vector>

#include "db/CollectionContext.h"

class IFolders : public virtual ICollectionContext {
public:
    struct FolderNode {
        std::string name;
        long id = -1;
        std::vector<FolderNode> children;
    };
    virtual long AddFolder(const std::string &name, long parent, long personid = -1) = 0;
    virtual long FindFolderByName(const std::string &name, long parent, bool create, long personid = -1) = 0;
    virtual bool RenameFolderByName(const std::string &oldName, const std::string &newName, long personid = -1) = 0;
    // Refuses a parent that is the folder itself, one of its subfolders or
    // not a folder of the same person.
    virtual bool MoveFolder(long folderid, long parent) = 0;
    virtual std::vector<FolderNode> LoadFolderTree(long personid = -1) = 0;
    // The folder, its subfolders and their disc memberships; the discs stay.
    virtual bool DeleteFolder(long folderid, long personid = -1) = 0;
    virtual bool DeleteFolderByName(const std::string &name, long personid = -1) = 0;
    virtual bool AddDiscToFolder(long dvdid, long folderid, long personid = -1) = 0;
    // The folder is created at the top level when new.
    virtual bool AddDiscToFolderByName(long dvdid, const std::string &folderName, long personid = -1) = 0;
    virtual bool RemoveDiscFromFolder(long dvdid, long folderid, long personid = -1) = 0;
    virtual bool RemoveDiscFromFolderByName(long dvdid, const std::string &folderName, long personid = -1) = 0;
    virtual bool IsDiscInFolder(long dvdid, long folderid, long personid = -1) = 0;
    virtual bool IsDiscInFolderByName(long dvdid, const std::string &folderName, long personid = -1) = 0;

protected:
    ~IFolders() = default;
};
