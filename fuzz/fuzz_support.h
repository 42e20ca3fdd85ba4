// What every fuzz target shares: the invariant check that stops the run,
// the page that the replaced page fetch answers with, and a private program
// database in a temporary working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken invariant is a finding: print it and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                       \
    do {                                                                                            \
        if (!(condition)) {                                                                         \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                           \
        }                                                                                           \
    } while (0)

namespace fuzzsupport {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Every fetch answers with this text until the next call (fetch_stub.cpp).
void SetPage(std::string_view page);

// Once per process: a temporary working directory with a new program
// database (schema and default settings), the version read and a recording
// message service installed. The directory is made in $TARNWICK_FUZZ_DIR,
// else /dev/shm or /tmp, and removed when the process exits.
void OpenProgramDatabase();

// Every row of a query as one text, to compare a table before and after.
std::string QueryText(const std::string& sql);
long long QueryCount(const std::string& sql);

}  // namespace fuzzsupport
