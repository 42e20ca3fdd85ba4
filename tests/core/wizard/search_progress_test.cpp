#include "core/wizard/search_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/wizard/time_range.h"
#include "tests/core/wizard/scene_probe.h"

namespace {

using namespace wizard;
using wizardtest::ItemsOf;

// Ten days, 20200101 to 20200110, closes rising by 1 from 10.
struct Fixture {
    std::vector<int> dates;
    std::vector<float> closes;
    std::vector<TradeRecord> trades;
    std::vector<float> progress;
    Fixture() {
        for (int i = 0; i < 10; ++i) {
            dates.push_back(20200101 + i);
            closes.push_back(10.0f + i);
        }
    }
    ProgressInput Input(int slots = 1) const {
        return {&dates, &closes, dates[0], dates[9], &trades, &progress, slots};
    }
};

std::vector<SceneItem> TextsOf(const ChartScene& scene, Argb colour) {
    std::vector<SceneItem> out;
    for (const SceneItem& t : ItemsOf(scene, ItemKind::Text))
        if (t.color == colour) out.push_back(t);
    return out;
}

std::vector<SceneItem> FillsOf(const ChartScene& scene, Argb colour) {
    std::vector<SceneItem> out;
    for (const SceneItem& f : ItemsOf(scene, ItemKind::Fill))
        if (f.color == colour) out.push_back(f);
    return out;
}

TEST(ProgressChart, RuleWithoutTradesLeavesBandTwoDarkAndBare) {
    Fixture fx;
    const ChartScene scene = LayoutProgressChart(fx.Input(), 201, 101);
    EXPECT_EQ(FillsOf(scene, kBandTwoBackground).size(), 2u);
    EXPECT_TRUE(TextsOf(scene, kResultText).empty());
    EXPECT_TRUE(TextsOf(scene, kWinRatioText).empty());
    // Prices only: interval change (19 - 10) / 10.
    const auto change = TextsOf(scene, kIntervalChangeText);
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0].text, "区间涨跌: 90.00%");
    EXPECT_EQ(scene.items.back().rect.width, 200);
}

TEST(ProgressChart, OpenPositionIsNotShadedButCounts) {
    Fixture fx;
    // Bought day 2 at 12, sold day 5 at 15 (+25%), bought again day 7 at 17, still open.
    fx.trades = {{20200102, 'B', 12, 0, 1}, {20200105, 'S', 15, 0.25f, 1.25f}, {20200107, 'B', 17, 0, 1.25f}};
    const ChartScene scene = LayoutProgressChart(fx.Input(), 201, 101);

    const auto holdings = FillsOf(scene, kHoldingShade);
    ASSERT_EQ(holdings.size(), 1u);
    const float step = 200.0f / 10;
    EXPECT_FLOAT_EQ(holdings[0].rect.x, 1 * step);
    EXPECT_FLOAT_EQ(holdings[0].rect.width, 3 * step);

    const auto texts = TextsOf(scene, kResultText);
    ASSERT_EQ(texts.size(), 2u);
    // Last day: 0.25 from the closed trade plus (19 - 17) / 17 of the open one.
    EXPECT_EQ(texts[0].text, "累计盈利: 36.76%");
    EXPECT_EQ(texts[1].text, "复利盈利: 25.00%");
}

TEST(ProgressChart, WinRatioStepsSpanTheSlots) {
    Fixture fx;
    fx.progress = {0.4f, 0.5f, 0.6f};
    struct Case {
        const char* name;
        int slots;
        float right;  // right end of the last step, as a share of the training width
    };
    const Case cases[] = {
        // name                          slots right
        {"drawing of a new generation", 3, 1.0f},
        {"repaint after the slots grew", 4, 0.75f},
    };
    const float trainingWidth = 9 * 200.0f / 10;  // training start to verification start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartScene scene = LayoutProgressChart(fx.Input(c.slots), 201, 101);
        const SceneItem steps = ItemsOf(scene, ItemKind::Polyline).back();
        ASSERT_EQ(steps.color, kWinRatioCurve);
        ASSERT_EQ(steps.points.size(), 6u);
        EXPECT_FLOAT_EQ(steps.points.back().x, c.right * trainingWidth);
        EXPECT_EQ(TextsOf(scene, kWinRatioText).at(0).text, "策略胜率: 60.00%");
    }
}

