/*
 * Performs one blocking GET with libcurl and folds the outcome into an Answer. OnBody collects the
 * body into answer.body up to a cap, and OnHeader copies the Retry-After value into
 * answer.retryAfter. The result code then decides between an HTTP status and a transport failure.
 * libcurl's global setup runs once per process, on the first call; each call makes and frees its
 * own easy handle.
 */
#include "HttpGet.h"

#include <cctype>
#include <cstring>

#include <curl/curl.h>

namespace {

// 4 * 1024 * 1024 = 4,194,304 bytes of body at most.
constexpr size_t kMaxBody = 4 * 1024 * 1024;

// A chunk refused here makes curl_easy_perform fail, so HttpGet reports noNetwork and clears the
// partial body.
size_t OnBody(char *data, size_t size, size_t count, void *user)
{
    auto *body = static_cast<std::string *>(user);
    const size_t n = size * count;
    if (body->size() + n > kMaxBody)
        return 0; // ends the transfer with an error: no answer is that long
    body->append(data, n);
    return n;
}

// Called once per header line, with no terminating NUL. The name is matched case-insensitively,
// and the value is trimmed of blanks and the line end: "Retry-After:  120\r\n" gives "120". A
// later matching line overwrites an earlier one.
size_t OnHeader(char *data, size_t size, size_t count, void *user)
{
    const size_t n = size * count;
    static const char kName[] = "retry-after:";
    const size_t nameLength = sizeof kName - 1;
    // A line no longer than the name itself has no value and is passed over.
    if (n > nameLength) {
        bool match = true;
        for (size_t i = 0; i < nameLength && match; ++i)
            match = std::tolower(static_cast<unsigned char>(data[i])) == kName[i];
        if (match) {
            std::string value(data + nameLength, n - nameLength);
            const size_t first = value.find_first_not_of(" \t");
            const size_t last = value.find_last_not_of(" \t\r\n");
            *static_cast<std::string *>(user) =
                first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
    }
    return n;
}

} // namespace

quill::tmdb::Answer HttpGet(const std::string &url)
{
    // A function-local static, so the global init runs on the first call only; if it failed, every
    // later call reports noNetwork.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    quill::tmdb::Answer answer;
    CURL *curl = ready ? curl_easy_init() : nullptr;
    if (!curl) {
        answer.transport = quill::tmdb::Answer::noNetwork;
        return answer;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so a 3xx comes back as the answer's own status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "DVD Quill");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.retryAfter);
    const CURLcode result = curl_easy_perform(curl);
    // The status is read only after a completed transfer; on a failure the Answer keeps its
    // default status.
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        answer.status = static_cast<int>(status);
    } else {
        answer.transport =
            result == CURLE_OPERATION_TIMEDOUT ? quill::tmdb::Answer::timedOut : quill::tmdb::Answer::noNetwork;
        answer.body.clear();
    }
    curl_easy_cleanup(curl);
    return answer;
}
