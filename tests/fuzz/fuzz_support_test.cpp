// The fuzz targets' private database folder: made where scripts/fuzz says
// and gone when the target's run ends, so runs leave nothing in /dev/shm.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(FuzzSupport, DatabaseFolderIsMadeInTheGivenPlaceAndRemovedAtExit) {
    testsupport::TempDir base;
    ::setenv("TARNWICK_FUZZ_DIR", base.path().c_str(), 1);
    FILE* probe = ::popen(FUZZ_DIR_PROBE, "r");
    ASSERT_NE(probe, nullptr);
    char line[4096] = {};
    const bool read = std::fgets(line, sizeof line, probe) != nullptr;
    EXPECT_EQ(::pclose(probe), 0);
    ::unsetenv("TARNWICK_FUZZ_DIR");
    ASSERT_TRUE(read);

    const std::filesystem::path folder = std::string(line, std::string(line).find('\n'));
    EXPECT_EQ(folder.parent_path(), base.path());
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_empty(base.path()));
}

}  // namespace
