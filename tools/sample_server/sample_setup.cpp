// Prepares a new data directory for the sample server: creates the
// database in the working directory through the program's own data layer,
// points HOST at the given server and makes a handful of sample stocks
// favourites, as a user would. An existing database keeps its server,
// except that one made for the sample server (HOST 127.0.0.1:PORT) follows
// the sample server to another port rather than ask whatever listens on the
// old one; --no-favourites (another server) never changes it.
//
//   sample_setup [--no-favourites] HOST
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

int KeepOrFollowHost(const std::string& host, bool sampleServer) {
    data::ReadVersionInfo();
    if (!data::OpenDatabase() || !data::LoadSettings()) return 1;
    const std::string old = data::GetSetting("HOST");
    static const std::regex kSampleHost(R"(127\.0\.0\.1:[0-9]+)");
    if (old == host) {
        std::printf("sample_setup: a database exists here; left as it is\n");
    } else if (sampleServer && std::regex_match(old, kSampleHost)) {
        auto lock = g_Database.Lock();
        if (!g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {host}) || g_Database.Changes() != 1)
            return 1;
        std::printf("sample_setup: data server %s -> %s\n", old.c_str(), host.c_str());
    } else {
        std::fprintf(
            stderr,
            "sample_setup: the database here keeps its data server %s; the start page's 切换服务器 changes it\n",
            old.c_str());
    }
    g_Database.Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool favourites = !(argc == 3 && std::string(argv[1]) == "--no-favourites");
    if (argc != (favourites ? 2 : 3)) {
        std::fprintf(stderr, "usage: sample_setup [--no-favourites] HOST\n");
        return 2;
    }
    const std::string host = argv[argc - 1];
    if (std::filesystem::exists("tarnwick.db3") || std::filesystem::exists("thedb.db3"))
        return KeepOrFollowHost(host, favourites);
    data::ReadVersionInfo();
    if (!data::OpenDatabase() || !data::LoadSettings()) return 1;
    {
        TransactionGuard transaction(g_Database);
        if (!transaction.Begun()) return 1;
        auto lock = g_Database.Lock();
        if (!g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {host}) || g_Database.Changes() != 1)
            return 1;
        for (const auto& favourite : kSampleFavourites) {
            if (!favourites) break;
            if (!g_Database.Run("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES (?, ?, ?)",
                                {std::string(favourite[0]), std::string(favourite[1]),
                                 static_cast<std::int64_t>(data::GetVersionNumber())}))
                return 1;
        }
        if (!transaction.Commit()) return 1;
    }
    g_Database.Close();
    std::printf("sample_setup: new database with HOST %s and %zu favourites\n", host.c_str(),
                favourites ? std::size(kSampleFavourites) : std::size_t{0});
    return 0;
}
