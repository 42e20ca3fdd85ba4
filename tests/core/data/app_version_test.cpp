#include <gtest/gtest.h>

#include <optional>

#include "core/data/tarnwick_app.h"
#include "platform/version_info.h"

namespace {

class UnreadableVersion final : public platform::VersionSource {
public:
    std::optional<platform::VersionQuad> ProductVersion() const override { return std::nullopt; }
    std::optional<platform::VersionQuad> FileVersion() const override { return std::nullopt; }
};

TEST(AppVersion, BuiltInProductVersion) {
    CTarnwickApp app;
    app.ReadVersionInfo();
    EXPECT_EQ(app.GetAppName(), "Velmora");
    EXPECT_EQ(app.GetVersionString(), "1.1.0.6");
    EXPECT_EQ(app.GetVersionDigits(), "1106");
    EXPECT_EQ(app.GetVersionNumber(), 1106);
}

TEST(AppVersion, UnreadableVersionLeavesTextsEmptyAndNumberZero) {
    CTarnwickApp app;
    app.ReadVersionInfo();  // a read that fails later must not keep the old values
    app.ReadVersionInfo(UnreadableVersion());
    EXPECT_EQ(app.GetAppName(), "Velmora");
    EXPECT_EQ(app.GetVersionString(), "");
    EXPECT_EQ(app.GetVersionDigits(), "");
    EXPECT_EQ(app.GetVersionNumber(), 0);
}

}  // namespace
