// A loaded fixture stock in a fresh database with a rule of three 23-letter
// genes and its trades in the strategy context, as the search page leaves
// them for the report page.
#pragma once

#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "tests/core/strategy/strategy_fixture.h"

namespace wizardtest {

// a & b & ~c, padded with a to 23 letters a gene.
inline const std::string kRuleLetters =
    "aaaaaaaaaaaaaaaaaaaaaaa"
    "baaaaaaaaaaaaaaaaaaaaaa"
    "Acaaaaaaaaaaaaaaaaaaaaa";

class WizardDataTest : public strategytest::LoadedStockTest {
protected:
    // Loads count bars of SZ 000001 and puts a rule with two closed trades
    // into the context.
    void LoadStockWithRule(int count = 60) {
        LoadBars(count);
        SetTrainingDays(40);
        const auto& dates = g_DataCenter.Dates();
        const std::size_t n = dates.size();
        StrategyContext& c = g_DataCenter.Context();
        c.genes = strategytest::FromLetters(kRuleLetters);
        c.geneCount = 3;
        c.geneLength = 23;
        c.trades = {{dates[n - 30], 'B', 10.1234f, 0, 1},
                    {dates[n - 25], 'S', 10.5678f, 0.0437f, 1.0437f},
                    {dates[n - 20], 'B', 10.2f, 0, 1.0437f},
                    {dates[n - 10], 'S', 10.0f, -0.0217f, 1.022f}};
        c.progress = {0.5f};
    }
};

}  // namespace wizardtest
