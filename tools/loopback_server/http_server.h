// A small HTTP/1.1 server on 127.0.0.1. It listens on an ephemeral port (or
// a given one), answers each path from a script (status, body, headers,
// delay), logs every request, closes each connection after one answer and
// stops by itself once its deadline has passed, so a test that forgets it
// can never hang. The destructor stops it cleanly.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace loopback {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // before '?'
    std::string query;   // after '?', still encoded
    HttpHeaders headers;
    std::string body;

    // First header of that name (case-insensitive), or "".
    std::string Header(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    HttpHeaders headers;                 // sent in addition to Content-Length and Connection
    std::chrono::milliseconds delay{0};  // before the answer is written
    // When set, the body goes one byte at a time with this pause before
    // each byte: a server that trickles but never stalls.
    std::chrono::milliseconds drip{0};
    // When set, these bytes are written verbatim in place of a formed answer
    // (broken answers); an empty raw text with closeWithoutAnswer drops the
    // connection.
    std::string raw;
    bool closeWithoutAnswer = false;

    static HttpResponse Of(int status, std::string body, HttpHeaders headers = {}) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        r.headers = std::move(headers);
        return r;
    }
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// A deadline that never comes: the server runs until Stop(), as the sample
// server does while the program it serves is open.
inline constexpr std::chrono::milliseconds kNoDeadline = std::chrono::milliseconds::max();

class HttpServer {
public:
    // Starts listening at once; throws std::runtime_error if it cannot.
    // port 0 (tests) takes an ephemeral port; the sample server asks for a fixed one.
    // deadline: from now on, or kNoDeadline.
    explicit HttpServer(std::chrono::milliseconds deadline = std::chrono::seconds(60), uint16_t port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t port() const { return port_; }
    std::string BaseUrl() const;                       // "http://127.0.0.1:<port>"
    std::string Url(const std::string& target) const;  // BaseUrl() + target ("/x.php?a=1")

    // A fixed answer for one path (the part before '?'), replacing any earlier one.
    void SetResponse(const std::string& path, HttpResponse response);
    // A computed answer for one path; used when no fixed answer is set.
    void SetHandler(const std::string& path, HttpHandler handler);
    // The answer for every path without its own; by default a 404.
    void SetDefaultHandler(HttpHandler handler);

    std::vector<HttpRequest> Requests() const;
    std::vector<HttpRequest> RequestsFor(const std::string& path) const;
    void ClearRequests();

    // Waits until at least count requests are logged; false at the time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Waits until at most count connection threads are held, running or not
    // yet joined; false at the time-out. Finished ones are joined as the
    // server goes on accepting.
    bool WaitForConnectionThreads(std::size_t count, std::chrono::milliseconds timeout) const;

    // Stops accepting, ends delays early and joins every thread. Idempotent.
    void Stop();
    bool stopped() const { return stopping_; }
    // Waits until the server stops (by Stop() or at its deadline); false at the time-out.
    bool WaitUntilStopped(std::chrono::milliseconds timeout) const;

private:
    void AcceptLoop();
    void JoinFinishedConnections();
    void Serve(int fd);
    HttpResponse Answer(const HttpRequest& request);
    bool SleepUnlessStopped(std::chrono::milliseconds delay);

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    std::map<std::string, HttpResponse> responses_;
    std::map<std::string, HttpHandler> handlers_;
    HttpHandler defaultHandler_;
    std::vector<HttpRequest> requests_;

    mutable std::mutex threadsMutex_;
    mutable std::condition_variable threadsChanged_;
    std::map<std::thread::id, std::thread> connections_;
    std::vector<std::thread::id> finished_;  // their work done, to be joined
    std::thread acceptThread_;
};

}  // namespace loopback
