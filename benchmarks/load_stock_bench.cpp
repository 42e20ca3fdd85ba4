// Times, in one run, the bare SQLite query for a stock's newest 1200 bars
// against the whole CDataCenter::LoadStock (query, dividend adjustment,
// seven indicator generators). Goal: LoadStock within 1.5x of the query.
// The check: every load gives the newest 1200 bars. A smoke run (--smoke)
// times three rounds.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kStoredBars = 1500;
constexpr int kStocks = 20;

void FillDatabase() {
    const std::string bars = testsupport::MakeBarLines(kStoredBars, 19000101);
    std::string dividends;
    for (int d = 0; d < 12; ++d) dividends += std::to_string(19000115 + 100 * d) + " 1.0 0.5 1.2 0.3 5.0\n";
    for (int s = 0; s < kStocks; ++s) {
        const std::string code = std::to_string(600000 + s);
        testsupport::AddDailyBars("SS", code, bars);
        testsupport::AddDividends("SS", code, dividends);
    }
}

// The same query as LoadStock, every value read, nothing else.
void BareQuery() {
    auto lock = g_Database.Lock();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(g_Database.Handle(),
                       "SELECT DOPEN, DHIGH, DLOW, DCLOSE, VOLUME, DDATE FROM DAILY"
                       " WHERE MARKET = ? AND CODE = ? ORDER BY DDATE DESC LIMIT 1200",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, "SS", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, "600007", -1, SQLITE_STATIC);
    double sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 6; ++c) sum += sqlite3_column_double(stmt, c);
    }
    sqlite3_finalize(stmt);
    if (sum <= 0) std::printf("unexpected empty result\n");
}

double Micros(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = bench::IsSmokeRun(argc, argv) ? 3 : 500;
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd(dir.path());
    if (!testsupport::OpenFixtureDatabase()) {
        std::printf("cannot create the benchmark database\n");
        return 1;
    }
    FillDatabase();

    CDataCenter hub;
    bool loaded = true;
    BareQuery();  // warm the page cache for both
    // Interleaved, so both see the same machine load.
    std::vector<double> queryTimes, loadTimes, generateTimes;
    for (int r = 0; r < rounds; ++r) {
        queryTimes.push_back(Micros(BareQuery));
        loadTimes.push_back(Micros([&] { loaded = hub.LoadStock("600007", "SS") && loaded; }));
        generateTimes.push_back(Micros([&] { hub.ToggleAdjusted(); }));
    }
    const double query = Median(queryTimes);
    const double load = Median(loadTimes);

    std::printf("bars loaded:            %zu\n", hub.Dates().size());
    std::printf("bare query (1200 bars): %8.1f us\n", query);
    std::printf("LoadStock:              %8.1f us\n", load);
    std::printf("  of which generators:  %8.1f us (a toggle: copy and regenerate)\n", Median(generateTimes));
    std::printf("ratio:                  %8.2f (goal 1.50 or less)\n", load / query);

    g_Database.Close();
    return loaded && hub.Dates().size() == 1200 ? 0 : 1;
}
