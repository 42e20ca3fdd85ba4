// Exports 1000 stored strategies with 40 trades each into a strategy file
// and imports that file into an empty database, and sets the time per
// strategy of each way against a bare loop of the same inserts in one
// transaction. The checks: the export lists and the import stores every
// strategy and trade. A smoke run (--smoke) takes 10 strategies, one round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/database.h"
#include "core/data/gene_codec.h"
#include "core/data/gene_letters.h"
#include "core/data/program_data.h"
#include "exchange/dialogs/opx_format.h"
#include "exchange/dialogs/strategy_export.h"
#include "exchange/dialogs/strategy_import.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

int g_strategies = 1000;
constexpr int kTrades = 40;
int g_rounds = 5;
constexpr int kVersion = 1106;

// The 69 letters are three runs of 23, which match NUMS 3 and LENG 23 in the strategy row. Report
// cuts them into those runs. BareInserts dereferences GeneLetterToSymbol for every letter, so each
// letter must map to a symbol.
const std::string kOp = "abcAdeBfgChijAklBmnCopqrstuAaBbCcAdBeCfAgBhCiAjBkClAmBnCoApBqCrAsBtCu";

// Code(5) gives "600005". Codes stay six digits only while s is below 400000.
std::string Code(int s) { return std::to_string(600000 + s); }

// Builds the text stored in CRPT for a strategy: a fixed header, twelve statistic lines, the
// strategy's own code after "SS", and then kOp as three runs of 23 letters, each wrapped in ◎.
std::string Report(int s) {
    std::string text = "训练区间：20200102 - 20231229\r\n";
    for (int line = 0; line < 12; ++line) text += "第" + std::to_string(line) + "项统计：12.34%\r\n";
    text += "\r\n\r\n引擎版本\r\n◎Velmora≡1≡1≡0≡6◎\r\n\r\n生成对象\r\nSS" + Code(s) + "\r\n\r\n操盘密码";
    for (int g = 0; g < 3; ++g) text += "\r\n◎" + kOp.substr(g * 23, 23) + "◎";
    return text;
}

// Measures wall time on the steady clock, so changes to the system clock cannot skew a round.
double Milliseconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the vector by value, so the caller's order is kept. With an even count it picks the upper
// middle: four values give index 2.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Closes the global database first, so its directory can be removed and recreated empty. The
// fixture database is then opened while the working directory is that subdirectory. A failure
// aborts, since no later step could run.
void OpenEmpty(const testsupport::TempDir& dir, const char* name) {
    g_Database.Close();
    std::filesystem::remove_all(dir / name);
    std::filesystem::create_directories(dir / name);
    testsupport::ScopedWorkingDir cwd(dir / name);
    if (!testsupport::OpenFixtureDatabase()) std::abort();
}

