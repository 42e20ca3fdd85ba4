// The loopback HTTP server itself: scripted answers, the request log, delays
// cut short by Stop(), the deadline after which it refuses connections and
// its connection threads joined as they end.
#include "tools/loopback_server/http_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using loopback::HttpRequest;
using loopback::HttpResponse;
using loopback::HttpServer;

// code is curl's transfer result; status stays 0 when no response arrived.
struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// Returning every byte tells curl to go on; any other count would abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Reply Get(const std::string& url, const char* postFields = nullptr) {
    Reply r;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps any proxy set in the environment out of loopback requests; the 5 s timeout bounds each
    // call.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    // Setting post fields makes the request a POST.
    if (postFields) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postFields);
    r.code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    return r;
}

// A path can be answered by a fixed response or by a handler that sees the request.
TEST(HttpServer, AnswersScriptedPathsAndLogsRequests) {
    HttpServer server;
    server.SetResponse("/a.php", HttpResponse::Of(200, "alpha", {{"X-Test", "1"}}));
    server.SetHandler("/echo",
                      [](const HttpRequest& req) { return HttpResponse::Of(201, req.method + ":" + req.body); });

    // The query is logged raw, still percent-encoded, as the later check on log[0] shows.
    Reply a = Get(server.Url("/a.php?x=1&y=%20"));
    EXPECT_EQ(a.code, CURLE_OK);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, "alpha");

    Reply echo = Get(server.Url("/echo"), "k=v");
    EXPECT_EQ(echo.status, 201);
    EXPECT_EQ(echo.body, "POST:k=v");

    // An unscripted path gets 404 and is still logged, which is why the log holds three requests.
    Reply missing = Get(server.Url("/none"));
    EXPECT_EQ(missing.status, 404);

    auto log = server.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].path, "/a.php");
    EXPECT_EQ(log[0].query, "x=1&y=%20");
    EXPECT_EQ(log[0].Header("host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(server.RequestsFor("/echo").size(), 1u);
}

TEST(HttpServer, RawAndDroppedAnswers) {
    HttpServer server;
    HttpResponse raw, drop;
    // raw bytes go out as written, so they must form a whole HTTP answer; closeWithoutAnswer makes
    // curl fail instead.
    raw.raw = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi";
    drop.closeWithoutAnswer = true;
    server.SetResponse("/raw", raw);
    server.SetResponse("/drop", drop);
    EXPECT_EQ(Get(server.Url("/raw")).body, "hi");
    EXPECT_NE(Get(server.Url("/drop")).code, CURLE_OK);
}

TEST(HttpServer, StopCutsDelaysShort) {
    auto start = std::chrono::steady_clock::now();
    {
        HttpServer server;
        HttpResponse slow = HttpResponse::Of(200, "late");
        slow.delay = std::chrono::seconds(30);
        server.SetResponse("/slow", slow);
        // The client waits in its own thread. Its 5 s curl timeout is shorter than the 10 s bound,
        // so the bound catches a Stop or destructor that waits out the 30 s delay.
        std::thread client([&] { Get(server.Url("/slow")); });
        EXPECT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
        server.Stop();
        client.join();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(HttpServer, RefusesConnectionsAfterItsDeadline) {
    HttpServer server(std::chrono::milliseconds(100));
    server.SetResponse("/a", HttpResponse::Of(200, "a"));
    // A 100 ms deadline stops the server by itself; a later request must not get 200.
    ASSERT_TRUE(server.WaitUntilStopped(std::chrono::seconds(5)));
    EXPECT_NE(Get(server.Url("/a")).status, 200);
}

// The sample server under scripts/run runs as long as the program: a
// deadline that never comes must not wrap round into one long past.
TEST(HttpServer, WithoutDeadlineServesUntilStopped) {
    HttpServer server(loopback::kNoDeadline);
    server.SetResponse("/a", HttpResponse::Of(200, "a"));
    EXPECT_EQ(Get(server.Url("/a")).status, 200);
    // The server is still running after serving, and only Stop stops it.
    EXPECT_FALSE(server.stopped());
    server.Stop();
    EXPECT_TRUE(server.stopped());
}

// A long-running server (the sample server runs for hours) must not pile
// up one thread per connection until it stops.
TEST(HttpServer, FinishedConnectionsAreJoinedAsTheyEnd) {
    HttpServer server;
    server.SetResponse("/a", HttpResponse::Of(200, "a"));
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Get(server.Url("/a")).status, 200);
    // After twenty requests in a row, no connection thread may be left within 5 s.
    EXPECT_TRUE(server.WaitForConnectionThreads(0, std::chrono::seconds(5)));
    EXPECT_EQ(server.Requests().size(), 20u);
}

}  // namespace
