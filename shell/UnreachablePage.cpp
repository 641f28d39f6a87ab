/*
 * Builds the page shown in place of a site that would not load, and the internal address its
 * button leads to. ShowsUnreachablePage decides whether a failed load gets this page at all, and
 * UnreachablePageHtml then writes it with the address and reason HTML-encoded.
 * IsEnterByHandAddress lets the caller recognise a click on that button by its prefix.
 */
#include "shell/UnreachablePage.h"

#include "filter/TextUtil.h"
#include "pages/PageTemplate.h"

namespace quill {

namespace {

// Every outside text passes through here before it goes into the page.
std::string Text(const std::string &text)
{
    std::string encoded;
    EncodeHTML(text.c_str(), encoded);
    return encoded;
}

// The host of an address, or the address when it has none.
std::string HostOf(const std::string &address)
{
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos)
        return address;
    const size_t start = scheme + 3;
    const size_t end = address.find_first_of("/?#", start);
    return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

std::string EnterByHandAddress() { return std::string(kInternalPrefix) + "enter-by-hand/"; }

// rfind from position 0 tests only for a prefix, so anything beneath "enter-by-hand/" matches too.
bool IsEnterByHandAddress(const std::string &address) { return address.rfind(EnterByHandAddress(), 0) == 0; }

bool ShowsUnreachablePage(int errorCode, const std::string &address)
{
    // Addresses under the program's own prefix and data: addresses never get the page, nor does
    // error code -3.
    return errorCode != -3 && address.rfind(kInternalPrefix, 0) != 0 && address.rfind("data:", 0) != 0;
}

std::string UnreachablePageHtml(const std::string &address, const std::string &reason)
{
    const std::string host = HostOf(address);
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Site not reached</title><style>"
        "body{font-family:\"DejaVu Sans\",sans-serif;font-size:10pt;margin:2.5em;color:#222;background:#f4f3ef}"
        "h1{font-size:15pt;font-weight:normal}.why{color:#666}"
        "a.button{display:inline-block;margin-top:1em;padding:.5em 1.1em;background:#1f5f99;color:#fff;"
        "border-radius:4px;text-decoration:none}"
        "@media (prefers-color-scheme:dark){body{background:#1e1f22;color:#ddd}.why{color:#999}}"
        "</style></head><body>";
    html += "<h1>DVD Quill could not reach " + Text(host.empty() ? address : host) + "</h1>";
    html += "<p>The page <b>" + Text(address) + "</b> did not load";
    if (!reason.empty())
        html += ": <span class=\"why\">" + Text(reason) + "</span>";
    html += ".</p><p>The computer may be offline, or the site may be down or gone. "
            "You can try again later, or enter the film by hand with the New Movie Wizard.</p>";
    // The link is built by EnterByHandAddress, so IsEnterByHandAddress recognises it when clicked.
    html += "<a class=\"button\" href=\"" + EnterByHandAddress() + "\">Enter the film by hand...</a>";
    html += "</body></html>";
    return html;
}

} // namespace quill
