// A sample data server for trying the program without the real one: it
// answers login.php, code.php, divid.php, daily.php and pool.php on a
// loopback port with made-up data, and /2/md5list.txt with an empty list.
// Not a part of the installed program.
//
//   sample_server [--port N] [--port-file PATH] [--hours N | --no-deadline]
//
// Listens on 127.0.0.1 at the port (by default one the system picks),
// prints its address (127.0.0.1:PORT) on standard output, writes it to the
// port file when one is given, and serves until SIGTERM, SIGINT or SIGHUP,
// or for N hours (default 12, at most a week), so a test run that loses it
// does not leave it running for good. --no-deadline serves until a signal
// only: scripts/run stops it when the program ends. Exits with 3 when the
// port is taken.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/loopback_server/data_server.h"
#include "tools/loopback_server/port_file.h"
#include "tools/sample_server/sample_data.h"

namespace {

constexpr long kMaxHours = 24 * 7;

int Usage() {
    std::fprintf(stderr, "usage: sample_server [--port N] [--port-file PATH] [--hours N | --no-deadline]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string portFile;
    long hours = 12;
    bool deadline = true;
    long port = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::strtol(argv[++i], nullptr, 10);
            if (port < 0 || port > 65535) return Usage();
        } else if (std::strcmp(argv[i], "--port-file") == 0 && i + 1 < argc) {
            portFile = argv[++i];
        } else if (std::strcmp(argv[i], "--hours") == 0 && i + 1 < argc) {
            hours = std::strtol(argv[++i], nullptr, 10);
            if (hours < 1) return Usage();
            // More would overflow the deadline and the wait.
            hours = std::min(hours, kMaxHours);
        } else if (std::strcmp(argv[i], "--no-deadline") == 0) {
            deadline = false;
        } else {
            return Usage();
        }
    }

    // The signals that end the server are taken by sigwait below, not by
    // handlers; the server's threads inherit the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    std::unique_ptr<loopback::DataServer> started;
    try {
        started = std::make_unique<loopback::DataServer>(
            loopback::DataFixture{},
            deadline ? std::chrono::milliseconds(std::chrono::hours(hours)) : loopback::kNoDeadline,
            static_cast<uint16_t>(port));
    } catch (const std::exception&) {
        std::fprintf(stderr, "sample_server: cannot listen on 127.0.0.1:%ld\n", port);
        return 3;
    }
    loopback::DataServer& server = *started;
    server.SetFixture(sample::SampleFixture(server.Host()));
    // An md5 list with no file: the updater finds nothing to do.
    server.http().SetResponse("/2/md5list.txt", loopback::HttpResponse::Of(200, "", {{"Content-Type", "text/plain"}}));
    const std::string address = server.Host();
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    if (!portFile.empty() && !loopback::WritePortFile(portFile, address)) {
        std::fprintf(stderr, "sample_server: cannot write %s\n", portFile.c_str());
        return 1;
    }

    siginfo_t info{};
    if (deadline) {
        timespec limit{static_cast<time_t>(hours * 3600), 0};
        sigtimedwait(&stop, &info, &limit);
    } else {
        while (sigwaitinfo(&stop, &info) < 0) {
        }
    }
    server.http().Stop();
    return 0;
}
