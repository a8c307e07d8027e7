#pragma once

#include <curl/curl.h>

#include <memory>

namespace net::detail {

// An easy handle that is cleaned up however its transfer ends.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

}  // namespace net::detail
