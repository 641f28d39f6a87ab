#include "db/ContentStamp.h"

#include "db/QuillDatabase.h"

namespace quill {

std::string ContentStamp(CQuillDatabase &db)
{
    // Only a file counts its commits; on another engine nothing is kept.
    if (!db.IsOpen() || !db.FileConnection())
        return {};
    // Rows this connection changed, and the count of commits by others.
    const CDbValue changes =
        db.Connection().QueryValue("SELECT total_changes() || ' ' || data_version FROM pragma_data_version");
    if (changes.IsNull())
        return {};
    return db.GetPath() + '\n' + std::to_string(db.GetCurrentPersonId()) + '\n' + changes.AsText();
}

} // namespace quill
