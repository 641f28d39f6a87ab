/*
 * Joins the file path, the current person's id and the engine's stamp, one per line, into one
 * stamp.
 */
#include "db/ContentStamp.h"

#include "db/DbConnection.h"
#include "db/QuillDatabase.h"

namespace quill {

std::string ContentStamp(CQuillDatabase &db)
{
    if (!db.IsOpen())
        return {};
    const std::string stamp = db.Connection().ContentStamp();
    // An engine that gives no stamp yields an empty result, so nothing is kept.
    if (stamp.empty())
        return {};
    return db.GetPath() + '\n' + std::to_string(db.GetCurrentPersonId()) + '\n' + stamp;
}

} // namespace quill
