#include "tools/loopback_server/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace loopback {
namespace {

// This bounds how long the accept and read loops take to notice stopping_ or the deadline.
constexpr int kPollMs = 50;
// A connection whose request is incomplete this long after it starts being read is closed without
// an answer.
constexpr auto kReadTimeout = std::chrono::seconds(10);
// Once more than this is buffered without a complete request, the connection is dropped.
constexpr size_t kMaxRequestBytes = 16 * 1024 * 1024;

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Leading space and tab are removed; at the end a trailing \r is removed as well. An all-blank
// string gives "".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Any status not listed is sent with the phrase "Status".
const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. EINTR is retried.
// Any other failure, or a zero-byte send, ends with false, and the SO_SNDTIMEO set on accept makes
// a stalled client fail here.
bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Parses "METHOD target HTTP/1.x" and the header lines; false if malformed.
bool ParseHead(const std::string& head, HttpRequest& request) {
    // The request line must have two spaces; the text after the second is ignored, so the version
    // is not checked. Example: "GET /daily.php?mrkt=SS HTTP/1.1" gives path "/daily.php" and query
    // "mrkt=SS". Header lines without a colon are skipped, and repeated headers are kept in order.
    size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    size_t s1 = line.find(' ');
    // When s1 is npos, find(' ', npos) also returns npos, so the check below catches both.
    size_t s2 = line.find(' ', s1 == std::string::npos ? s1 : s1 + 1);
    if (s1 == std::string::npos || s2 == std::string::npos) return false;
    request.method = line.substr(0, s1);
    request.target = line.substr(s1 + 1, s2 - s1 - 1);
    size_t q = request.target.find('?');
    request.path = request.target.substr(0, q);
    request.query = q == std::string::npos ? "" : request.target.substr(q + 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string h = head.substr(pos, end - pos);
        size_t colon = h.find(':');
        if (colon != std::string::npos)
            request.headers.emplace_back(Trim(h.substr(0, colon)), Trim(h.substr(colon + 1)));
        pos = end + 2;
    }
    return true;
}

}  // namespace

// Returns the first header whose name matches ignoring case, or "" when there is none.
std::string HttpRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return "";
}

// The deadline is an absolute time fixed at construction, not at each request.
HttpServer::HttpServer(std::chrono::milliseconds deadline, uint16_t port)
    // now + kNoDeadline would overflow into the past.
    : deadline_(deadline == kNoDeadline ? std::chrono::steady_clock::time_point::max()
                                        : std::chrono::steady_clock::now() + deadline) {
    defaultHandler_ = [](const HttpRequest&) {
        HttpResponse r;
        r.status = 404;
        r.body = "not found";
        return r;
    };
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("loopback http server: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    // Port 0 lets the kernel choose a free port.
    if (port != 0) {
        // A fixed port is bound again right after an earlier run ended.
        const int reuse = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    }
    socklen_t len = sizeof addr;
    // getsockname reads back the kernel-chosen port so port_ is right for port 0 too.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("loopback http server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    // The thread starts last, after port_ and listenFd_ are set, which AcceptLoop relies on.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string HttpServer::Url(const std::string& target) const { return BaseUrl() + target; }

void HttpServer::SetResponse(const std::string& path, HttpResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[path] = std::move(response);
}

void HttpServer::SetHandler(const std::string& path, HttpHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = std::move(handler);
}

void HttpServer::SetDefaultHandler(HttpHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    defaultHandler_ = std::move(handler);
}

std::vector<HttpRequest> HttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<HttpRequest> HttpServer::RequestsFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HttpRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

// This counts every recorded request, including those from before the call, until ClearRequests.
bool HttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// stopping_ is set either by Stop or by the accept loop when the deadline passes.
bool HttpServer::WaitUntilStopped(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, timeout, [this] { return stopping_.load(); });
}

void HttpServer::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

// stopping_ is set under mutex_ so a waiter that has just checked the predicate cannot miss the
// notify. The accept thread is joined first, so no connection is added after the swap. Connection
// threads are joined outside threadsMutex_ because each one takes it as its last step. A second
// call finds nothing to join and the socket already closed.
void HttpServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    std::map<std::thread::id, std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        threads.swap(connections_);
        finished_.clear();
    }
    for (auto& [id, t] : threads) t.join();
    threadsChanged_.notify_all();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
}

// Finished threads count until the accept loop or Stop joins and removes them.
bool HttpServer::WaitForConnectionThreads(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(threadsMutex_);
    return threadsChanged_.wait_for(lock, timeout, [&] { return connections_.size() <= count; });
}

// Threads are moved out under the lock and joined after it is released, since a finishing thread
// may still be holding threadsMutex_.
void HttpServer::JoinFinishedConnections() {
    std::vector<std::thread> done;
    {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        for (const std::thread::id id : finished_) {
            const auto found = connections_.find(id);
            if (found == connections_.end()) continue;
            done.push_back(std::move(found->second));
            connections_.erase(found);
        }
        finished_.clear();
    }
    for (auto& t : done) t.join();
    if (!done.empty()) threadsChanged_.notify_all();
}

