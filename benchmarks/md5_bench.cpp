// Md5OfFile against md5sum over the same 200 MiB file, in one run. The
// updater hashes every program file at each start; the goal is at least
// 0.8x of md5sum's throughput. The file is written once, so both read it
// from the page cache; each side runs a few times and its best time counts.
// The check: both digests agree. A smoke run (--smoke) hashes 1 MiB once.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "updater/md5.h"

namespace {

std::size_t g_fileBytes = 200u * 1024 * 1024;
int g_rounds = 3;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool WriteTestFile(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    unsigned state = 12345;
    for (char& c : block) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    for (std::size_t written = 0; written < g_fileBytes; written += block.size()) {
        block[0] = static_cast<char>(written >> 20);  // no two blocks alike
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return static_cast<bool>(out);
}

// md5sum's digest and its best wall time.
bool RunMd5sum(const std::filesystem::path& path, std::string& digest, double& seconds) {
    const std::string command = "md5sum '" + path.string() + "'";
    seconds = 1e9;
    for (int round = 0; round < g_rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return false;
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        if (::pclose(pipe) != 0 || !read) return false;
        seconds = std::min(seconds, Seconds(std::chrono::steady_clock::now() - start));
        digest.assign(line, std::min<std::size_t>(32, std::strlen(line)));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::IsSmokeRun(argc, argv)) {
        g_fileBytes = 1u << 20;
        g_rounds = 1;
    }
    char pattern[] = "/tmp/md5-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dir = pattern;
    const std::filesystem::path file = dir / "payload.bin";
    int status = 1;

    if (WriteTestFile(file)) {
        double ours = 1e9;
        std::string digest;
        for (int round = 0; round < g_rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            digest = updater::Md5OfFile(file);
            ours = std::min(ours, Seconds(std::chrono::steady_clock::now() - start));
        }
        std::string reference;
        double theirs = 0;
        if (!RunMd5sum(file, reference, theirs)) {
            std::fprintf(stderr, "md5sum did not run\n");
        } else {
            const double mib = static_cast<double>(g_fileBytes) / (1024.0 * 1024.0);
            std::printf("file:       %.0f MiB, best of %d\n", mib, g_rounds);
            std::printf("Md5OfFile:  %.3f s  %.0f MiB/s  %s\n", ours, mib / ours, digest.c_str());
            std::printf("md5sum:     %.3f s  %.0f MiB/s  %s\n", theirs, mib / theirs, reference.c_str());
            std::printf("ratio:      %.2fx of md5sum's throughput (goal 0.80x)\n", theirs / ours);
            std::printf("digests:    %s\n", digest == reference ? "equal" : "DIFFER");
            status = digest == reference ? 0 : 1;
        }
    } else {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
