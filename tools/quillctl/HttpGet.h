// The one web request quillctl makes: a GET over HTTP or HTTPS with libcurl,
// answered as a TMDb lookup takes it. quillctl links no Qt, and libcurl is
// the machine's own HTTPS client with its certificate store.
#pragma once

#include <string>

#include "filter/Tmdb.h"

// Fetches `url` (redirects not followed, at most 4 MB, 10 s to connect and
// 30 s in all). A transport failure comes back as noNetwork or timedOut;
// any HTTP status is an answer.
quill::tmdb::Answer HttpGet(const std::string &url);
