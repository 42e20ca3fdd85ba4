/*
 * Drives UpdateCheck through its steps against a loopback HTTP server: fetch the md5 list, hash
 * the program directory, work out which listed files are missing and stage them under TMPDIR. The
 * fixture points TMPDIR at its own temporary tree, records user message boxes instead of showing
 * them, and gives every test a block name of its own. Most tests check the check's maps and the
 * staged files, the requests the server saw and the boxes that were shown. The tests without the
 * fixture cover the address filter and SetAppDir.
 */
#include "updater/update_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text_encoding.h"
#include "platform/user_message.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/http_server.h"
#include "updater/md5.h"

using namespace updater;
using loopback::HttpResponse;
namespace fs = std::filesystem;

namespace {

// The lowercase hex digest, in the form the list lines and Md5OfFile use, so expectations compare
// as plain strings.
std::string Md5Of(const std::string& text) {
    Md5Context context;
    Md5Update(context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[16];
    Md5Final(digest, context);
    return Md5DigestToHex(digest);
}

// The pid keeps parallel test processes apart and the counter keeps tests in one process apart.
// The parameter tests rely on no block existing under a fresh name unless the test writes one.
std::string UniqueBlockName() {
    static std::atomic<int> counter{0};
    return "/tw-check-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A program directory, a temporary directory (TMPDIR) and a loopback update
// server with the list at /2/md5list.txt.
class UpdateCheckTest : public ::testing::Test {
protected:
    // TMPDIR is saved before it is replaced so that TearDown can put back the caller's value, or
    // unset it if there was none.
    void SetUp() override {
        fs::create_directories(appDir());
        fs::create_directories(tempRoot());
        const char* old = std::getenv("TMPDIR");
        if (old) oldTmpDir_ = old;
        hadTmpDir_ = old != nullptr;
        ::setenv("TMPDIR", tempRoot().c_str(), 1);
        // From here on, boxes raised by UpdateCheck go into messages. TearDown uninstalls the
        // service before the member is destroyed.
        platform::InstallUserMessageService(&messages);
        settings.blockName = UniqueBlockName();
        // Short connect and low-speed limits make the stalling-server cases fail within seconds;
        // StallingServerEndsWithinTheTimeOut allows 10 seconds for the list.
        settings.limits.connectTimeoutSeconds = 2;
        settings.limits.lowSpeedSeconds = 1;
    }
    void TearDown() override {
        platform::InstallUserMessageService(nullptr);
        if (hadTmpDir_) {
            ::setenv("TMPDIR", oldTmpDir_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    fs::path appDir() const { return root / "app"; }
    fs::path tempRoot() const { return root / "tmp"; }
    // The per-user staging directory that ResolveTempDir is expected to pick, "fennlow-" and the
    // effective uid under TMPDIR; tempDir() gives it back with a trailing '/'.
    fs::path stagingDir() const { return tempRoot() / ("fennlow-" + std::to_string(::geteuid())); }
    std::string listUrl() const { return server.Url("/2/md5list.txt"); }

    void WriteAppFile(const std::string& relative, const std::string& content) {
        fs::create_directories((appDir() / relative).parent_path());
        root.WriteFile("app/" + relative, content);
    }
    // Files are fetched beside the list, under /2/, which is why ServeFile and Fetches add that
    // prefix.
    void ServeList(const std::string& text) { server.SetResponse("/2/md5list.txt", HttpResponse::Of(200, text)); }
    void ServeFile(const std::string& relative, const std::string& content) {
        server.SetResponse("/2/" + relative, HttpResponse::Of(200, content));
    }
    // Counts requests rather than bytes, so tests can prove that a file was reused or skipped.
    std::size_t Fetches(const std::string& relative) const { return server.RequestsFor("/2/" + relative).size(); }

    // The updater's steps in its order, as its dialog runs them.
    UpdateCheck Run() {
        // A new UpdateCheck is built from settings on each call, so limits changed between two Run
        // calls take effect in the second.
        UpdateCheck check(settings);
        check.DownloadFileList(listUrl());
        check.SetAppDir(appDir());
        check.ScanLocalFiles(appDir());
        check.FindPendingFiles();
        // DownloadUpdates runs only when something is pending and staging was resolved;
        // ResolveTempDir itself raises the box when it fails.
        if (!check.pendingFiles().empty() && check.ResolveTempDir()) check.DownloadUpdates();
        return check;
    }

    testsupport::TempDir root;
    loopback::HttpServer server{std::chrono::seconds(60)};
    platform::RecordingMessageService messages;
    UpdateCheckSettings settings;

private:
    bool hadTmpDir_ = false;
    std::string oldTmpDir_;
};

// kNewText ends in CR LF, so its hash only matches if files are hashed and staged byte for byte.
const std::string kOld = "old program\n";
const std::string kNewLib = "new library bytes";
const std::string kNewText = "new help text\r\n";

}  // namespace

// Pending is decided by content hash alone: local tarnwick has the listed digest, so bin/renamed
// needs nothing and only the list is requested.
TEST_F(UpdateCheckTest, ContentPresentUnderAnotherNameIsNotPending) {
    WriteAppFile("tarnwick", kOld);
    ServeList(Md5Of(kOld) + " bin/renamed\r\n");

    const UpdateCheck check = Run();
    EXPECT_EQ(check.remoteFiles().size(), 1u);
    EXPECT_TRUE(check.pendingFiles().empty());
    EXPECT_EQ(server.Requests().size(), 1u);  // the list only
}

TEST_F(UpdateCheckTest, PendingFilesAreStagedWithTheirMd5) {
    WriteAppFile("tarnwick", kOld);
    // The first line matches local tarnwick. The backslash path comes out as doc/help.txt, and
    // ../escape is left out: it is neither pending nor written beside the staging directory.
    ServeList(Md5Of(kOld) + " tarnwick\r\n" + Md5Of(kNewLib) + " lib/libquessa.so\r\n" + Md5Of(kNewText) +
              " doc\\help.txt\r\n" + Md5Of("x") + " ../escape\r\n");
    ServeFile("lib/libquessa.so", kNewLib);
    ServeFile("doc/help.txt", kNewText);

    const UpdateCheck check = Run();
    EXPECT_EQ(check.pendingFiles(), (Md5Map{{Md5Of(kNewLib), "lib/libquessa.so"}, {Md5Of(kNewText), "doc/help.txt"}}));
    EXPECT_FALSE(check.downloadFailed());
    EXPECT_EQ(check.tempDir(), stagingDir().string() + "/");
    EXPECT_EQ(Md5OfFile(stagingDir() / "lib/libquessa.so"), Md5Of(kNewLib));
    EXPECT_EQ(Md5OfFile(stagingDir() / "doc/help.txt"), Md5Of(kNewText));
    // The staging directory has exactly owner rwx, 0700, with nothing for group or others.
    EXPECT_EQ(fs::status(stagingDir()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(tempRoot() / "escape"));
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(UpdateCheckTest, StagedFileIsReusedOnlyWithTheRightMd5) {
    ServeList(Md5Of(kNewLib) + " lib/a.so\r\n" + Md5Of(kNewText) + " b.txt\r\n");
    ServeFile("lib/a.so", kNewLib);
    ServeFile("b.txt", kNewText);
    ASSERT_FALSE(Run().downloadFailed());
    ASSERT_EQ(Fetches("lib/a.so"), 1u);

    // A later run: a.so is still staged and good, b.txt was damaged since.
    root.WriteFile(fs::relative(stagingDir() / "b.txt", root.path()).string(), "damaged");
    EXPECT_FALSE(Run().downloadFailed());
    EXPECT_EQ(Fetches("lib/a.so"), 1u);
    EXPECT_EQ(Fetches("b.txt"), 2u);
    EXPECT_EQ(Md5OfFile(stagingDir() / "b.txt"), Md5Of(kNewText));
}

// A hash mismatch fails the run and leaves no a.so staged, but unlike a transfer error it does not
// stop the loop: b.txt is still requested. The single box names the file.
TEST_F(UpdateCheckTest, WrongContentFailsAndStagesNothing) {
    ServeList(Md5Of(kNewLib) + " a.so\r\n" + Md5Of(kNewText) + " b.txt\r\n");
    ServeFile("a.so", "tampered");
    ServeFile("b.txt", kNewText);

    const UpdateCheck check = Run();
    EXPECT_TRUE(check.downloadFailed());
    EXPECT_FALSE(fs::exists(stagingDir() / "a.so"));
    EXPECT_EQ(Fetches("b.txt"), 1u);  // the other files are still fetched
    EXPECT_EQ(messages.ShownTexts(),
              std::vector<std::string>{"下载过程中出现错误：a.so下载后的md5散列值和服务器不相等！"});
}

// An answer other than 200 is a failed transfer like a library error: a box
// naming the file, nothing staged, the remaining files skipped.
TEST_F(UpdateCheckTest, FileAnswerOtherThan200FailsTheTransfer) {
    // 302 is counted as a failure, not followed. Only one request in total is made because the
    // first failure skips the rest; the test doesn't depend on which file came first. The box text
    // carries "HTTP " and the status.
    for (const int status : {404, 500, 302}) {
        SCOPED_TRACE(status);
        messages.Clear();
        server.ClearRequests();
        ServeList(Md5Of(kNewLib) + " a.so\r\n" + Md5Of(kNewText) + " b.txt\r\n");
        server.SetResponse("/2/a.so", HttpResponse::Of(status, kNewLib));
        server.SetResponse("/2/b.txt", HttpResponse::Of(status, kNewText));

        const UpdateCheck check = Run();
        EXPECT_TRUE(check.downloadFailed());
        EXPECT_FALSE(fs::exists(stagingDir() / "a.so"));
        EXPECT_FALSE(fs::exists(stagingDir() / "b.txt"));
        EXPECT_EQ(Fetches("a.so") + Fetches("b.txt"), 1u);
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_NE(messages.ShownTexts()[0].find("HTTP " + std::to_string(status)), std::string::npos);
    }
}

// Names are fetched as listed; only bytes no address may hold are encoded.
TEST_F(UpdateCheckTest, NamesWithSpacesAreFetched) {
    // value() throws if the name cannot be converted, which fails the test. The list carries GBK
    // bytes, while the staged file below has the UTF-8 name.
    const std::string gbkName = platform::Utf8ToGbk("帮助 文件.txt").value();
    ServeList(Md5Of(kNewLib) + " my lib.so\r\n" + Md5Of(kNewText) + " doc/" + gbkName + "\r\n");
    // The space in the listed name reaches the server as %20.
    ServeFile("my%20lib.so", kNewLib);
    // libcurl itself sends the GBK bytes percent-encoded, as servers expect.
    ServeFile("doc/%b0%ef%d6%fa%20%ce%c4%bc%fe.txt", kNewText);

    const UpdateCheck check = Run();
    EXPECT_FALSE(check.downloadFailed());
    EXPECT_EQ(Md5OfFile(stagingDir() / "my lib.so"), Md5Of(kNewLib));
    EXPECT_EQ(Md5OfFile(stagingDir() / "doc/帮助 文件.txt"), Md5Of(kNewText));
    EXPECT_TRUE(messages.Shown().empty());
    // Only a space and a control byte are escaped; '#' and an existing "%20" pass through
    // unchanged, so "a b\x01#c%20" becomes "a%20b%01#c%20".
    EXPECT_EQ(FileUrl("http://u/2/", "a b\x01#c%20"), "http://u/2/a%20b%01#c%20");
}

// The connection closes with no answer, so the failure comes from the transfer library. The test
// only asks for a non-empty box text and a single request, because the other file is skipped.
TEST_F(UpdateCheckTest, FileTransferErrorShowsTheLibraryTextAndStops) {
    ServeList(Md5Of(kNewLib) + " a.so\r\n" + Md5Of(kNewText) + " b.txt\r\n");
    HttpResponse drop;
    drop.closeWithoutAnswer = true;
    server.SetResponse("/2/a.so", drop);
    server.SetResponse("/2/b.txt", drop);

    const UpdateCheck check = Run();
    EXPECT_TRUE(check.downloadFailed());
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_FALSE(messages.ShownTexts()[0].empty());
    EXPECT_EQ(Fetches("a.so") + Fetches("b.txt"), 1u);  // the rest is skipped
}

// Four ways the list can fail: 404, a redirect, a body of 2000 bytes over a cap of 1000, and a
// stopped server. Each makes DownloadFileList return false, and none raises a box, unlike failed
// file transfers.
TEST_F(UpdateCheckTest, ListFailuresLeaveNothingPending) {
    WriteAppFile("tarnwick", kOld);
    {
        SCOPED_TRACE("404");
        server.SetResponse("/2/md5list.txt", HttpResponse::Of(404, Md5Of(kNewLib) + " a.so\r\n"));
        UpdateCheck check(settings);
        EXPECT_FALSE(check.DownloadFileList(listUrl()));
        EXPECT_TRUE(check.remoteFiles().empty());
    }
    {
        SCOPED_TRACE("redirect not followed");
        server.SetResponse("/2/md5list.txt", HttpResponse::Of(302, "", {{"Location", "/2/other.txt"}}));
        ServeFile("other.txt", Md5Of(kNewLib) + " a.so\r\n");
        UpdateCheck check(settings);
        EXPECT_FALSE(check.DownloadFileList(listUrl()));
        // The Location target never gets a request, so the redirect was not followed even quietly.
        EXPECT_EQ(Fetches("other.txt"), 0u);
    }
    {
        SCOPED_TRACE("over the size cap");
        ServeList(std::string(2000, '\n'));
        settings.limits.maxListBytes = 1000;
        UpdateCheck check(settings);
        EXPECT_FALSE(check.DownloadFileList(listUrl()));
    }
    {
        SCOPED_TRACE("server down");
        const std::string url = listUrl();
        server.Stop();
        UpdateCheck check(settings);
        EXPECT_FALSE(check.DownloadFileList(url));
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// A list naming a backup or an unrenamed copy would have the next start
// delete or ignore that file, so such a list is refused whole: nothing
// pending, no window, a line on stderr. Look-alikes are program files.
TEST_F(UpdateCheckTest, ListNamingTheReplacementsOwnFilesIsRefused) {
    // Refused paths end in ".oldfile" in any component, including a directory, or are hidden copy
    // names with exactly six letters or digits. ".oldfile" alone, "oldfiles", five characters, a
    // '!' or a plain random suffix are accepted.
    struct Case {
        const char* path;  // listed beside a good line for a.so
        bool refused;
    };
    const Case cases[] = {
        // path                                   refused
        {"tarnwick.oldfile", true},
        {"doc/help.txt.oldfile", true},
        {"old.oldfile/inner.txt", true},
        {".tarnwick.fennlow-copy-Ab12Cd", true},
        {"lib/.libquessa.so.fennlow-copy-000000", true},
        {"tarnwick.oldfiles", false},
        {".oldfile", false},
        {".tarnwick.fennlow-copy-Ab12C", false},
        {".tarnwick.fennlow-copy-Ab12C!", false},
        {".tarnwick.Ab12Cd", false},
    };
    WriteAppFile("tarnwick", kOld);
    ServeFile("a.so", kNewLib);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ServeList(Md5Of(kNewLib) + " a.so\r\n" + Md5Of(kNewText) + " " + c.path + "\r\n");
        ServeFile(c.path, kNewText);
        // Staging is cleared so that each case downloads afresh instead of reusing an earlier
        // case's files.
        fs::remove_all(stagingDir());

        ::testing::internal::CaptureStderr();
        const UpdateCheck check = Run();
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(check.remoteFiles().empty(), c.refused);
        // An accepted list gives 2 pending files, because neither a.so nor the second path exists
        // locally; a refused list clears remoteFiles, so nothing is pending.
        EXPECT_EQ(check.pendingFiles().size(), c.refused ? 0u : 2u);
        EXPECT_EQ(stderrText.find("md5 list refused: " + std::string(c.path)) != std::string::npos, c.refused)
            << stderrText;
        // A fresh check confirms that the refusal also shows in DownloadFileList's return value.
        UpdateCheck again(settings);
        EXPECT_EQ(again.DownloadFileList(listUrl()), !c.refused);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

// The 30-second delay is far past the 2-second connect and 1-second low-speed limits, so the list
// fails well under 10 seconds.
TEST_F(UpdateCheckTest, StallingServerEndsWithinTheTimeOut) {
    HttpResponse stall = HttpResponse::Of(200, Md5Of(kNewLib) + " a.so\r\n");
    stall.delay = std::chrono::seconds(30);
    server.SetResponse("/2/md5list.txt", stall);

    const auto start = std::chrono::steady_clock::now();
    UpdateCheck check(settings);
    EXPECT_FALSE(check.DownloadFileList(listUrl()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // The same for a file: a transfer error, reported.
    ServeList(Md5Of(kNewLib) + " a.so\r\n");
    // For a staged file the same stall is a transfer error and raises exactly one box; the total
    // stays under 20 seconds.
    server.SetResponse("/2/a.so", stall);
    const UpdateCheck staged = Run();
    EXPECT_TRUE(staged.downloadFailed());
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A server that trickles just fast enough for the low-speed limit is still
// cut off once the whole transfer has taken its time.
TEST_F(UpdateCheckTest, TricklingServerEndsAtTheTransferTimeLimit) {
    // The body is 32 hex digits plus " a.so\r\n", 39 bytes; at one byte per 100 ms that takes
    // about 3.9 s. The test expects failure under 3 s, so the 1-second total limit must end it.
    settings.limits.totalTimeoutSeconds = 1;
    HttpResponse trickle = HttpResponse::Of(200, Md5Of(kNewLib) + " a.so\r\n");
    trickle.drip = std::chrono::milliseconds(100);  // 10 bytes a second: about 4 seconds in all

    const auto start = std::chrono::steady_clock::now();
    server.SetResponse("/2/md5list.txt", trickle);
    UpdateCheck check(settings);
    EXPECT_FALSE(check.DownloadFileList(listUrl()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));

    ServeList(Md5Of(kNewLib) + " a.so\r\n");
    // Only the body changes; the drip stays, so the file transfer is cut off at the same limit.
    trickle.body = kNewLib;
    server.SetResponse("/2/a.so", trickle);
    const auto fileStart = std::chrono::steady_clock::now();
    const UpdateCheck staged = Run();
    EXPECT_TRUE(staged.downloadFailed());
    EXPECT_FALSE(fs::exists(stagingDir() / "a.so"));
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - fileStart, std::chrono::seconds(3));
}

// A file over its size cap is a failed transfer, whether the server
// announces its length or not.
TEST_F(UpdateCheckTest, FileOverItsSizeCapFailsTheTransfer) {
    // 2000 bytes against a cap of 1000 must fail whether or not the length is announced up front.
    settings.limits.maxFileBytes = 1000;
    const std::string big(2000, 'b');
    HttpResponse unannounced;  // no Content-Length: the body runs to the close
    // Without Content-Length the size is only known while the body arrives, so the cap has to be
    // applied as bytes come in.
    unannounced.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big;
    const struct {
        const char* name;
        HttpResponse answer;
    } cases[] = {
        {"announced length", HttpResponse::Of(200, big)},
        {"unannounced length", unannounced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        ServeList(Md5Of(big) + " big.so\r\n");
        server.SetResponse("/2/big.so", c.answer);
        const UpdateCheck check = Run();
        EXPECT_TRUE(check.downloadFailed());
        EXPECT_FALSE(fs::exists(stagingDir() / "big.so"));
        EXPECT_EQ(messages.Shown().size(), 1u);
    }
    // At the cap itself the file is fetched.
    settings.limits.maxFileBytes = big.size();
    server.SetResponse("/2/big.so", unannounced);
    EXPECT_FALSE(Run().downloadFailed());
    EXPECT_EQ(Md5OfFile(stagingDir() / "big.so"), Md5Of(big));
}

TEST(TransferAddress, OnlyVerifiedOrLoopbackSchemes) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        // address                                   allowed
        {"https://update.example/2/md5list.txt", true},
        {"http://127.0.0.1:8080/2/md5list.txt", true},
        {"http://localhost/2/md5list.txt", true},
        {"http://[::1]:81/x", true},
        {"http://update.example/2/md5list.txt", false},
        {"http://127.0.0.1.example/x", false},
        {"ftp://update.example/md5list.txt", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsAllowedTransferUrl(c.url), c.allowed);
    }
}

TEST_F(UpdateCheckTest, RefusedSchemeIsNotFetched) {
    UpdateCheck check(settings);
    EXPECT_FALSE(check.DownloadFileList("file://" + (root / "list").string()));
    EXPECT_TRUE(check.remoteFiles().empty());
}

// Once a block exists under settings.blockName, ReadParameters ignores its argument. The caption
// is written as UTF-8 and read back as UTF-8, and an absent key reads as "".
TEST_F(UpdateCheckTest, ParametersFromTheBlock) {
    platform::UpdateBlockWriter writer(settings.blockName);
    ASSERT_TRUE(
        writer.Write("md5list=https://u/2/md5list.txt\r\nfailure=https://u/setup2.rar\r\n"
                     "caption=Veltram -在线升级程序"));
    UpdateCheck check(settings);
    check.ReadParameters("https://ignored/when/a/block/exists");
    EXPECT_EQ(check.params().size(), 3u);
    EXPECT_EQ(check.Parameter("md5list"), "https://u/2/md5list.txt");
    EXPECT_EQ(check.Parameter("caption"), "Veltram -在线升级程序");
    EXPECT_EQ(check.Parameter("err_msg"), "");
}

// Without a block the argument becomes the only parameter. A second call replaces the map instead
// of merging, and an empty argument falls back to kUpdaterDefaultListUrl.
TEST_F(UpdateCheckTest, ParametersFromTheCommandLineWithoutBlock) {
    UpdateCheck check(settings);
    check.ReadParameters("https://u/other/md5list.txt");
    EXPECT_EQ(check.params(), (ParameterMap{{"md5list", "https://u/other/md5list.txt"}}));
    check.ReadParameters("");
    EXPECT_EQ(check.params(), (ParameterMap{{"md5list", platform::kUpdaterDefaultListUrl}}));
    EXPECT_TRUE(std::string(platform::kUpdaterDefaultListUrl).ends_with("/update/fennlow/md5list.txt"));
}

// localFiles keeps one entry per digest: of the two files with content "same", a_first is the one
// expected. Both symlinks are skipped. The locked directory keeps read and execute, so inner is
// still hashed.
TEST_F(UpdateCheckTest, ScanWalksDirectoriesButNoSymlinks) {
    WriteAppFile("a_first", "same");
    WriteAppFile("b_dir/second", "same");
    WriteAppFile("locked/inner", "inner");
    fs::permissions(appDir() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    root.WriteFile("outside", "outside");
    fs::create_directories(root / "outside_dir");
    root.WriteFile("outside_dir/x", "beyond");
    fs::create_symlink(root / "outside", appDir() / "link");
    fs::create_directory_symlink(root / "outside_dir", appDir() / "dirlink");

    UpdateCheck check(settings);
    check.ScanLocalFiles(appDir());
    // Write permission is given back so that TempDir can delete inner when it cleans up.
    fs::permissions(appDir() / "locked", fs::perms::owner_all);
    EXPECT_EQ(check.localFiles(), (Md5Map{{Md5Of("same"), (appDir() / "a_first").string()},
                                          {Md5Of("inner"), (appDir() / "locked/inner").string()}}));
}

// A symlink, a directory open to everyone and a plain file at the staging path are each refused,
// with the same box every time. A TMPDIR that doesn't exist fails too.
TEST_F(UpdateCheckTest, UntrustedStagingDirectoryIsRefused) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& dir, const fs::path& elsewhere);
    };
    const Case cases[] = {
        {"symlink",
         [](const fs::path& dir, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, dir); }},
        {"open to others",
         [](const fs::path& dir, const fs::path&) {
             fs::create_directory(dir);
             fs::permissions(dir, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
         }},
        {"a file", [](const fs::path& dir, const fs::path&) { std::ofstream(dir.string()) << "x"; }},
    };
    fs::create_directories(root / "elsewhere");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(stagingDir());
        c.make(stagingDir(), root / "elsewhere");
        messages.Clear();
        UpdateCheck check(settings);
        EXPECT_FALSE(check.ResolveTempDir());
        EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{"无法得到系统临时目录路径"});
    }
    fs::remove_all(stagingDir());
    ::setenv("TMPDIR", (root / "missing").c_str(), 1);
    UpdateCheck check(settings);
    EXPECT_FALSE(check.ResolveTempDir());
}

// Without a known program directory nothing counts as the program's: an
// empty directory never becomes "/", a relative one never the working
// directory.
TEST(UpdateCheckAppDir, OnlyAnAbsoluteDirectory) {
    // An empty or relative directory returns false and leaves appDir empty even after "/before"
    // was set. An absolute one gets exactly one trailing '/', with or without a slash given.
    struct Case {
        const char* dir;
        bool known;
        const char* appDir;
    };
    const Case cases[] = {
        // directory      known  appDir
        {"", false, ""},
        {"relative/app", false, ""},
        {"/opt/tarnwick", true, "/opt/tarnwick/"},
        {"/opt/tarnwick/", true, "/opt/tarnwick/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        UpdateCheck check;
        check.SetAppDir("/before");
        EXPECT_EQ(check.SetAppDir(c.dir), c.known);
        EXPECT_EQ(check.appDir(), c.appDir);
    }
}
