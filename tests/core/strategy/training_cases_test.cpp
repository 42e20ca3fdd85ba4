/*
 * Checks how training and verification cases are cut from a price series: BuildCases on synthetic
 * series, BuildTrainingCases on a loaded stock. Each case pairs one day's 21 indicator states with
 * the next day's date and opening price. So an interval of n days yields n − 1 cases, and only the
 * final one is marked last.
 */
#include "core/strategy/training_cases.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/data_center.h"
#include "tests/core/strategy/strategy_fixture.h"

namespace {

struct Series {
    std::vector<int> dates;
    std::vector<float> open;
    std::vector<std::vector<float>> states;
};

// n days dated 1000, 1001, ...; open of day i is i; state t of day i is (i >> t) & 1.
Series MakeSeries(int n, int stateLength = -1) {
    Series s;
    for (int i = 0; i < n; ++i) {
        s.dates.push_back(1000 + i);
        s.open.push_back(static_cast<float>(i));
    }
    // A stateLength below n makes the state series shorter than the dates.
    const int m = stateLength < 0 ? n : stateLength;
    for (int t = 0; t < 21; ++t) {
        s.states.emplace_back();
        for (int i = 0; i < m; ++i) s.states.back().push_back(static_cast<float>((i >> t) & 1));
    }
    return s;
}

TEST(BuildCases, Intervals) {
    struct Case {
        const char* name;
        int days, stateLength;
        int firstDay, lastDay;  // dates; 1000 + i is day i
        int want, firstK;
    };
    // 1200 days with the interval 1240..2199 start at day 240 and give 960 − 1 = 959 cases. The
    // interval 999..1003 covers days 0 to 3 and gives 3. An interval that is empty, inverted or
    // past every date gives none.
    const Case cases[] = {
        // name                          days  states first  last   cases first k
        {"1200 days, the last 960", 1200, -1, 1240, 2199, 959, 240},
        {"480 days, all of them", 480, -1, 1000, 1479, 479, 0},
        {"one day", 1, -1, 1000, 1000, 0, 0},
        {"first day after every date", 10, -1, 1010, 1009, 0, 0},
        {"last day after every date", 10, -1, 1000, 1010, 0, 0},
        {"last before first", 10, -1, 1005, 1002, 0, 0},
        {"no days", 0, -1, 0, 0, 0, 0},
        {"states shorter than the dates", 10, 6, 1000, 1005, 5, 0},
        {"dates between days", 10, -1, 999, 1003, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Series s = MakeSeries(c.days, c.stateLength);
        const auto got = BuildCases(s.dates, s.open, s.states, c.firstDay, c.lastDay);
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.want));
        for (std::size_t j = 0; j < got.size(); ++j) {
            const int k = c.firstK + static_cast<int>(j);
            ASSERT_EQ(got[j].inputs.size(), 21u);
            // Inputs come from day k, the day before the case.
            for (int t = 0; t < 21; ++t) ASSERT_EQ(got[j].inputs[t], double((k >> t) & 1));
            // The case's date and price come from day k + 1.
            EXPECT_EQ(got[j].date, 1000 + k + 1);
            EXPECT_EQ(got[j].price, float(k + 1));
            EXPECT_EQ(got[j].last, j + 1 == got.size() ? 1 : 0);
        }
    }
}

class LoadedCasesTest : public strategytest::LoadedStockTest {};

TEST_F(LoadedCasesTest, TrainingIntervalOfTheLoadedStock) {
    LoadBars(1200);
    SetTrainingDays(960);
    // Builds the cases for the context's training interval and stores their count in
    // trainingCaseCount.
    const auto cases = BuildTrainingCases();
    ASSERT_EQ(cases.size(), 959u);
    EXPECT_EQ(g_DataCenter.Context().trainingCaseCount, 959);

    const auto& dates = g_DataCenter.Dates();
    const auto states = g_DataCenter.GetAllIndicatorStates();
    ASSERT_EQ(states.size(), 21u);
    for (std::size_t j = 0; j < cases.size(); ++j) {
        const std::size_t k = 240 + j;
        for (std::size_t t = 0; t < 21; ++t) ASSERT_EQ(cases[j].inputs[t], states[t][k]);
        ASSERT_EQ(cases[j].date, dates[k + 1]);
        // The price is the next day's adjusted open.
        ASSERT_EQ(cases[j].price, g_DataCenter.Adjusted().open[k + 1]);
    }
    EXPECT_EQ(cases.back().last, 1);
    EXPECT_EQ(cases.back().date, dates.back());

    // The verification interval is the last day alone: no case, no count.
    EXPECT_TRUE(BuildVerificationCases().empty());
    // Building the verification cases leaves trainingCaseCount unchanged.
    EXPECT_EQ(g_DataCenter.Context().trainingCaseCount, 959);
}

TEST_F(LoadedCasesTest, OneLoadedDayGivesNoCase) {
    LoadBars(1);
    SetTrainingDays(960);
    // A stale count is overwritten with 0 when no case can be built.
    g_DataCenter.Context().trainingCaseCount = 7;
    EXPECT_TRUE(BuildTrainingCases().empty());
    EXPECT_EQ(g_DataCenter.Context().trainingCaseCount, 0);
}

}  // namespace