// The rows an import writes, stored by a bare loop: per strategy the old
// rows deleted, 40 trades, the strategy row and its genes.
void BareInserts() {
    // The genes are encoded once, outside the loop, and every strategy stores the same blob.
    const Blob genes = EncodeGenes([] {
        std::vector<std::int16_t> s;
        for (char c : kOp) s.push_back(*GeneLetterToSymbol(c));
        return s;
    }());
    // All strategies go into one transaction, committed only after the last one.
    TransactionGuard transaction(g_Database);
    for (int s = 0; s < g_strategies; ++s) {
        const std::string code = Code(s);
        // Old rows are deleted first, as an import does. A repeat insert would otherwise collide
        // with the TRADELOG key (MARKET, CODE, VRSN, DDATE).
        g_Database.Run("DELETE FROM SECRET WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                       {std::string("SS"), code, std::int64_t{kVersion}});
        g_Database.Run("DELETE FROM TRADELOG WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                       {std::string("SS"), code, std::int64_t{kVersion}});
        // Trade dates step by 10 from 20200102, ending at 20200492 for t = 39, so all 40 keys
        // differ. BS alternates between 0 and 1, and only odd trades carry a profit of 1.25.
        for (int t = 0; t < kTrades; ++t)
            g_Database.Run(
                "INSERT INTO TRADELOG (MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {std::string("SS"), code, std::int64_t{kVersion}, std::int64_t{20200102 + t * 10}, std::int64_t{t % 2},
                 10.0 + t * 0.01, t % 2 ? 1.25 : 0.0});
        g_Database.Run(
            "INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, CRPT, DBGN, DEND) VALUES (?, ?, ?, 3, 23, ?, "
            "20200102, 20231229)",
            {std::string("SS"), code, std::int64_t{kVersion}, Report(s)});
        // GENE is written by this separate update after the insert.
        g_Database.Run("UPDATE SECRET SET GENE = ? WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                       {genes, std::string("SS"), code, std::int64_t{kVersion}});
    }
    transaction.Commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::IsSmokeRun(argc, argv)) {
        g_strategies = 10;
        g_rounds = 1;
    }
    // Version information is read before either database is opened.
    data::ReadVersionInfo();
    testsupport::TempDir dir;
    const std::string file = (dir / "bench.opx").string();

    std::vector<double> bare, exporting, importing;
    // Each round rebuilds both databases from empty, so every round times the same work.
    for (int round = 0; round < g_rounds; ++round) {
        // The source: the bare loop's rows, with the stock names the export joins.
        OpenEmpty(dir, "source");
        bare.push_back(Milliseconds(BareInserts));
        std::string codes;
        // One line per strategy, for example "SS 600000 股票0 GP 1", supplies the names the export
        // joins to.
        for (int s = 0; s < g_strategies; ++s) codes += "SS " + Code(s) + " 股票" + std::to_string(s) + " GP 1\n";
        testsupport::AddStockCodes(codes);

        // Every record is marked checked so the export takes all of them. A count other than
        // g_strategies, or a failed export, aborts. The progress callback ignores its text.
        exporting.push_back(Milliseconds([&] {
            auto records = opx::ReadStoredStrategies(kVersion);
            for (auto& r : records) r.checked = 1;
            if (records.size() != std::size_t(g_strategies) ||
                !opx::ExportStrategies(records, file, [](const std::string&) {}))
                std::abort();
        }));

        // The target starts empty, so the import's delete steps find no rows.
        OpenEmpty(dir, "target");
        importing.push_back(Milliseconds([&] {
            auto records = opx::ReadFile(file);
            if (!records || records->size() != std::size_t(g_strategies)) std::abort();
            auto request = std::make_unique<opx::ImportRequest>();
            request->records = std::move(*records);
            for (auto& r : request->records) r.checked = 1;
            // ImportThreadProc takes ownership of the request.
            opx::ImportThreadProc(std::move(request));  // no window: reports go nowhere
        }));
        // The full run must store 1000 × 40 = 40000 trade rows; any other count aborts.
        auto stored = g_Database.QueryText("SELECT COUNT(*) FROM TRADELOG");
        if (!stored || (*stored)[0][0] != std::to_string(g_strategies * kTrades)) std::abort();
    }
    g_Database.Close();

    // With five rounds, each median is the third-fastest time.
    const double b = Median(bare), e = Median(exporting), i = Median(importing);
    std::printf("strategy files: %d strategies of %d trades, median of %d rounds\n", g_strategies, kTrades, g_rounds);
    std::printf("  bare inserts in one transaction  %8.1f ms  %7.3f ms per strategy\n", b, b / g_strategies);
    std::printf("  export (list, script, file)      %8.1f ms  %7.3f ms per strategy  (%.2fx bare)\n", e,
                e / g_strategies, e / b);
    std::printf("  import (parse, a transaction     %8.1f ms  %7.3f ms per strategy  (%.2fx bare)\n", i,
                i / g_strategies, i / b);
    std::printf("          for each strategy)\n");
    return 0;
}
