// sample_setup as scripts/run starts it: a sample database made anew, and
// --host setting HOST in an existing database each time it is given, with
// the favourites untouched and the replaced value reported.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

struct SetupRun {
    int status = -1;  // exit code, -1 when it did not exit
    std::string out;
};

// sample_setup with the arguments, in dir.
SetupRun RunSetup(const std::filesystem::path& dir, std::vector<std::string> arguments) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(SAMPLE_SETUP)};
        for (std::string& word : arguments) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(SAMPLE_SETUP, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    SetupRun run;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.out.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// The first column of the first row of a query on the directory's database.
std::string Query(const std::filesystem::path& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2((dir / "thedb.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

std::string Host(const std::filesystem::path& dir) { return Query(dir, "SELECT SETS FROM APPSET WHERE ITEM = 'HOST'"); }
std::string Favourites(const std::filesystem::path& dir) { return Query(dir, "SELECT COUNT(*) FROM SECRET"); }

TEST(SampleSetup, NewSampleDatabaseGetsTheSampleServerAndFavourites) {
    testsupport::TempDir dir;
    const SetupRun run = RunSetup(dir.path(), {"127.0.0.1:18106"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Host(dir.path()), "127.0.0.1:18106");
    EXPECT_EQ(Favourites(dir.path()), "6");
}

TEST(SampleSetup, NewDatabaseForARealServerGetsItsHostAndNoFavourites) {
    testsupport::TempDir dir;
    const SetupRun run = RunSetup(dir.path(), {"--host", "data.example.cn:8080"});
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Host(dir.path()), "data.example.cn:8080");
    EXPECT_EQ(Favourites(dir.path()), "0");
}

// Each case starts from a database made by the first run, then gives
// --host; HOST always ends as given and the favourites as they were.
TEST(SampleSetup, HostIsSetEachTimeItIsGiven) {
    struct Case {
        std::vector<std::string> first;
        std::string host;
        std::string favourites;
        std::string out;
    } cases[] = {
        {{"127.0.0.1:18106"}, "data.example.cn:8080", "6", "HOST: 127.0.0.1:18106 -> data.example.cn:8080\n"},
        {{"--host", "a.example.cn:80"}, "b.example.cn:80", "0", "HOST: a.example.cn:80 -> b.example.cn:80\n"},
        {{"--host", "a.example.cn:80"}, "a.example.cn:80", "0", "HOST: a.example.cn:80 (as before)\n"},
        // Bound, not pasted into the statement.
        {{"--host", "a.example.cn:80"}, "o'hare.example.cn:80", "0", "HOST: a.example.cn:80 -> o'hare.example.cn:80\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        testsupport::TempDir dir;
        ASSERT_EQ(RunSetup(dir.path(), c.first).status, 0);
        const SetupRun run = RunSetup(dir.path(), {"--host", c.host});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(Host(dir.path()), c.host);
        EXPECT_EQ(Favourites(dir.path()), c.favourites);
    }
}

// In the sample directory the database follows the sample server to
// another port, but keeps a server the user chose on the start page.
TEST(SampleSetup, SampleDatabaseFollowsOnlyTheSampleServer) {
    testsupport::TempDir dir;
    ASSERT_EQ(RunSetup(dir.path(), {"127.0.0.1:18106"}).status, 0);
    EXPECT_EQ(RunSetup(dir.path(), {"127.0.0.1:18107"}).out, "HOST: 127.0.0.1:18106 -> 127.0.0.1:18107\n");
    EXPECT_EQ(Host(dir.path()), "127.0.0.1:18107");

    ASSERT_EQ(RunSetup(dir.path(), {"--host", "data.example.cn:8080"}).status, 0);
    EXPECT_EQ(RunSetup(dir.path(), {"127.0.0.1:18106"}).status, 0);
    EXPECT_EQ(Host(dir.path()), "data.example.cn:8080");
    EXPECT_EQ(Favourites(dir.path()), "6");
}

TEST(SampleSetup, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--host"}, {"--host", ""}, {"--other", "a:1"}, {"a", "b"}};
    for (const auto& arguments : cases) {
        testsupport::TempDir dir;
        EXPECT_EQ(RunSetup(dir.path(), arguments).status, 2);
        EXPECT_FALSE(std::filesystem::exists(dir / "thedb.db3"));
    }
}

}  // namespace
