/*
 * Tests ReplaceFiles. It takes pending entries that map an expected MD5 to a relative path, plus a
 * program directory and a staging directory, and copies each staged file into place only when its
 * bytes match the listed MD5. Each test builds both trees with Make and runs the replacement,
 * sometimes in a forked child ended by a callback at a chosen step. It then compares Listing of
 * the program directory with the text expected. Across the cases, the result holds one entry per
 * pending entry, and each listed file ends with either its old or its listed bytes.
 */
#include "updater/file_replacement.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "updater/md5.h"
#include "updater/update_check.h"

using namespace updater;
namespace fs = std::filesystem;

namespace {

// Hex MD5 of a string, made with the same Md5 calls the updater uses, so pending maps can be keyed
// by each listed content's digest.
std::string Md5Of(const std::string& text) {
    Md5Context context;
    Md5Update(context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[16];
    Md5Final(digest, context);
    return Md5DigestToHex(digest);
}

// The mode is set with chmod after the bytes are written. Directory entries ignore both mode and
// content.
struct FileSpec {
    std::string path;  // ending in '/' for a directory
    unsigned mode;
    std::string content;
};

// Missing parent folders are created first. An empty list creates nothing at all, which is why the
// tests create app/ and tmp/ themselves afterwards.
void Make(const fs::path& dir, const std::vector<FileSpec>& files) {
    for (const FileSpec& f : files) {
        const fs::path path = dir / f.path;
        // A path ending in '/', such as "data/", only makes the folder.
        if (f.path.ends_with('/')) {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(f.content.data(), 1, f.content.size(), out);
        std::fclose(out);
        ::chmod(path.c_str(), f.mode);
    }
}

// One line per entry, hidden names included: "path mode content", or
// "path/ dir" for a directory.
std::string Listing(const fs::path& dir) {
    // A set keeps the lines sorted by path and independent of traversal order, so "doc/ dir"
    // always comes before "doc/a.txt" and listings compare as plain strings.
    std::set<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string relative = fs::relative(entry.path(), dir).string();
        if (entry.is_directory()) {
            lines.insert(relative + "/ dir");
            continue;
        }
        struct stat info {};
        ::stat(entry.path().c_str(), &info);
        std::FILE* in = std::fopen(entry.path().c_str(), "rb");
        std::string content;
        char buffer[256];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) content.append(buffer, got);
        std::fclose(in);
        std::ostringstream mode;
        // Masking with 07777 keeps the set-user-ID and similar bits, so 04750 prints as "04750",
        // with the leading "0" added below.
        mode << std::oct << (info.st_mode & 07777);
        lines.insert(relative + " 0" + mode.str() + " " + content);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

// Each row gives the program tree, the staged tree, the pending list, the expected allCopied and
// the final listing. The rows show the following. Replaced files keep their old mode. A new file
// is 0644. A new program takes the main program's mode without the set-user-ID bit (04750 becomes
// 0750), or 0755 when there is no main program. A leftover .oldfile goes. A mismatched or missing
// staged file leaves the old bytes, and a path that fails does not stop the others.
TEST(ReplaceFiles, ThreePassesKeepOrRestoreEveryFile) {
    // The string is split so the hex escape \x7f cannot swallow the hex digits E and F that follow
    // it.
    const std::string kProgram = std::string("\x7f") + "ELF tool";  // an ELF file's first bytes
    struct Case {
        const char* name;
        std::vector<FileSpec> app, staged;
        // The test turns each listed content into its MD5 key below.
        std::vector<std::pair<std::string, std::string>> pending;  // path, listed content
        bool allCopied;
        std::string want;  // the program directory afterwards
    };
    const Case cases[] = {
        {"replaced in place with the old modes",
         {{"tarnwick", 0755, "old main"}, {"help.txt", 0600, "old help"}},
         {{"tarnwick", 0644, "new main"}, {"help.txt", 0644, "new help"}},
         {{"tarnwick", "new main"}, {"help.txt", "new help"}},
         true,
         "help.txt 0600 new help\n"
         "tarnwick 0755 new main\n"},
        {"a new file in a new folder is 0644, whatever its staged mode",
         {{"tarnwick", 0755, "main"}},
         {{"doc/a.txt", 0600, "A"}},
         {{"doc/a.txt", "A"}},
         true,
         "doc/ dir\n"
         "doc/a.txt 0644 A\n"
         "tarnwick 0755 main\n"},
        {"a new program takes the main program's mode",
         {{"tarnwick", 04750, "main"}},
         {{"bin/tool", 0644, kProgram}},
         {{"bin/tool", kProgram}},
         true,
         "bin/ dir\nbin/tool 0750 " + kProgram + "\ntarnwick 04750 main\n"},
        {"a new program without a main program beside it",
         {},
         {{"tool", 0600, kProgram}},
         {{"tool", kProgram}},
         true,
         "tool 0755 " + kProgram + "\n"},
        {"a backup left by an earlier update goes",
         {{"tarnwick", 0755, "old"}, {"tarnwick.oldfile", 0755, "older"}},
         {{"tarnwick", 0644, "new"}},
         {{"tarnwick", "new"}},
         true,
         "tarnwick 0755 new\n"},
        {"staged bytes changed since the check",
         {{"x", 0644, "old x"}},
         {{"x", 0644, "evil"}},
         {{"x", "good"}},
         false,
         "x 0644 old x\n"},
        {"staged file gone", {{"x", 0755, "old x"}}, {}, {{"x", "new x"}}, false, "x 0755 old x\n"},
        {"a file where a directory must go; the others are still copied",
         {{"plugins", 0644, "not a folder"}, {"main", 0755, "old"}},
         {{"plugins/p.so", 0644, "P"}, {"main", 0644, "new"}},
         {{"plugins/p.so", "P"}, {"main", "new"}},
         false,
         "main 0755 new\n"
         "plugins 0644 not a folder\n"},
        {"a directory where a file must go",
         {{"data/", 0, ""}, {"data/keep", 0644, "k"}},
         {{"data", 0644, "D"}},
         {{"data", "D"}},
         false,
         "data/ dir\n"
         "data/keep 0644 k\n"},
        {"one path listed twice keeps one backup",
         {{"a", 0700, "old a"}},
         {{"a", 0644, "new a"}},
         {{"a", "new a"}, {"a", "other a"}},
         false,
         "a 0700 new a\n"},
        {"one path listed twice, both failing, is restored",
         {{"a", 0700, "old a"}},
         {{"a", 0644, "third a"}},
         {{"a", "new a"}, {"a", "other a"}},
         false,
         "a 0700 old a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        Make(root / "app", c.app);
        Make(root / "tmp", c.staged);
        fs::create_directories(root / "app");
        fs::create_directories(root / "tmp");
        Md5Map pending;
        // Pending is keyed by MD5, so two paths listed with the same content would collapse into
        // one entry. The "listed twice" rows therefore give the same path two different contents,
        // making two entries.
        for (const auto& [path, content] : c.pending) pending.emplace(Md5Of(content), path);

        const ReplacementResult result =
            ReplaceFiles(pending, (root / "app").string() + "/", (root / "tmp").string() + "/");
        EXPECT_EQ(result.allCopied, c.allCopied);
        // Every pending entry is reported, whether it was copied or not.
        EXPECT_EQ(result.files.size(), pending.size());
        EXPECT_EQ(Listing(root / "app"), c.want);
    }
}

// An update cut off after any pass (SIGKILL, as a crash or a power cut
// would end it) leaves every listed file with its old or its new bytes, so
// the programs still start.
TEST(ReplaceFiles, CutOffAfterAnyPassLeavesEveryFileOldOrNew) {
    // old is the file before the update, staged is what lies in tmp, and listed is what the list
    // promises. help.txt differs between staged and listed, so its copy must fail.
    struct Listed {
        const char* path;
        const char* old;  // nullptr: a new file
        const char* staged;
        const char* listed;
    };
    const Listed files[] = {
        // path           old          staged        listed
        {"tarnwick", "old main", "new main", "new main"},
        {"libquessa.so", "old lib", "new lib", "new lib"},
        {"help.txt", "old help", "tampered", "new help"},  // its copy fails
        {"doc/new.txt", nullptr, "new doc", "new doc"},
    };
    // For each pass, a child runs ReplaceFiles with a callback that gets the number of passes
    // done. At the chosen pass the child kills itself with SIGKILL, so no cleanup of its own runs.
    for (const int pass : {1, 2, 3}) {
        SCOPED_TRACE("killed after pass " + std::to_string(pass));
        testsupport::TempDir root;
        fs::create_directories(root / "app");
        fs::create_directories(root / "tmp");
        Md5Map pending;
        for (const Listed& f : files) {
            if (f.old) Make(root / "app", {{f.path, 0755, f.old}});
            Make(root / "tmp", {{f.path, 0644, f.staged}});
            pending.emplace(Md5Of(f.listed), f.path);
        }

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ReplaceFiles(pending, (root / "app").string() + "/", (root / "tmp").string() + "/", [pass](int done) {
                if (done == pass) ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Anything but death by SIGKILL means the cut never happened, and the checks below would
        // only be looking at a finished update.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        for (const Listed& f : files) {
            SCOPED_TRACE(f.path);
            const fs::path target = root / "app" / f.path;
            // A new file cut off before its copy simply does not exist yet.
            if (!f.old && !fs::exists(target)) continue;  // not yet copied in
            ASSERT_TRUE(fs::is_regular_file(target));
            const std::string content = root.ReadFile(std::string("app/") + f.path);
            // A present file must hold its old bytes or its listed bytes, never the staged
            // "tampered" bytes or part of a copy.
            EXPECT_TRUE((f.old && content == f.old) || content == f.listed) << content;
        }
    }
}

// An update cut off inside pass 2, just before a verified copy is renamed
// over its file, leaves that copy beside the file under a hidden name. The
// next start must not take it for the file: the file cut off is pending
// again, no leftover is counted or kept, and one more replacement makes
// every file new.
TEST(ReplaceFiles, CutOffBeforeARenameLeavesTheFilePendingAgain) {
    struct Listed {
        const char* path;
        const char* old;
        const char* fresh;
    };
    const Listed files[] = {
        // path          old         new
        {"tarnwick", "old main", "new main"},
        {"libquessa.so", "old lib", "new lib"},
        {"doc/help.txt", "old help", "new help"},
    };
    // The list text uses CRLF line ends and the "md5 path" form that ParseMd5List reads.
    std::string list;  // as the update server serves it
    Md5Map pending;    // MD5 order: the order of the renames
    for (const Listed& f : files) {
        list += Md5Of(f.fresh) + " " + f.path + "\r\n";
        pending.emplace(Md5Of(f.fresh), f.path);
    }
    // The program directory when the files in stillOld kept their old bytes.
    const auto listing = [&files](const Md5Map& stillOld) {
        std::set<std::string> lines{"doc/ dir"};
        for (const Listed& f : files)
            lines.insert(std::string(f.path) + " 0755 " + (stillOld.contains(Md5Of(f.fresh)) ? f.old : f.fresh));
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    };

    // The rename callback exits the child with status 0 when its index reaches cut, just before
    // that rename. Status 1 would mean the cut was never reached, and the assert below rejects it.
    for (int cut = 1; cut <= 3; ++cut) {
        SCOPED_TRACE("ended just before rename " + std::to_string(cut));
        testsupport::TempDir root;
        const std::string appDir = (root / "app").string() + "/";
        const std::string tempDir = (root / "tmp").string() + "/";
        for (const Listed& f : files) {
            Make(root / "app", {{f.path, 0755, f.old}});
            Make(root / "tmp", {{f.path, 0644, f.fresh}});
        }

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ReplaceFiles(pending, appDir, tempDir, {}, [cut](int index, const std::string&) {
                if (index == cut) ::_exit(0);
            });
            ::_exit(1);  // never reached the cut
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        // The next start: scan and compare with the same list.
        UpdateCheck next;
        // The next start reads the same list from a URL of the same form. SetAppDir has to accept
        // the program directory before the scan.
        next.ParseFileList("http://127.0.0.1/2/md5list.txt", list);
        ASSERT_TRUE(next.SetAppDir(root / "app"));
        next.ScanLocalFiles(root / "app");
        next.FindPendingFiles();
        // Renames run in MD5-key order, so a cut before rename k leaves the first k-1 entries new
        // and the rest old. For example, cut 1 leaves all three old, and cut 3 leaves only the
        // last one in map order.
        const Md5Map stillOld(std::next(pending.begin(), cut - 1), pending.end());
        EXPECT_EQ(next.pendingFiles(), stillOld);
        // The hidden copy left beside the file has the new MD5. If the scan counted it, localFiles
        // would gain an extra entry under the new digest.
        Md5Map counted;  // what the scan may count: the three files as they are
        for (const Listed& f : files) {
            const bool old = stillOld.contains(Md5Of(f.fresh));
            counted.emplace(Md5Of(old ? f.old : f.fresh), appDir + f.path);
        }
        EXPECT_EQ(next.localFiles(), counted);
        // Listing includes hidden names, so this also fails if the leftover copy is still in the
        // program directory.
        EXPECT_EQ(Listing(root / "app"), listing(stillOld));

        // Replacing only what is pending again finishes the update, and every file ends new.
        const ReplacementResult again = ReplaceFiles(next.pendingFiles(), appDir, tempDir);
        EXPECT_TRUE(again.allCopied);
        EXPECT_EQ(Listing(root / "app"), listing({}));
    }
}

// A folder that is a symlink, even one inside the program directory, is not
// followed: nothing is written, linked or removed beyond it.
TEST(ReplaceFiles, FoldersThatAreSymlinksAreRefused) {
    // plugins is a symlink to a folder outside the program directory, and real/up is a relative
    // symlink leading back to app itself. Two staged files are listed through these links, and
    // main is an ordinary file.
    testsupport::TempDir root;
    Make(root / "outside", {{"p.so", 0644, "outside p"}, {"p.so.oldfile", 0644, "outside backup"}});
    Make(root / "app", {{"main", 0755, "old main"}, {"real/keep", 0644, "k"}});
    fs::create_directory_symlink(root / "outside", root / "app" / "plugins");
    fs::create_directory_symlink("..", root / "app" / "real" / "up");
    Make(root / "tmp", {{"plugins/p.so", 0644, "new p"}, {"real/up/q.so", 0644, "new q"}, {"main", 0644, "new main"}});
    // The outside folder, including its .oldfile, is recorded so the test can show nothing there
    // was written, replaced or removed.
    const std::string outsideBefore = Listing(root / "outside");

    const Md5Map pending{
        {Md5Of("new p"), "plugins/p.so"}, {Md5Of("new q"), "real/up/q.so"}, {Md5Of("new main"), "main"}};
    const ReplacementResult result =
        ReplaceFiles(pending, (root / "app").string() + "/", (root / "tmp").string() + "/");
    EXPECT_FALSE(result.allCopied);
    // Only main is copied; both paths through symlinked folders fail.
    for (const ReplacedFile& file : result.files) EXPECT_EQ(file.copied, file.path == "main") << file.path;
    EXPECT_EQ(Listing(root / "outside"), outsideBefore);
    EXPECT_EQ(root.ReadFile("app/main"), "new main");
    // Had real/up been followed, real/up/q.so would have landed at app/q.so.
    EXPECT_FALSE(fs::exists(root / "app" / "q.so"));
    EXPECT_FALSE(fs::exists(root / "app" / "plugins" / "q.so"));
}

// Neither "" nor "app/" nor "/app" gets the file. The single pending entry is still reported,
// uncopied.
TEST(ReplaceFiles, NothingWithoutAnAbsoluteProgramDirectory) {
    testsupport::TempDir root;
    Make(root / "tmp", {{"x", 0644, "new x"}});
    // With root as the working directory, a relative "app/" would resolve inside root. The final
    // listing therefore shows that no app folder appeared there.
    testsupport::ScopedWorkingDir here(root.path());
    for (const char* appDir : {"", "app/", "/app"}) {
        SCOPED_TRACE(appDir);
        const ReplacementResult result = ReplaceFiles({{Md5Of("new x"), "x"}}, appDir, (root / "tmp").string() + "/");
        EXPECT_FALSE(result.allCopied);
        ASSERT_EQ(result.files.size(), 1u);
        EXPECT_FALSE(result.files[0].copied);
    }
    EXPECT_EQ(Listing(root.path()), "tmp/ dir\ntmp/x 0644 new x\n");
}
