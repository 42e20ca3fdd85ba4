/*
 * Performs one HTTP GET per call on its own libcurl easy handle. WriteIntoBuffer writes the body
 * straight into the caller's buffer through a Sink that tracks how much is filled and whether the
 * page was cut. The status is read only when the transfer finished, or when it stopped solely
 * because the buffer filled.
 */
#include "exchange/fetch/page_client.h"

#include <curl/curl.h>

#include <cstring>

namespace fetch {
namespace {

struct Sink {
    char* buffer;
    size_t capacity;
    size_t used = 0;
    bool cut = false;
};

size_t WriteIntoBuffer(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<Sink*>(userdata);
    size_t bytes = size * count;
    // With capacity 10 and 8 used, a 5-byte chunk copies 2 bytes, marks the sink cut and returns
    // 0, which libcurl takes as a write error, so it stops.
    size_t room = sink->capacity - sink->used;
    if (bytes > room) {
        std::memcpy(sink->buffer + sink->used, data, room);
        sink->used = sink->capacity;
        sink->cut = true;
        return 0;  // stop the transfer: the buffer is full
    }
    std::memcpy(sink->buffer + sink->used, data, bytes);
    sink->used += bytes;
    return bytes;
}

}  // namespace

int FetchIntoBuffer(const char* url, char* buffer, int size, const PageClientOptions& options) {
    if (url == nullptr || buffer == nullptr || size <= 0) return -1;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return 0;
    Sink sink{buffer, static_cast<size_t>(size)};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // A proxy from the environment still serves outside hosts, never loopback.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteIntoBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Any other failure leaves status 0, meaning no answer.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.cut))
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return static_cast<int>(status);
}

}  // namespace fetch
