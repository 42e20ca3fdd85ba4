// libquessa.so: the helper library that the program loads from its own
// directory at start-up. It exports the page fetch only.
#include <curl/curl.h>

#include "exchange/fetch/page_client.h"

namespace {

// libcurl's global set-up is not safe to race, so it runs once when the
// library is loaded, on the loading (user-interface) thread before any worker.
__attribute__((constructor)) void InitCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
__attribute__((destructor)) void CleanupCurl() { curl_global_cleanup(); }

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetHtml3(const char* url, char* buffer, int size) {
    return fetch::FetchIntoBuffer(url, buffer, size);
}