void HttpServer::AcceptLoop() {
    while (!stopping_) {
        JoinFinishedConnections();
        // Once the deadline passes, the flag is set under mutex_ and waiters are woken, the same
        // way Stop does it.
        if (std::chrono::steady_clock::now() >= deadline_) {
            // Past the deadline: refuse further connections by closing the socket.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
            break;
        }
        pollfd p{listenFd_, POLLIN, 0};
        // The short poll lets the loop re-check stopping_ and the deadline instead of blocking in
        // accept.
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A client that stops reading must not hold Stop() forever.
        timeval sendTimeout{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
        // Held while the thread is stored, so its own last step (noting
        // that it finished) comes after.
        std::lock_guard<std::mutex> lock(threadsMutex_);
        std::thread connection([this, fd] {
            Serve(fd);
            ::close(fd);
            std::lock_guard<std::mutex> done(threadsMutex_);
            finished_.push_back(std::this_thread::get_id());
        });
        // The id is read before the move. The thread cannot record its end before this emplace,
        // because the lock is still held.
        const std::thread::id id = connection.get_id();
        connections_.emplace(id, std::move(connection));
    }
    ::shutdown(listenFd_, SHUT_RDWR);
}

// The wait is capped at deadline_. The result is false only once stopping_ is set, so reaching the
// deadline before the accept loop notices it still returns true.
bool HttpServer::SleepUnlessStopped(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto until = std::min(std::chrono::steady_clock::now() + delay, deadline_);
    wake_.wait_until(lock, until, [this] { return stopping_.load(); });
    return !stopping_;
}

// Data is read until the blank line and then until Content-Length more bytes have arrived.
// Example: a head ending at offset 100 with Content-Length 5 needs 109 bytes. A missing
// Content-Length means no body, and a malformed head closes the connection without an answer.
void HttpServer::Serve(int fd) {
    std::string data;
    size_t headEnd = std::string::npos;
    size_t need = 0;
    auto giveUp = std::chrono::steady_clock::now() + kReadTimeout;
    char buf[16384];
    while (true) {
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                HttpRequest probe;
                if (!ParseHead(data.substr(0, headEnd), probe)) return;
                std::string length = probe.Header("Content-Length");
                need = headEnd + 4 + (length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10));
            }
        }
        if (headEnd != std::string::npos && data.size() >= need) break;
        // Stopping, an oversized buffer or the read timeout all drop the connection without an
        // answer or a recorded request.
        if (stopping_ || data.size() > kMaxRequestBytes || std::chrono::steady_clock::now() >= giveUp) return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data.append(buf, static_cast<size_t>(n));
    }

    HttpRequest request;
    // The head is parsed again into a fresh request, since the probe was only used to learn the
    // length. Bytes beyond need are discarded.
    ParseHead(data.substr(0, headEnd), request);
    request.body = data.substr(headEnd + 4, need - headEnd - 4);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The request is recorded before it is answered, so tests see it even when the answer is
        // delayed, dropped or raw.
        requests_.push_back(request);
    }
    wake_.notify_all();

    HttpResponse response = Answer(request);
    // If the server stops during the delay, the connection closes with nothing sent.
    if (response.delay.count() > 0 && !SleepUnlessStopped(response.delay)) return;
    if (response.closeWithoutAnswer) return;
    // A raw response is sent byte for byte, with no status line or headers added.
    if (!response.raw.empty()) {
        SendAll(fd, response.raw);
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status) + "\r\n";
    bool hasType = false;
    for (const auto& [key, value] : response.headers) {
        out += key + ": " + value + "\r\n";
        hasType = hasType || EqualsIgnoreCase(key, "Content-Type");
    }
    // Content-Type is added only when the handler set none.
    if (!hasType) out += "Content-Type: text/html\r\n";
    // Content-Length always gives the body size, also for HEAD, where the body itself is left out.
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    const bool withBody = request.method != "HEAD";
    if (withBody && response.drip.count() == 0) out += response.body;
    if (!SendAll(fd, out)) return;
    // Drip mode sends one byte per drip interval and stops as soon as the server stops or a send
    // fails.
    if (withBody && response.drip.count() > 0) {
        for (const char byte : response.body) {
            if (!SleepUnlessStopped(response.drip) || !SendAll(fd, std::string(1, byte))) return;
        }
    }
    ::shutdown(fd, SHUT_WR);
}

// A fixed response for the path wins over a handler, and a handler wins over the default. The
// handler is copied and called outside mutex_, so it may call back into the server, and a slow
// handler does not block others.
HttpResponse HttpServer::Answer(const HttpRequest& request) {
    HttpHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto fixed = responses_.find(request.path);
        if (fixed != responses_.end()) return fixed->second;
        auto computed = handlers_.find(request.path);
        handler = computed != handlers_.end() ? computed->second : defaultHandler_;
    }
    return handler(request);
}

}  // namespace loopback
