// Opens the fuzz targets' program database as a target does, prints the
// working directory it made and ends as libFuzzer ends a run: through exit.
#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_support.h"

int main() {
    fuzzsupport::OpenProgramDatabase();
    std::printf("%s\n", std::filesystem::current_path().c_str());
    return 0;
}
