// The HTTP GET behind the helper library's page fetch: one libcurl easy
// handle per call, so calls from several threads never share state.
#pragma once

namespace fetch {

struct PageClientOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 60000;
};

// Fetches the URL into the buffer (at most size bytes, the rest untouched)
// and returns the HTTP status; 0 when no answer arrived, -1 for bad
// arguments. A longer page is cut at the buffer's end and still gives its
// status. Only http, no redirects; loopback addresses bypass any proxy.
int FetchIntoBuffer(const char* url, char* buffer, int size, const PageClientOptions& options = {});

}  // namespace fetch
