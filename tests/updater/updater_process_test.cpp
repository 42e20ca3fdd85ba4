// The updater as its own process beside a stub main program that starts it
// as its child, against a loopback update server and a private TMPDIR.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/http_server.h"
#include "updater/md5.h"

using loopback::HttpResponse;
namespace fs = std::filesystem;

// Passed to posix_spawn so the child inherits the variables set with setenv just before.
extern char** environ;

namespace {

// Hex MD5 of a string, matching the form in the served list and in the stub's expectations.
std::string Md5Of(const std::string& text) {
    updater::Md5Context context;
    updater::Md5Update(context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[16];
    updater::Md5Final(digest, context);
    return updater::Md5DigestToHex(digest);
}

// The path as libcurl sends it: bytes above 0x7f percent-encoded.
std::string UrlPath(const std::string& bytes) {
    std::string out;
    char hex[4];
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Each byte above 0x7f becomes '%' plus two lowercase hex digits, for example 0xd5
            // becomes "%d5".
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            out += hex;
        }
    }
    return out;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Searching resumes after the inserted text, so a replacement that contains from is not
    // scanned again. For example, Replace("{work}/x", "{work}", "/w") gives "/w/x".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

void CopyProgram(const fs::path& from, const fs::path& to) {
    // Mode 0755 is set whatever the source's mode, so the copies can be run.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms(0755));
}

struct Served {
    std::string path;     // UTF-8
    // Served pairs a UTF-8 path with the bytes to serve. Serve turns the "@fennlow" marker into
    // NewFennlow() before hashing and serving.
    std::string content;  // "@fennlow" stands for a changed copy of the updater
};

struct Case {
    const char* name;
    const char* starter;  // the program the test starts from the program directory
    std::vector<std::pair<std::string, std::string>> appFiles;
    std::vector<Served> served;
    // A count of default-button presses, handed to the updater in FENNLOW_DRIVE.
    const char* presses;  // of the default button
    // Expected log text, in which {work} and {server} are replaced before comparing.
    std::string wantLog;  // {work} the working directory, {server} the server
    std::vector<std::pair<std::string, std::string>> wantFiles;
};

class UpdaterProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Orphans of our children come to us, so the restarted stub can be awaited too.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }

    // A program directory of copies: the stub main program under its own
    // name and as another program, the updater and an old library.
    void MakeProgramDirectory() {
        // Both directories are removed so each case starts from an empty program directory and a
        // clean working directory.
        fs::remove_all(app());
        fs::remove_all(work());
        fs::create_directories(app());
        fs::create_directories(work());
        fs::create_directories(root / "tmp");
        static std::atomic<int> counter{0};
        // A block name unique to this process and case, passed to the stub and to the updater
        // through the environment.
        block_ = "/tw-process-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // The same stub is installed twice. In the cases, starting it as "launcher" gets no
        // restart box, while starting it as "tarnwick" does.
        CopyProgram(STUB_MAIN_PROGRAM, app() / "tarnwick");
        CopyProgram(STUB_MAIN_PROGRAM, app() / "launcher");
        CopyProgram(FENNLOW_DRIVER, app() / "fennlow");
        // The old library gets mode 0755 so the test can check that the replaced file keeps it.
        root.WriteFile("app/libquessa.so", "old lib");
        fs::permissions(app() / "libquessa.so", fs::perms(0755));
    }

    fs::path app() const { return root / "app"; }
    fs::path work() const { return root / "work"; }

    void Serve(const std::vector<Served>& files) {
        std::string list;
        for (const Served& file : files) {
            // Resolves the marker first, so the listed MD5 is that of the bytes actually served.
            const std::string content = file.content == "@fennlow" ? NewFennlow() : file.content;
            const std::string gbkPath = platform::Utf8ToGbk(file.path).value();
            list += Md5Of(content) + " " + gbkPath + "\r\n";
            server.SetResponse("/2/" + UrlPath(gbkPath), HttpResponse::Of(200, content));
        }
        server.SetResponse("/2/md5list.txt", HttpResponse::Of(200, list));
    }

    // The updater's own bytes with a trailer: still the same program.
    std::string NewFennlow() const { return ReadAll(FENNLOW_DRIVER) + "\n#2\n"; }
    static std::string ReadAll(const fs::path& path) {
        // If the file cannot be opened, the loop never runs and an empty string is returned.
        std::FILE* in = std::fopen(path.c_str(), "rb");
        std::string bytes;
        char buffer[65536];
        for (std::size_t got; in && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, got);
        if (in) std::fclose(in);
        return bytes;
    }

    // Starts the program in the working directory, in a process group of
    // its own, and waits (bounded) until it and every process it started,
    // restarted ones included, have ended.
    void RunToTheEnd(const std::string& starter, const std::string& presses) {
        ::setenv("STUB_LOG", (root / "log").c_str(), 1);
        ::setenv("STUB_BLOCK", block_.c_str(), 1);
        ::setenv("FENNLOW_TEST_BLOCK", block_.c_str(), 1);
        ::setenv("FENNLOW_DRIVE", presses.c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Block text handed to the stub through STUB_BLOCK_TEXT; it points the updater at this
        // server's list and failure address.
        const std::string text = "md5list=" + server.Url("/2/md5list.txt") +
                                 "\r\nfailure=" + server.Url("/setup2.rar") + "\r\ncaption=Veltram -在线升级程序";
        ::setenv("STUB_BLOCK_TEXT", text.c_str(), 1);

        const std::string program = (app() / starter).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child starts in the working directory, which the log reports as cwd={work}.
        posix_spawn_file_actions_addchdir_np(&actions, work().c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // With the default group id of 0, the child leads a new process group whose id is its pid,
        // so kill(-pid) reaches everything left in it.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);

        auto allEnded = std::async(std::launch::async, [] {
            // waitpid(-1) reaps any child, including orphans handed to this process as subreaper.
            // The loop retries on EINTR and ends once no children are left.
            while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
            }
        });
        // Bounds the wait at 60 seconds; after that, the whole group is killed and the failure
        // recorded.
        if (allEnded.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "processes still running";
            ::kill(-pid, SIGKILL);
        }
        // Waits again after a kill so the reaping thread has finished before TMPDIR is unset and
        // the next case begins.
        allEnded.wait();
        ::unsetenv("TMPDIR");
    }

    testsupport::TempDir root;
    loopback::HttpServer server{std::chrono::seconds(90)};

private:
    std::string block_;
};

}  // namespace

