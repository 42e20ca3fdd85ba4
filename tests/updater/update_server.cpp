// A loopback update server for the update test of the real pair: it lists
// the given files in /2/md5list.txt with their MD5 and serves each under
// /2/ at its relative path. Every request goes as one line
// ("GET /2/md5list.txt 200") to the log file.
//
//   update_server --port-file PATH --log PATH --seconds N RELPATH=FILE...
//
// Listens on 127.0.0.1 at a port the system picks, writes "127.0.0.1:PORT"
// to the port file once it serves, and stops on SIGTERM, SIGINT or SIGHUP,
// or after N seconds.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/loopback_server/http_server.h"
#include "tools/loopback_server/port_file.h"
#include "updater/md5.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: update_server --port-file PATH --log PATH --seconds N RELPATH=FILE...\n");
    return 2;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return static_cast<bool>(in);
}

void AppendLine(const std::string& path, const std::string& line) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string text = line + "\n";
    (void)::write(fd, text.data(), text.size());
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    std::string portFile, log;
    long seconds = 0;
    std::map<std::string, std::string> files;  // request path -> content
    std::string list;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port-file") == 0 && i + 1 < argc) {
            portFile = argv[++i];
        } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            log = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::strtol(argv[++i], nullptr, 10);
        } else if (const char* equals = std::strchr(argv[i], '='); equals != nullptr && equals != argv[i]) {
            const std::string relative(argv[i], static_cast<std::size_t>(equals - argv[i]));
            std::string content;
            if (!ReadFile(equals + 1, content)) {
                std::fprintf(stderr, "update_server: cannot read %s\n", equals + 1);
                return 1;
            }
            list += updater::Md5OfFile(equals + 1) + " " + relative + "\r\n";
            files["/2/" + relative] = std::move(content);
        } else {
            return Usage();
        }
    }
    if (portFile.empty() || log.empty() || seconds < 1 || files.empty()) return Usage();
    files["/2/md5list.txt"] = list;

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    loopback::HttpServer server{std::chrono::seconds(seconds)};
    server.SetDefaultHandler([&files, &log](const loopback::HttpRequest& request) {
        const auto found = files.find(request.path);
        const loopback::HttpResponse answer =
            found == files.end() ? loopback::HttpResponse::Of(404, "") : loopback::HttpResponse::Of(200, found->second);
        AppendLine(log, request.method + " " + request.target + " " + std::to_string(answer.status));
        return answer;
    });
    if (!loopback::WritePortFile(portFile, "127.0.0.1:" + std::to_string(server.port()))) {
        std::fprintf(stderr, "update_server: cannot write %s\n", portFile.c_str());
        return 1;
    }

    timespec limit{static_cast<time_t>(seconds), 0};
    siginfo_t info{};
    sigtimedwait(&stop, &info, &limit);
    server.Stop();
    return 0;
}
