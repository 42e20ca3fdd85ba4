/*
 * Tests that CIndicatorPane creates eight painters in a fixed order, all hidden. It also checks
 * how sequences of SelectIndicator and HideIndicator calls change which painters are shown, read
 * back through both IsVisible and IsIndicatorShown.
 */
#include "shell/panes/indicator_pane.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Collects the names of visible painters, to compare with each case's expected set.
std::set<std::string> Shown(const CIndicatorPane& pane) {
    std::set<std::string> names;
    for (const auto& p : pane.Painters())
        if (p->IsVisible()) names.insert(p->GetName());
    return names;
}

TEST(IndicatorPaneTest, EightPaintersInCreationOrderAllHidden) {
    const CIndicatorPane pane;
    const std::pair<const char*, int> want[] = {{"VOL", 2}, {"KDJ", 2}, {"MACD", 2}, {"MA", 1},
                                                {"CCI", 2}, {"RSI", 2}, {"BOLL", 1}, {"BS", 0}};
    ASSERT_EQ(pane.Painters().size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(pane.Painters()[k]->GetName(), want[k].first);
        EXPECT_EQ(pane.Painters()[k]->GetPaneKind(), want[k].second);
        EXPECT_EQ(pane.Painters()[k]->IsVisible(), 0);
    }
}

TEST(IndicatorPaneTest, SelectionTable) {
    struct Case {
        const char* name;
        std::vector<std::string> calls;  // "-X" hides X, else selects it
        std::set<std::string> shown;
    };
    // Sub-chart indicators replace each other and stay shown when selected again. MA and BOLL
    // replace each other, but a second MA select hides it. BS toggles on its own and can sit
    // beside one indicator of each other kind. Unknown names are ignored and matching is
    // case-sensitive.
    const Case cases[] = {
        // name                         calls                        shown afterwards
        {"start-up", {"VOL", "BS"}, {"VOL", "BS"}},
        {"MA twice", {"MA", "MA"}, {}},
        {"MA then BOLL", {"MA", "BOLL"}, {"BOLL"}},
        {"KDJ replaces VOL", {"VOL", "KDJ"}, {"KDJ"}},
        {"KDJ again stays", {"KDJ", "KDJ"}, {"KDJ"}},
        {"BS toggles", {"BS", "BS"}, {}},
        {"BS three times", {"BS", "BS", "BS"}, {"BS"}},
        {"hide then select BS", {"BS", "-BS", "BS"}, {"BS"}},
        {"one of each kind", {"VOL", "BS", "MA", "RSI"}, {"RSI", "BS", "MA"}},
        {"unknown name", {"VOL", "ABC", "-ABC"}, {"VOL"}},
        {"case matters", {"ma"}, {}},
        {"hide a sub-chart", {"MACD", "-MACD"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh pane, so no selection carries over.
        CIndicatorPane pane;
        for (const std::string& call : c.calls) {
            if (call[0] == '-')
                pane.HideIndicator(call.substr(1));
            else
                pane.SelectIndicator(call);
        }
        EXPECT_EQ(Shown(pane), c.shown);
        // IsIndicatorShown must match each painter's visibility and return false for a name that
        // has no painter.
        for (const auto& p : pane.Painters())
            EXPECT_EQ(pane.IsIndicatorShown(p->GetName()), c.shown.count(p->GetName()) == 1);
        EXPECT_FALSE(pane.IsIndicatorShown("ABC"));
    }
}

}  // namespace
