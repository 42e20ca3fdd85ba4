// A small SMTP server on 127.0.0.1 for tests: one session at a time, with
// STARTTLS on a certificate for 127.0.0.1 made when the server starts (its
// PEM file is the only trusted CA a test gives the client). It logs every
// command with whether TLS was on, keeps each message it accepted, and stops
// by itself at its deadline.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct SmtpCommand {
    std::string line;  // as sent, without CR LF
    bool overTls = false;
};

struct SmtpTestOptions {
    bool offerStartTls = true;  // false: a server that offers AUTH in the clear
    std::chrono::seconds deadline{30};
};

class SmtpTestServer {
public:
    explicit SmtpTestServer(SmtpTestOptions options = {});
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int Port() const { return port_; }
    // The self-signed certificate the server presents, as a PEM file.
    const std::filesystem::path& CertificateFile() const { return certFile_; }

    std::vector<SmtpCommand> Commands() const;
    std::vector<std::string> Messages() const;  // the DATA of each accepted mail

private:
    void Serve();
    void Session(int fd);

    SmtpTestOptions options_;
    int listenFd_ = -1;
    int port_ = 0;
    std::filesystem::path dir_;
    std::filesystem::path certFile_;
    void* sslContext_ = nullptr;
    std::atomic<bool> stop_{false};
    std::chrono::steady_clock::time_point deadline_;
    mutable std::mutex mutex_;
    std::vector<SmtpCommand> commands_;
    std::vector<std::string> messages_;
    std::thread thread_;
};

}  // namespace testsupport
