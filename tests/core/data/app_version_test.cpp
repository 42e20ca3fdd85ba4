/*
 * Checks the version data read from the program's version source. The default read fills the name,
 * the dotted text, the digit text and the number. A later read from a source that has no versions
 * clears the three version values, while the name stays.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/data/program_data.h"
#include "platform/version_info.h"

namespace {

// Reports neither a product nor a file version, as if the read had failed.
class UnreadableVersion final : public platform::VersionSource {
public:
    std::optional<platform::VersionQuad> ProductVersion() const override { return std::nullopt; }
    std::optional<platform::VersionQuad> FileVersion() const override { return std::nullopt; }
};

TEST(AppVersion, BuiltInProductVersion) {
    data::ReadVersionInfo();
    EXPECT_EQ(data::GetAppName(), "Velmora");
    EXPECT_EQ(data::GetVersionString(), "1.1.0.6");
    EXPECT_EQ(data::GetVersionDigits(), "1106");
    EXPECT_EQ(data::GetVersionNumber(), 1106);
}

TEST(AppVersion, UnreadableVersionLeavesTextsEmptyAndNumberZero) {
    data::ReadVersionInfo();  // a read that fails later must not keep the old values
    data::ReadVersionInfo(UnreadableVersion());
    EXPECT_EQ(data::GetAppName(), "Velmora");
    EXPECT_EQ(data::GetVersionString(), "");
    EXPECT_EQ(data::GetVersionDigits(), "");
    EXPECT_EQ(data::GetVersionNumber(), 0);
}

}  // namespace
