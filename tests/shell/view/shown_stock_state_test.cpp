// The commands' copy of the shown stock while the view's synchronisation
// worker reloads that stock's stored strategy, as it does on every run: the
// copy sees the report whole or emptied, never while it is reassigned.
#include "shell/view/shown_stock_state.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/gene_codec.h"
#include "core/data/program_data.h"
#include "exchange/sync/exchange_state.h"
#include "platform/machine_id.h"
#include "platform/user_message.h"
#include "shell/view/stock_sync_request.h"
#include "shell/view/sync_runner.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kReport[] = "浦发银行的策略报告\r\n\r\n\r\n引擎版本";

class ShownStockStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        platform::SetClientIdentifierOverride(123456u);
        data::ReadVersionInfo();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        testsupport::AddStockCodes("SS 600000 浦发银行 pfyh 1\n");
        testsupport::AddDailyBars("SS", "600000", testsupport::MakeBarLines(120, 20090101));
        testsupport::SecretRow row{"SS", "600000", data::GetVersionNumber(), 3, 23, {}, kReport};
        std::vector<std::int16_t> genes;
        for (int i = 0; i < 69; ++i) genes.push_back(static_cast<std::int16_t>(i % 24 - 2));
        row.gene = EncodeGenes(genes);
        testsupport::AddSecret(row);
        local = ReadLocalDateRange(g_Database, "SS", "600000");
        // Up to date: each run only reloads the stock and replays its rule.
        g_LatestCloseDate = local.newest;
        ASSERT_TRUE(g_DataCenter.LoadStock("600000", "SS"));
    }
    void TearDown() override {
        g_DataCenter.LoadStock("000000", "XX");
        g_DataCenter.LoadStrategy();
        g_Database.Close();
        g_LatestCloseDate = 0;
        platform::SetClientIdentifierOverride(std::nullopt);
        platform::InstallUserMessageService(nullptr);
    }
    // A request without a window, as the view's would be once it closed.
    std::unique_ptr<exchange::SyncRequest> Request() const {
        return MakeStockSyncRequest("SS", "600000", local, g_LatestCloseDate, 2010, data::GetVersionNumber());
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    LocalDateRange local;
};

TEST_F(ShownStockStateTest, CopiedWhileTheWorkerReloadsTheStoredStrategy) {
    constexpr int kRuns = 20;
    SyncRunner runner;  // the data synchronisation on a worker thread
    int runs = 0;
    int torn = 0;
    int copies = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((runs < kRuns || !runner.IsIdle()) && std::chrono::steady_clock::now() < deadline) {
        if (runs < kRuns && runner.IsIdle()) {
            runner.Submit(Request());
            ++runs;
        }
        const ShownStockState s = CopyShownStockState();
        ++copies;
        if (!s.storedReport.empty() && s.storedReport != kReport) ++torn;
        EXPECT_EQ(s.market + s.code, "SS600000");
    }
    ASSERT_TRUE(runner.IsIdle());
    EXPECT_EQ(runs, kRuns);
    EXPECT_GT(copies, kRuns);
    EXPECT_EQ(torn, 0);
    const ShownStockState after = CopyShownStockState();
    EXPECT_EQ(after.storedReport, kReport);
    EXPECT_TRUE(after.signalsCoverBars);
    EXPECT_TRUE(messages.ShownTexts().empty());
}

}  // namespace
