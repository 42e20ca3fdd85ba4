// The engine in the worker's shape, g_DataCenter's strategy context at its
// defaults, and (for tests that load a stock) a fresh fixture database in a
// temporary working directory. Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"
#include "core/gep/random_engines.h"
#include "platform/user_message.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace strategytest {

constexpr std::uint32_t kFixedSeed = 20240611u;

inline void ResetContext(StrategyContext& c) { c.ResetToDefaults(); }

inline void ResetEngine() {
    GEP::clearFunctions();
    GEP::Chromosome::resetShape();
    GEP::setSeedSource({});
    GEP::resetRandomEngines();
}

// Gene letters as stored rules write them: 'A' - s for s <= 0, 'a' + s - 1 otherwise.
inline std::vector<std::int16_t> FromLetters(const std::string& letters) {
    std::vector<std::int16_t> symbols;
    for (char ch : letters) {
        if (ch == ' ') continue;
        symbols.push_back(ch >= 'a' ? std::int16_t(ch - 'a' + 1) : std::int16_t('A' - ch));
    }
    return symbols;
}

class StrategyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        GEP::setSeedSource([] { return kFixedSeed; });
        ResetContext(g_DataCenter.Context());
    }
    void TearDown() override {
        ResetEngine();
        ResetContext(g_DataCenter.Context());
        g_DataCenter.ClearSignals();
    }
};

// Loads a stock of the given bars into g_DataCenter from a fixture database.
class LoadedStockTest : public StrategyTest {
protected:
    void SetUp() override {
        StrategyTest::SetUp();
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        data::ReadVersionInfo();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
    }
    void TearDown() override {
        // Leave g_DataCenter without a stock for the next test.
        g_Database.Exec("DELETE FROM DAILY");
        g_DataCenter.LoadStock("000000", "SS");
        g_Database.Close();
        platform::InstallUserMessageService(nullptr);
        StrategyTest::TearDown();
    }

    void LoadBars(int count, int firstDate = 20200101) {
        testsupport::AddDailyBars("SZ", "000001", testsupport::MakeBarLines(count, firstDate));
        ASSERT_TRUE(g_DataCenter.LoadStock("000001", "SZ"));
        ASSERT_EQ(g_DataCenter.Dates().size(), static_cast<std::size_t>(std::min(count, kMaxLoadedBars)));
    }

    // The time-range page's interval: the last min(days, loaded) days.
    void SetTrainingDays(int days) {
        const auto& dates = g_DataCenter.Dates();
        const int n = static_cast<int>(dates.size());
        const int d = std::min(days, n);
        StrategyContext& c = g_DataCenter.Context();
        c.trainingFirstDay = dates[n - d];
        c.trainingLastDay = dates[n - 1];
        c.verificationFirstDay = c.verificationLastDay = dates[n - 1];
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
};

}  // namespace strategytest
