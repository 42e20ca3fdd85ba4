#include "platform/version_info.h"

#include <gtest/gtest.h>

TEST(VersionInfo, BuiltInStampIsTheProductAndFileVersion) {
    const auto& source = platform::BuiltInVersionSource();
    EXPECT_EQ(source.ProductVersion(), (platform::VersionQuad{1, 1, 0, 6}));
    EXPECT_EQ(source.FileVersion(), (platform::VersionQuad{1, 1, 0, 5}));
}