TEST_F(UpdaterProcessTest, StartedByTheMainProgram) {
    // In the restart case the log shows the stub terminated and started again; the second start
    // finds nothing pending, so the updater shows no window.
    const Case cases[] = {
        {"nothing pending: no window",
         "tarnwick",
         {},
         {{"libquessa.so", "old lib"}},
         "2",
         "stub tarnwick start cwd={work}\n"
         "fennlow no window\n"
         "stub updater exited 0\n",
         {{"libquessa.so", "old lib"}}},
        {"replaced, then the main program ended and started again where it ran",
         "tarnwick",
         {},
         {{"libquessa.so", "new lib"}, {"fennlow", "@fennlow"}, {"doc/说明.txt", "新的说明"}},
         "2",
         "stub tarnwick start cwd={work}\n"
         "fennlow list doc/说明.txt,fennlow,libquessa.so\n"
         "fennlow success restart-box=shown checked=1\n"
         "stub term\n"
         "stub tarnwick start cwd={work}\n"
         "fennlow no window\n"
         "stub updater exited 0\n",
         {{"libquessa.so", "new lib"}, {"fennlow", "@fennlow"}, {"doc/说明.txt", "新的说明"}}},
        {"a copy failure: failure page, the file kept, the download page opened",
         "tarnwick",
         {{"plugins", "a file where a folder must go"}},
         {{"plugins/extra.so", "extra"}, {"libquessa.so", "new lib"}},
         "2",
         "stub tarnwick start cwd={work}\n"
         "fennlow list libquessa.so,plugins/extra.so\n"
         "fennlow failure\n"
         "fennlow open {server}/setup2.rar\n"
         "stub updater exited 0\n",
         {{"plugins", "a file where a folder must go"}, {"libquessa.so", "new lib"}}},
        {"started by another program: it survives, no restart offered",
         "launcher",
         {},
         {{"libquessa.so", "new lib"}},
         "2",
         "stub launcher start cwd={work}\n"
         "fennlow list libquessa.so\n"
         "fennlow success restart-box=hidden checked=0\n"
         "stub updater exited 0\n",
         {{"libquessa.so", "new lib"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProgramDirectory();
        for (const auto& [path, content] : c.appFiles) root.WriteFile("app/" + path, content);
        Serve(c.served);
        // The log is removed so the comparison sees only this run's lines.
        fs::remove(root / "log");
        RunToTheEnd(c.starter, c.presses);

        EXPECT_EQ(root.ReadFile("log"),
                  Replace(Replace(c.wantLog, "{work}", work().string()), "{server}", server.BaseUrl()));
        for (const auto& [path, content] : c.wantFiles) {
            SCOPED_TRACE(path);
            EXPECT_EQ(root.ReadFile("app/" + path), content == "@fennlow" ? NewFennlow() : content);
        }
        // Replaced files, the library and the updater itself, still carry mode 0755.
        EXPECT_EQ(fs::status(app() / "libquessa.so").permissions(), fs::perms(0755));
        EXPECT_EQ(fs::status(app() / "fennlow").permissions(), fs::perms(0755));
        // No backup ending in ".oldfile" may remain anywhere under the program directory.
        for (const auto& entry : fs::recursive_directory_iterator(app())) {
            EXPECT_FALSE(entry.path().string().ends_with(".oldfile")) << entry.path();
        }
    }
}
