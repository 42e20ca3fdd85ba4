// The command line of a benchmark program. Without arguments it runs at the
// sizes its figures are judged by; with --smoke (as CTest runs it, label
// bench-smoke) it runs once at a tiny size, and its checks still decide the
// exit status.
#pragma once

#include <cstring>

namespace bench {

inline bool IsSmokeRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--smoke") == 0) return true;
    return false;
}

}  // namespace bench
