// The loopback servers' port file: one whole line, written where a symlink
// planted beside it or in its place leads nowhere.
#include "tools/loopback_server/port_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

TEST(PortFile, WholeLineInAPrivateFileOfItsOwn) {
    struct Case {
        const char* name;
        void (*plant)(const testsupport::TempDir& dir);  // before the write
    };
    const Case cases[] = {
        {"nothing there", [](const testsupport::TempDir&) {}},
        {"an older port file", [](const testsupport::TempDir& dir) { dir.WriteFile("run/port", "127.0.0.1:1\n"); }},
        {"a symlink in its place",
         [](const testsupport::TempDir& dir) { fs::create_symlink(dir / "victim", dir / "run/port"); }},
        {"a symlink where a partial file once went",
         [](const testsupport::TempDir& dir) { fs::create_symlink(dir / "victim", dir / "run/port.partial"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        fs::create_directories(dir / "run");
        dir.WriteFile("victim", "untouched");
        c.plant(dir);
        const std::set<std::string> before = Names(dir / "run");

        ASSERT_TRUE(loopback::WritePortFile((dir / "run/port").string(), "127.0.0.1:18106"));
        EXPECT_EQ(dir.ReadFile("run/port"), "127.0.0.1:18106\n");
        EXPECT_EQ(dir.ReadFile("victim"), "untouched");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "run/port")));
        struct stat info {};
        ASSERT_EQ(::stat((dir / "run/port").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        std::set<std::string> want = before;
        want.insert("port");
        EXPECT_EQ(Names(dir / "run"), want);  // no temporary file left
    }
}

TEST(PortFile, MissingFolderFails) {
    testsupport::TempDir dir;
    EXPECT_FALSE(loopback::WritePortFile((dir / "missing/port").string(), "127.0.0.1:1"));
    EXPECT_FALSE(loopback::WritePortFile((dir / "").string(), "127.0.0.1:1"));
}

}  // namespace