TEST(ProgressChart, FlatPricesRunAlongBandOnesTopMargin) {
    Fixture fx;
    fx.closes.assign(10, 7.0f);
    const ChartScene scene = LayoutProgressChart(fx.Input(), 201, 101);
    const SceneItem prices = ItemsOf(scene, ItemKind::Polyline).at(0);
    ASSERT_EQ(prices.color, kPriceColour);
    for (const Point& p : prices.points) EXPECT_FLOAT_EQ(p.y, 15);
}

// Flat or wholly negative results keep their curves inside bands two and
// three: a flat series runs along the top margin, the highest value of any
// series lies on it and the lowest on the band's bottom.
TEST(ProgressChart, ResultAndWinRatioCurvesStayInTheirBands) {
    const float height = 100;  // frame height of a 201 x 101 chart
    const float a2y = height * 0.382f, a2h = height * 0.618f * 0.618f;
    const float a3y = a2y + a2h, a3h = height - a3y;
    struct Case {
        const char* name;
        std::vector<TradeRecord> trades;  // one sale before the first day sets every day's value
        std::vector<float> progress;
        float resultTop, resultBottom;  // wanted y of the highest and lowest day value
        float ratioTop, ratioBottom;    // wanted y of the highest and lowest win ratio
    };
    const Case cases[] = {
        // name                 trades                              win ratios    band 2 top, bottom      band 3 top,
        // bottom
        {"all zero", {{20200101, 'S', 10, 0, 1.0f}}, {0, 0, 0}, a2y + 15, a2y + 15, a3y + 15, a3y + 15},
        {"flat loss", {{20200101, 'S', 10, -0.1f, 0.9f}}, {0.25f}, a2y + 15, a2y + 15, a3y + 15, a3y + 15},
        {"falling loss",
         {{20200101, 'S', 10, -0.1f, 0.9f}, {20200105, 'S', 10, -0.1f, 0.8f}},
         {0, 0.5f},
         a2y + 15,
         a2y + a2h,
         a3y + 15,
         a3y + a3h - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        fx.trades = c.trades;
        fx.progress = c.progress;
        const ChartScene scene = LayoutProgressChart(fx.Input(static_cast<int>(c.progress.size())), 201, 101);
        const auto lines = ItemsOf(scene, ItemKind::Polyline);
        ASSERT_EQ(lines.size(), 3u);
        auto topAndBottom = [](const SceneItem& line) {
            float top = line.points.at(0).y, bottom = top;
            for (const Point& p : line.points) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            return std::pair{top, bottom};
        };
        ASSERT_EQ(lines[1].color, kResultCurve);
        const auto [resultTop, resultBottom] = topAndBottom(lines[1]);
        EXPECT_NEAR(resultTop, c.resultTop, 1e-3);
        EXPECT_NEAR(resultBottom, c.resultBottom, 1e-3);
        ASSERT_EQ(lines[2].color, kWinRatioCurve);
        const auto [ratioTop, ratioBottom] = topAndBottom(lines[2]);
        EXPECT_NEAR(ratioTop, c.ratioTop, 1e-3);
        EXPECT_NEAR(ratioBottom, c.ratioBottom, 1e-3);
    }
}

TEST(ProgressChart, WithoutLoadedDaysOnlyBackgroundAndFrame) {
    const std::vector<int> none;
    const std::vector<float> noCloses;
    const ProgressInput in{&none, &noCloses, 0, 0, nullptr, nullptr, 1};
    EXPECT_EQ(LayoutProgressChart(in, 50, 50).items.size(), 2u);
}

TEST(SearchStatus, TextsAndSlots) {
    EXPECT_EQ(SearchStatusText("000001", "平安银行", 0, 0, true), "000001 平安银行 ");
    EXPECT_EQ(SearchStatusText("000001", "平安银行", 12, 3, true),
              "000001 平安银行  正在搜索策略[ 12 ] 当前搜索深度[ 3 ] ");
    EXPECT_EQ(SearchStatusText("000001", "平安银行", 12, 3, false), "000001 平安银行  生成完毕 - 共优选[ 12 ]轮 ");
    EXPECT_EQ(GrowGenerationSlots(1, 0), 1);
    EXPECT_EQ(GrowGenerationSlots(1, 1), 2);
    EXPECT_EQ(GrowGenerationSlots(5, 3), 5);
    EXPECT_EQ(GrowGenerationSlots(5, 5), 6);
}

}  // namespace
