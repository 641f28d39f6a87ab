#include "db/ContentStamp.h"

#include "db/PgConnection.h"
#include "db/QuillDatabase.h"

namespace quill {

std::string ContentStamp(CQuillDatabase &db)
{
    if (!db.IsOpen())
        return {};
    const std::string place = db.GetPath() + '\n' + std::to_string(db.GetCurrentPersonId()) + '\n';
    if (auto *server = dynamic_cast<CPgConnection *>(&db.Connection())) {
        const std::string stamp = server->ContentStamp();
        return stamp.empty() ? stamp : place + stamp;
    }
    if (!db.FileConnection())
        return {};
    // Rows this connection changed, and the count of commits by others.
    const CDbValue changes =
        db.Connection().QueryValue("SELECT total_changes() || ' ' || data_version FROM pragma_data_version");
    if (changes.IsNull())
        return {};
    return place + changes.AsText();
}

} // namespace quill
