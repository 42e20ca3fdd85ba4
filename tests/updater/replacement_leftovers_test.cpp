#include "updater/replacement_leftovers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"
#include "updater/update_check.h"

using namespace updater;
namespace fs = std::filesystem;

TEST(ReplacementLeftovers, NamesOfTheReplacementsOwnFiles) {
    struct Case {
        const char* name;
        bool temporary, backup;
    };
    const Case cases[] = {
        // name                               temporary backup
        {".tarnwick.fennlow-copy-Ab12Cd", true, false},
        {"..hidden.fennlow-copy-zzzzzz", true, false},
        {".tarnwick.fennlow-copy-Ab12C", false, false},    // five in place of six
        {".tarnwick.fennlow-copy-Ab12Cd7", false, false},  // seven
        {".tarnwick.fennlow-copy-Ab-2Cd", false, false},
        {"tarnwick.fennlow-copy-Ab12Cd", false, false},  // not hidden
        {"..fennlow-copy-Ab12Cd", false, false},         // no file name
        {".tarnwick.Ab12Cd", false, false},              // a plain mkstemp name
        {"tarnwick.oldfile", false, true},
        {"x.oldfile", false, true},
        {".oldfile", false, false},
        {"tarnwick.oldfiles", false, false},
        {"tarnwick.OLDFILE", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCopyTemporaryName(c.name), c.temporary);
        EXPECT_EQ(IsBackupName(c.name), c.backup);
    }
    const std::string made = CopyTemporaryTemplate("libquessa.so");
    EXPECT_EQ(made, ".libquessa.so.fennlow-copy-XXXXXX");
    EXPECT_TRUE(IsCopyTemporaryName(made));  // X's are letters too
}

// What the next start finds after a cut-off replacement: its copies and
// the backups of files still there are removed, a backup without its file
// stays, and neither is hashed; every other file is.
TEST(ReplacementLeftovers, RemovedOrSkippedBeforeTheScan) {
    struct Entry {
        const char* path;
        bool kept, counted;
    };
    const Entry entries[] = {
        // path                                     kept   counted
        {"tarnwick", true, true},
        {".tarnwick.fennlow-copy-Ab12Cd", false, false},
        {"tarnwick.oldfile", false, false},
        {"doc/help.txt", true, true},
        {"doc/.help.txt.fennlow-copy-000000", false, false},
        {"doc/help.txt.oldfile", false, false},
        {"gone.so.oldfile", true, false},    // its file is missing: the only copy left
        {".tarnwick.Ab12Cd", false, false},  // an earlier version's copy beside its file
        {".ghost.Ab12Cd", true, true},       // no file of that name: not ours
        {".config", true, true},
        {"tarnwick.oldfiles", true, true},
    };
    testsupport::TempDir root;
    fs::create_directories(root / "app/doc");
    fs::create_directories(root / "outside");
    int n = 0;
    for (const Entry& e : entries) root.WriteFile(std::string("app/") + e.path, "content " + std::to_string(n++));
    // Beyond a symlinked folder nothing is removed.
    root.WriteFile("outside/.x.fennlow-copy-Ab12Cd", "outside copy");
    root.WriteFile("outside/x", "outside x");
    root.WriteFile("outside/x.oldfile", "outside backup");
    fs::create_directory_symlink(root / "outside", root / "app/linked");

    UpdateCheck check;
    check.ScanLocalFiles(root / "app");

    std::set<std::string> counted;
    for (const auto& [md5, path] : check.localFiles()) counted.insert(fs::relative(path, root / "app").string());
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.path);
        EXPECT_EQ(fs::exists(root / "app" / e.path), e.kept);
        EXPECT_EQ(counted.contains(e.path), e.counted);
    }
    EXPECT_EQ(counted.size(), 5u);  // tarnwick, doc/help.txt, .ghost..., .config, tarnwick.oldfiles
    for (const char* name : {".x.fennlow-copy-Ab12Cd", "x", "x.oldfile"})
        EXPECT_TRUE(fs::exists(root / "outside" / name));
}
