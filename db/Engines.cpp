#include "db/Engines.h"

#include "db/PgConnection.h"
#include "db/SqliteConnection.h"

namespace quill {

bool IsServerAddress(const std::string &address)
{
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

std::string ShownAddress(const std::string &address)
{
    if (!IsServerAddress(address))
        return address;
    std::string shown = address;
    const size_t start = shown.find("://") + 3;
    const size_t end = shown.find_first_of("/?", start);
    const size_t at = shown.rfind('@', end == std::string::npos ? shown.size() : end);
    if (at != std::string::npos && at >= start) {
        const size_t colon = shown.find(':', start);
        if (colon != std::string::npos && colon < at)
            shown.erase(colon, at - colon);
    }
    // Query parameters: drop every password=... pair.
    const size_t query = shown.find('?');
    if (query != std::string::npos) {
        std::string kept;
        size_t pos = query + 1;
        while (pos <= shown.size()) {
            size_t amp = shown.find('&', pos);
            if (amp == std::string::npos)
                amp = shown.size();
            const std::string pair = shown.substr(pos, amp - pos);
            if (!pair.empty() && !pair.starts_with("password="))
                kept += (kept.empty() ? "" : "&") + pair;
            pos = amp + 1;
        }
        shown.erase(query);
        if (!kept.empty())
            shown += "?" + kept;
    }
    return shown;
}

std::unique_ptr<CDbConnection> MakeConnection(const std::string &address)
{
    if (IsServerAddress(address))
        return std::make_unique<CPgConnection>();
    return std::make_unique<CSqliteConnection>();
}

} // namespace quill
