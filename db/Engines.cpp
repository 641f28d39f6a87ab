#include "db/Engines.h"

#include "db/PgConnection.h"
#include "db/SqliteConnection.h"

#include <cstdlib>
#include <utility>

namespace quill {

bool IsServerAddress(const std::string &address)
{
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

namespace {

// Where ":secret" of "user:secret@host" lies in a server address: the colon
// and the "@"; npos when the address has no password there.
std::pair<size_t, size_t> UserPasswordSpan(const std::string &address)
{
    const size_t start = address.find("://") + 3;
    const size_t end = address.find_first_of("/?", start);
    const size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
    if (at == std::string::npos || at < start)
        return {std::string::npos, std::string::npos};
    const size_t colon = address.find(':', start);
    if (colon == std::string::npos || colon > at)
        return {std::string::npos, std::string::npos};
    return {colon, at};
}

} // namespace

std::string ShownAddress(const std::string &address)
{
    if (!IsServerAddress(address))
        return address;
    std::string shown = address;
    if (const auto [colon, at] = UserPasswordSpan(address); colon != std::string::npos)
        shown.erase(colon, at - colon);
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

namespace {

// The password a server address carries, if any (user:secret@ or password=).
std::string AddressPassword(const std::string &address)
{
    if (const auto [colon, at] = UserPasswordSpan(address); colon != std::string::npos)
        return address.substr(colon + 1, at - colon - 1);
    for (size_t pos = address.find("password="); pos != std::string::npos; pos = address.find("password=", pos + 1))
        if (address[pos - 1] == '?' || address[pos - 1] == '&')
            return address.substr(pos + 9, address.find('&', pos) - pos - 9);
    return {};
}

void EraseAll(std::string &text, const std::string &part)
{
    if (part.empty())
        return;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 3))
        text.replace(pos, part.size(), "***");
}

} // namespace

std::string OpenFailureText(const std::string &address, const std::string &reason)
{
    std::string text = "Could not open file " + ShownAddress(address);
    if (!IsServerAddress(address) || reason.empty())
        return text;
    std::string shownReason = reason;
    EraseAll(shownReason, AddressPassword(address));
    if (const char *env = std::getenv("PGPASSWORD"))
        EraseAll(shownReason, env);
    return text + "\n\n" + shownReason;
}

std::unique_ptr<CDbConnection> MakeConnection(const std::string &address)
{
    if (IsServerAddress(address))
        return std::make_unique<CPgConnection>();
    return std::make_unique<CSqliteConnection>();
}

} // namespace quill
