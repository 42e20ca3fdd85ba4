// libquessa.so as a newer build for the update test of the real pair: the
// same page fetch, and every fetch noted as "pid URL status" in the file
// that $QUESSA_FETCH_LOG names, so the test sees which process loaded it.
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "exchange/fetch/page_client.h"

namespace {

__attribute__((constructor)) void InitCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
__attribute__((destructor)) void CleanupCurl() { curl_global_cleanup(); }

void NoteFetch(const char* url, int status) {
    const char* path = std::getenv("QUESSA_FETCH_LOG");
    if (path == nullptr || url == nullptr) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // One write a line: the fetches of several workers never mix.
    const std::string line = std::to_string(::getpid()) + " " + url + " " + std::to_string(status) + "\n";
    (void)::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetHtml3(const char* url, char* buffer, int size) {
    const int status = fetch::FetchIntoBuffer(url, buffer, size);
    NoteFetch(url, status);
    return status;
}
