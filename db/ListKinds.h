// The named lists and the link tables, addressed generically by kind.
//
// Errors: lookups of an unknown kind give null; nothing here throws.
#pragma once

#include <cstddef>

enum ListKind {
    kindMovie = 0,
    kindFeature = 1,
    kindActor = 2,
    kindDirector = 3,
    kindStudio = 4,
    kindCategory = 5,
    kindVendor = 6,
    kindPriority = 7,
    kindLanguage = 8,
    kindPerson = 9,
    kindEdition = 10,
    kindLocation = 11,
    kindProducer = 12,
    kindWriter = 13,
    kindComposer = 14,
    kindAlias = 15,
    kindCinematographer = 16,
    kindCountry = 17,
    kindFolder = 18,
    kindDiscType = 19,
    kindFormat = 20,
    kindAward = 21,
    kindAwardCategory = 22,
};
constexpr int kListKindCount = 23;

// How ids of a list are passed to the engine.
enum ListIdType { idLong, idInteger, idByte };

struct ListKindInfo {
    ListKind kind;
    const char *singular;
    const char *plural;
    const char *table;      // bracketed
    const char *idColumn;   // bracketed
    const char *nameColumn; // bracketed
    const char *idIndex;    // unbracketed; null for kindMovie
    const char *nameIndex;  // unbracketed; null for kindMovie
    ListIdType idType;
};

enum LinkKind {
    linkCategory = 0,
    linkDirector = 1,
    linkProducer = 2,
    linkComposer = 3,
    linkWriter = 4,
    linkSubtitle = 5,
    linkFeature = 6,
    linkAlias = 7,
    linkCinematographer = 8,
};
constexpr int kLinkKindCount = 9;

enum LinkOwner { ownerMovie, ownerDisc };

struct LinkKindInfo {
    LinkKind kind;
    LinkOwner owner;
    ListKind list;
    const char *table;        // bracketed
    const char *linkedColumn; // bracketed
    const char *ownerColumn;  // bracketed
    const char *seekIndex;    // unbracketed (owner, linked)
};

extern const ListKindInfo kListKindInfo[kListKindCount];
extern const LinkKindInfo kLinkKindInfo[kLinkKindCount];

// Lookups by value (rows are searched in order); null for an unknown value.
const ListKindInfo *GetListKindInfo(ListKind kind);
const LinkKindInfo *GetLinkKindInfo(LinkKind kind);
const LinkKindInfo *GetLinkKindInfoForList(ListKind kind);

#include <string>
namespace quill {
// "[name]" -> "name".
std::string Unbracket(const char *bracketed);
} // namespace quill
