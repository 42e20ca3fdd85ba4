// Synchronises 20 stocks of 1200 bars each from the fake data server on
// loopback and sets the time of the whole download (fetch, parse, store)
// against only fetching and parsing the same answers. Goal: storing adds at
// most 50% to fetch + parse. The check: every round stores each row it
// parsed. A smoke run (--smoke) takes two stocks of 50 bars, one round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/fetch/server_requests.h"
#include "exchange/sync/data_sync.h"
#include "exchange/sync/data_sync_rows.h"
#include "platform/machine_id.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_stocks = 20;
int g_bars = 1200;
constexpr int kDividends = 12;
int g_rounds = 7;

std::string Code(int s) { return std::to_string(600000 + s); }

loopback::DataFixture MakeFixture() {
    loopback::DataFixture fixture;
    fixture.latestClose = 20991231;
    for (int s = 0; s < g_stocks; ++s) {
        const std::string key = "SS" + Code(s);
        fixture.daily[key] = loopback::ParseBars(testsupport::MakeBarLines(g_bars, 20000101));
        std::string events;
        for (int d = 0; d < kDividends; ++d)
            events += std::to_string(20000115 + 10000 * (d / 2) + 600 * (d % 2)) + " 1 0.5 1.2 0.3 5\n";
        fixture.dividends[key] = loopback::ParseDividends(events);
    }
    return fixture;
}

double Milliseconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Both answers of every stock fetched and parsed into rows, nothing stored.
std::size_t FetchAndParse(const std::string& host) {
    std::size_t rows = 0;
    for (int s = 0; s < g_stocks; ++s) {
        for (const auto* shape : {&exchange::kDividendAnswer, &exchange::kDailyAnswer}) {
            const std::string url =
                shape == &exchange::kDailyAnswer
                    ? fetch::DailyUrl(host, 1106, platform::ClientIdentifier(), "SS", Code(s), 0, 99999999)
                    : fetch::DividUrl(host, 1106, platform::ClientIdentifier(), "SS", Code(s), 0, 99999999);
            CXmlDocument answer;
            if (!fetch::AcceptAnswer(fetch::FetchPage(url), answer)) std::printf("fetch failed\n");
            rows += exchange::ReadQuoteRows(answer, *shape).size();
        }
    }
    return rows;
}

// The worker's download of every stock; no window and no charted stock, so
// the signal loop only walks the items.
void Synchronise() {
    auto* request = new exchange::SyncRequest;
    request->version = data::GetVersionNumber();
    for (int s = 0; s < g_stocks; ++s) request->items.push_back({"SS", Code(s), "", 0, exchange::kOpenEndDate});
    exchange::DataSyncThreadProc(request);  // frees the undelivered request
}

std::size_t StoredRows() {
    auto rows = g_Database.QueryText("SELECT (SELECT COUNT(*) FROM DAILY) + (SELECT COUNT(*) FROM DIVIDEND)");
    return rows && !rows->empty() && (*rows)[0][0] ? std::stoul(*(*rows)[0][0]) : 0;
}

// false when a round stored other rows than it parsed.
bool Measure(const std::string& host, const char* title) {
    std::vector<double> parseTimes, syncTimes;
    std::size_t parsed = 0, stored = 0;
    for (int round = 0; round < g_rounds; ++round) {
        parseTimes.push_back(Milliseconds([&] { parsed = FetchAndParse(host); }));
        g_Database.Exec("DELETE FROM DAILY");
        g_Database.Exec("DELETE FROM DIVIDEND");
        syncTimes.push_back(Milliseconds(Synchronise));
        stored = StoredRows();
        if (stored != parsed || parsed != std::size_t(g_stocks) * (g_bars + kDividends)) {
            std::printf("%s: %zu rows parsed, %zu stored\n", title, parsed, stored);
            return false;
        }
    }
    const double parse = Median(parseTimes), sync = Median(syncTimes);
    std::printf("%s:\n", title);
    std::printf("  fetch + parse:          %8.1f ms  (%zu rows)\n", parse, parsed);
    std::printf("  fetch + parse + store:  %8.1f ms  (%zu rows stored, %.0f rows/s)\n", sync, stored,
                stored / (sync / 1000.0));
    std::printf("  storing adds %.0f%% (goal: at most 50%%)\n", 100.0 * (sync - parse) / parse);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::IsSmokeRun(argc, argv)) {
        g_stocks = 2;
        g_bars = 50;
        g_rounds = 1;
    }
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd(dir.path());
    data::ReadVersionInfo();
    if (!data::OpenDatabase()) {
        std::printf("cannot open the database\n");
        return 1;
    }
    fetch::SetProgramDirectoryOverride(std::filesystem::path(QUESSA_DIR));
    if (!fetch::LoadHelperLibrary()) return 1;
    loopback::DataServer server(MakeFixture(), std::chrono::minutes(10));
    g_Settings.Replace({{"HOST", server.Host()}});

    std::printf("%d stocks x %d bars + %d dividends, median of %d rounds\n", g_stocks, g_bars, kDividends, g_rounds);
    bool stored = Measure(server.Host(), "database as configured");
    // Where the rest goes: the same with the commits' disk syncs left out.
    g_Database.Exec("PRAGMA synchronous = OFF");
    stored = Measure(server.Host(), "without disk syncs") && stored;
    fetch::FreeHelperLibrary();
    g_Database.Close();
    return stored ? 0 : 1;
}
