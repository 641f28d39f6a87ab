// The disc formats: the ones every new collection lists, the other
// spellings by which imports and sites name them, and the rows an older
// collection gains.
//
// Errors: CanonicalFormatName never throws; the two collection operations
// answer false or -1 and leave the engine's text with the collection.
#pragma once

#include <string>

class CQuillDatabase;

namespace quill {

// In id order (0..5) in a new collection.
extern const char *const kDiscFormatNames[6];

// The listed spelling of a format written another way ("BD", "Blu Ray",
// "Ultra HD Blu-ray", "LD" ...: letter case, blanks and hyphens aside);
// any other text comes back unchanged.
std::string CanonicalFormatName(const std::string &text);

// Adds the formats of kDiscFormatNames that the collection does not list
// under any spelling, in one transaction; running it again adds nothing.
bool AddMissingFormats(CQuillDatabase &db);

// The id of a disc format by name: the name as listed, else the listed row
// of the same format under another spelling ("Blu Ray" finds "BD"), else
// (create) a new row under the usual spelling. -1 when absent and not created.
long LookupFormat(CQuillDatabase &db, const std::string &name, bool create);

} // namespace quill
