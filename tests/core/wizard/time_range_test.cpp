/*
 * Checks the training interval chosen from the loaded dates, its texts, and the scene that
 * LayoutIntervalChart lays out. The frame is one pixel smaller than the size passed in. Days are
 * spaced (frame width − 2) / day count apart, and the chart tests derive their expected positions
 * from that step.
 */
#include "core/wizard/time_range.h"

#include <gtest/gtest.h>

#include "tests/core/wizard/scene_probe.h"

namespace {

using namespace wizard;
using wizardtest::ItemsOf;

// Consecutive integers from first, one per day.
std::vector<int> Dates(int count, int first = 20200101) {
    std::vector<int> dates;
    for (int i = 0; i < count; ++i) dates.push_back(first + i);
    return dates;
}

// Training covers the last `days` loaded dates, or all of them when more are asked, or only the
// last date when zero or fewer are asked. Verification starts and ends on the last date. For
// example, 960 of 1200 gives indices 240 to 1199.
TEST(TrainingInterval, LastDaysOfTheLoadedOnes) {
    struct Case {
        const char* name;
        int loaded, days;
        int first, last;  // indices of the expected training start and end
    };
    const Case cases[] = {
        // name                  loaded days  first last
        {"960 of 1200", 1200, 960, 240, 1199}, {"more days than loaded", 300, 960, 0, 299},
        {"one day loaded", 1, 960, 0, 0},      {"one day asked", 50, 1, 49, 49},
        {"no day asked", 50, 0, 49, 49},       {"negative count", 50, -5, 49, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dates = Dates(c.loaded);
        const auto interval = ComputeTrainingInterval(dates, c.days);
        ASSERT_TRUE(interval);
        EXPECT_EQ(interval->trainingFirstDay, dates[c.first]);
        EXPECT_EQ(interval->trainingLastDay, dates[c.last]);
        EXPECT_EQ(interval->verificationFirstDay, dates.back());
        EXPECT_EQ(interval->verificationLastDay, dates.back());
    }
    // No loaded dates give no interval.
    EXPECT_FALSE(ComputeTrainingInterval({}, 960));
}

TEST(TrainingInterval, Texts) {
    // Only the training first and last days appear in the text.
    EXPECT_EQ(FormatIntervalText({20090105, 20231229, 0, 0}), "2009-01-05 - 2023-12-29");
    EXPECT_EQ(FormatSearchDepthText(50), "最大策略搜索深度：50");
}

TEST(IntervalChart, ThreeYearsGiveThreeLabelsAndTwoDottedLines) {
    // Dates at indices 0, 2 and 5 start the years 2019, 2020 and 2021. Those are where the labels
    // go, and a dotted line marks each year change after the first.
    const std::vector<int> dates = {20191230, 20191231, 20200102, 20200103, 20201231, 20210104, 20210105};
    const std::vector<float> closes = {10, 11, 12, 11, 10, 13, 12};
    const TrainingInterval interval{20191230, 20210105, 20210105, 20210105};
    const ChartScene scene = LayoutIntervalChart(dates, closes, interval, 101, 51);

    const auto texts = ItemsOf(scene, ItemKind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "2019");
    EXPECT_EQ(texts[1].text, "2020");
    EXPECT_EQ(texts[2].text, "2021");
    // x step = (100 - 2) / 7 days; the frame is 100 x 50.
    const float step = 98.0f / 7;
    EXPECT_FLOAT_EQ(texts[0].points[0].x, 0);
    // Each label sits 12 pixels above the frame bottom.
    EXPECT_FLOAT_EQ(texts[0].points[0].y, 50 - 12);
    EXPECT_FLOAT_EQ(texts[1].points[0].x, 2 * step);
    EXPECT_FLOAT_EQ(texts[2].points[0].x, 5 * step);

    std::vector<SceneItem> dotted;
    for (const SceneItem& l : ItemsOf(scene, ItemKind::Line))
        if (l.dotted) dotted.push_back(l);
    ASSERT_EQ(dotted.size(), 2u);
    EXPECT_FLOAT_EQ(dotted[0].points[0].x, 2 * step);
    EXPECT_FLOAT_EQ(dotted[0].points[0].y, 0);
    EXPECT_FLOAT_EQ(dotted[0].points[1].y, 50);

    // Highest close on the top margin, lowest on the bottom one.
    const auto curve = ItemsOf(scene, ItemKind::Polyline).at(0).points;
    ASSERT_EQ(curve.size(), 7u);
    // Below the top margin of 2, the scale is (50 − 17) / (13 − 10) = 11 per unit. Close 10 at
    // index 0 therefore lands at 2 + 3 × 11 = 35.
    EXPECT_FLOAT_EQ(curve[5].y, 2);
    EXPECT_FLOAT_EQ(curve[0].y, 2 + 3 * (50 - 17) / 3.0f);

    // Training shade up to the training end (the last day), verification after.
    const auto fills = ItemsOf(scene, ItemKind::Fill);
    // Background, training shade, then verification shade. The training shade reaches from index 0
    // to the training end at index 6.
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[1].color, kTrainingShade);
    EXPECT_FLOAT_EQ(fills[1].rect.width, 6 * step);
    EXPECT_EQ(fills[2].color, kVerificationShade);
    EXPECT_FLOAT_EQ(fills[2].rect.x + fills[2].rect.width, 100);
}

// The curve starts at the training start, index 1, so it has four points. With no range in the
// closes, every point sits on the top margin.
TEST(IntervalChart, FlatSeriesRunsAlongTheTopMargin) {
    const std::vector<int> dates = Dates(5);
    const std::vector<float> closes(5, 8.5f);
    const ChartScene scene = LayoutIntervalChart(dates, closes, {dates[1], dates[4], dates[4], dates[4]}, 60, 40);
    const auto curve = ItemsOf(scene, ItemKind::Polyline).at(0).points;
    ASSERT_EQ(curve.size(), 4u);  // from the training start on
    for (const Point& p : curve) EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(IntervalChart, WithoutDaysOnlyTheFrame) {
    // With no days the scene holds only two items and no curve.
    const ChartScene scene = LayoutIntervalChart({}, {}, {}, 60, 40);
    EXPECT_EQ(scene.items.size(), 2u);
    EXPECT_TRUE(ItemsOf(scene, ItemKind::Polyline).empty());
    // One day: a curve of one point, no shaded training part.
    const ChartScene one = LayoutIntervalChart({20200102}, {9.0f}, {20200102, 20200102, 20200102, 20200102}, 60, 40);
    ASSERT_EQ(ItemsOf(one, ItemKind::Polyline).at(0).points.size(), 1u);
    // A single day gives a training shade of zero width.
    EXPECT_FLOAT_EQ(ItemsOf(one, ItemKind::Fill).at(1).rect.width, 0);
}

}  // namespace
