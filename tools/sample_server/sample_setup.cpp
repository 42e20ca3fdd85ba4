// Prepares the database in the working directory for scripts/run, through
// the program's own data layer; every value is bound.
//
//   sample_setup HOST          the sample data directory: a new database
//                              gets HOST and a handful of sample stocks as
//                              favourites; an existing one follows the
//                              sample server to another port
//   sample_setup --host HOST   the user's own data directory: HOST becomes
//                              the server given, each time it is given; the
//                              favourites stay as they are
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"

namespace {

// The favourites of a new sample database (market, code).
const char* const kSampleFavourites[][2] = {
    {"SS", "600519"}, {"SS", "600036"}, {"SZ", "000001"}, {"SZ", "000858"}, {"SZ", "300750"}, {"SS", "601318"},
};

bool DatabaseExists() { return std::filesystem::exists("tarnwick.db3") || std::filesystem::exists("thedb.db3"); }

bool OpenProgramDatabase() {
    data::ReadVersionInfo();
    return data::OpenDatabase() && data::LoadSettings();
}

// A settings table from an older program may lack the row.
bool StoreHost(const std::string& host) {
    auto lock = g_Database.Lock();
    if (!g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {host})) return false;
    return g_Database.Changes() == 1 ||
           g_Database.Run("INSERT INTO APPSET (ITEM, SETS, CMMT) VALUES ('HOST', ?, '')", {host});
}

int SetHost(const std::string& host) {
    const bool existed = DatabaseExists();
    if (!OpenProgramDatabase()) return 1;
    const std::string old = existed ? data::GetSetting("HOST") : std::string();
    if (old != host && !StoreHost(host)) return 1;
    g_Database.Close();
    if (!existed)
        std::printf("sample_setup: new database with HOST %s\n", host.c_str());
    else if (old == host)
        std::printf("HOST: %s (as before)\n", host.c_str());
    else
        std::printf("HOST: %s -> %s\n", old.c_str(), host.c_str());
    return 0;
}

// The sample database keeps a server the user chose on the start page; one
// still on the sample server (HOST 127.0.0.1:PORT) follows it to another
// port rather than ask whatever listens on the old one.
int FollowSampleServer(const std::string& host) {
    if (!OpenProgramDatabase()) return 1;
    const std::string old = data::GetSetting("HOST");
    static const std::regex kSampleHost(R"(127\.0\.0\.1:[0-9]+)");
    if (old == host) {
        std::printf("sample_setup: a database exists here; left as it is\n");
    } else if (std::regex_match(old, kSampleHost)) {
        if (!StoreHost(host)) return 1;
        std::printf("HOST: %s -> %s\n", old.c_str(), host.c_str());
    } else {
        std::fprintf(
            stderr,
            "sample_setup: the database here keeps its data server %s; the start page's 切换服务器 changes it\n",
            old.c_str());
    }
    g_Database.Close();
    return 0;
}

int MakeSampleDatabase(const std::string& host) {
    if (!OpenProgramDatabase()) return 1;
    {
        TransactionGuard transaction(g_Database);
        if (!transaction.Begun() || !StoreHost(host)) return 1;
        auto lock = g_Database.Lock();
        for (const auto& favourite : kSampleFavourites) {
            if (!g_Database.Run("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES (?, ?, ?)",
                                {std::string(favourite[0]), std::string(favourite[1]),
                                 static_cast<std::int64_t>(data::GetVersionNumber())}))
                return 1;
        }
        if (!transaction.Commit()) return 1;
    }
    g_Database.Close();
    std::printf("sample_setup: new database with HOST %s and %zu favourites\n", host.c_str(),
                std::size(kSampleFavourites));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool realServer = argc == 3 && std::string(argv[1]) == "--host";
    if (argc != (realServer ? 3 : 2) || std::string(argv[argc - 1]).empty() || argv[argc - 1][0] == '-') {
        std::fprintf(stderr, "usage: sample_setup [--host] HOST\n");
        return 2;
    }
    const std::string host = argv[argc - 1];
    if (realServer) return SetHost(host);
    return DatabaseExists() ? FollowSampleServer(host) : MakeSampleDatabase(host);
}
