/*
 * Runs a test SMTP server on a loopback port, one connection at a time. The constructor makes a
 * temporary directory holding a fresh self-signed certificate and key, loads them into a TLS
 * context, binds an ephemeral port and only then starts the thread running Serve, which reads the
 * members already set. Serve accepts connections until stopped or past the deadline and hands each
 * to Session, which answers line by line and can switch the socket to TLS. Commands and Messages
 * copy the logs under mutex_, which Session also takes.
 */
#include "tests/support/smtp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace testsupport {
namespace {

// A key and a self-signed certificate for 127.0.0.1 that may act as its own CA.
void MakeCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    // The version field counts from zero, so 2 makes a version 3 certificate, which the extensions
    // below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago until a day ahead, so a client whose clock is a little behind still
    // accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // The issuer equals the subject, and ctx names the certificate as its own issuer, so it is
    // self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE",
                            "keyUsage=critical,digitalSignature,keyEncipherment,keyCertSign"}) {
        std::string text = ext;
        const auto eq = text.find('=');
        X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &ctx, text.substr(0, eq).c_str(), text.substr(eq + 1).c_str());
        X509_add_ext(cert, e, -1);
        X509_EXTENSION_free(e);
    }
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(c, cert);
    std::fclose(c);
    FILE* k = std::fopen(keyFile.c_str(), "w");
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}

// One connection, plain or upgraded to TLS.
struct Connection {
    int fd = -1;
    SSL* ssl = nullptr;
    std::string buffered;

    // Returns one line without its CR LF and keeps the later bytes in buffered. It returns false
    // on timeout, close or error, and a last line without CR LF is never returned.
    bool ReadLine(std::string& line) {
        while (true) {
            const auto end = buffered.find("\r\n");
            if (end != std::string::npos) {
                line = buffered.substr(0, end);
                buffered.erase(0, end + 2);
                return true;
            }
            char chunk[4096];
            int n = 0;
            if (ssl != nullptr) {
                n = SSL_read(ssl, chunk, sizeof chunk);
            } else {
                pollfd p{fd, POLLIN, 0};
                // Plain reads wait at most 5 s here; TLS reads rely on the SO_RCVTIMEO that Serve
                // sets on the socket.
                if (poll(&p, 1, 5000) <= 0) return false;
                n = static_cast<int>(recv(fd, chunk, sizeof chunk, 0));
            }
            if (n <= 0) return false;
            buffered.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE in the test process.
    void Write(const std::string& text) {
        if (ssl != nullptr)
            SSL_write(ssl, text.data(), static_cast<int>(text.size()));
        else
            send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    }
};

}  // namespace

SmtpTestServer::SmtpTestServer(SmtpTestOptions options) : options_(options) {
    char pattern[] = "/tmp/smtp-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary directory");
    dir_ = pattern;
    certFile_ = dir_ / "server.pem";
    const auto keyFile = dir_ / "server.key";
    MakeCertificate(certFile_, keyFile);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_file(ctx, certFile_.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("no test certificate");
    sslContext_ = ctx;

    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a port; getsockname reads the chosen port back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 8) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("cannot listen");
    port_ = ntohs(addr.sin_port);
    deadline_ = std::chrono::steady_clock::now() + options_.deadline;
    thread_ = std::thread([this] { Serve(); });
}

SmtpTestServer::~SmtpTestServer() {
    // stop_ is seen only between connections, so the join may wait for a session to end through
    // its 5 s read timeout. The socket and TLS context are freed only after the join because Serve
    // and Session use them.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listenFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(sslContext_));
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<SmtpCommand> SmtpTestServer::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::string> SmtpTestServer::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

void SmtpTestServer::Serve() {
    while (!stop_ && std::chrono::steady_clock::now() < deadline_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms poll keeps stop_ and the deadline checked often; after the deadline, no new
        // connection is accepted.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        timeval timeout{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        Session(fd);
        close(fd);
    }
}

void SmtpTestServer::Session(int fd) {
    Connection c;
    c.fd = fd;
    auto log = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only lines read by this loop are logged; AUTH replies and DATA lines are read inside
        // their branches and never reach commands_.
        commands_.push_back({line, c.ssl != nullptr});
    };
    c.Write("220 127.0.0.1 test ESMTP\r\n");
    std::string line;
    while (c.ReadLine(line)) {
        log(line);
        const std::string verb = line.substr(0, line.find(' '));
        if (verb == "EHLO" || verb == "HELO") {
            std::string answer = "250-127.0.0.1\r\n";
            // STARTTLS is offered only before TLS and with the option on; after the upgrade, or
            // with the option off, AUTH is offered instead.
            if (options_.offerStartTls && c.ssl == nullptr)
                answer += "250 STARTTLS\r\n";
            else
                answer += "250 AUTH PLAIN LOGIN\r\n";
            c.Write(answer);
        } else if (verb == "STARTTLS" && options_.offerStartTls && c.ssl == nullptr) {
            c.Write("220 go ahead\r\n");
            c.ssl = SSL_new(static_cast<SSL_CTX*>(sslContext_));
            SSL_set_fd(c.ssl, fd);
            if (SSL_accept(c.ssl) != 1) break;
            // Drops plain bytes read before the handshake so they are not taken as commands sent
            // over TLS.
            c.buffered.clear();
        } else if (verb == "AUTH") {
            // LOGIN gets two prompts and two reply lines, a bare "AUTH PLAIN" one, and PLAIN with
            // inline credentials none. Every path ends in 235, whatever was sent.
            if (line.find("LOGIN") != std::string::npos) {
                c.Write("334 VXNlcm5hbWU6\r\n");
                if (!c.ReadLine(line)) break;
                c.Write("334 UGFzc3dvcmQ6\r\n");
                if (!c.ReadLine(line)) break;
            } else if (line == "AUTH PLAIN") {
                c.Write("334 \r\n");
                if (!c.ReadLine(line)) break;
            }
            c.Write("235 authenticated\r\n");
        } else if (verb == "MAIL" || verb == "RCPT" || verb == "RSET" || verb == "NOOP") {
            c.Write("250 ok\r\n");
        } else if (verb == "DATA") {
            c.Write("354 go on\r\n");
            // Lines up to a lone "." are joined with CR LF; if the connection drops first, the
            // part received is still stored.
            std::string data;
            while (c.ReadLine(line) && line != ".") data += line + "\r\n";
            {
                std::lock_guard<std::mutex> lock(mutex_);
                messages_.push_back(data);
            }
            c.Write("250 queued\r\n");
        } else if (verb == "QUIT") {
            c.Write("221 bye\r\n");
            break;
        } else {
            c.Write("502 not here\r\n");
        }
    }
    // The plain socket is closed by Serve after Session returns.
    if (c.ssl != nullptr) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
    }
}

}  // namespace testsupport
