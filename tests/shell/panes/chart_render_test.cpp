// Whole-chart paints into 800x600 images, probed at the pixels the drawing
// rules decide. The three-bar fixture is kept as a PNG in the build tree.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "core/data/data_center.h"
#include "shell/panes/chart_drawing.h"
#include "shell/panes/chart_graphics.h"
#include "shell/panes/indicator_looks.h"
#include "shell/panes/screen_set.h"
#include "tests/shell/panes/chart_fixture.h"
#include "tests/support/fixture_db.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kCyan = 0xFF00FFFF;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrid = 0xFF800000;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBoxFill = 0xFF8B0000;
constexpr QRgb kLabel = 0xFFF0E4E4;
constexpr QRgb kMarkerGreen = 0xFF00FF00;

// A rising bar, a falling one and a cross above the previous close, across
// a month end. With 10 slots each slot is 73 pixels wide; the price range
// 9.60 .. 10.50 maps to rows 395 .. 35, 400 pixels per unit.
constexpr char kThreeBars[] =
    "20240130 10.00 10.50 9.80 10.20 12000\n"
    "20240131 10.20 10.40 9.60 9.70 15000\n"
    "20240201 9.90 10.10 9.70 9.90 9000\n";

class ChartRender : public ChartFixture {
protected:
    bool AnyInColumns(const QImage& image, int x0, int x1, int y, QRgb color) {
        return CountPixels(image, x0, y, x1 - x0 + 1, 1, color) > 0;
    }
};

TEST_F(ChartRender, ThreeBarsWithVolumeAndSignals) {
    // Buy on bar 1, sell on bar 2, buy again after the newest day.
    LoadBars(kThreeBars, {1, 0, 1});
    g_ScreenSet.visibleBars = 10;
    g_ScreenSet.cursorPoint = {170, 300};  // over bar 1
    indicatorPane.SelectIndicator("VOL");
    indicatorPane.SelectIndicator("BS");
    const QImage image = Render();
    ASSERT_TRUE(image.save(QStringLiteral(TW_ARTEFACT_DIR "/three_bar_chart.png")));

    // Layout of this paint.
    EXPECT_FLOAT_EQ(g_ScreenSet.barWidth, 73);
    EXPECT_EQ(g_ScreenSet.barsDrawn, 3);
    EXPECT_EQ(g_ScreenSet.cursorBar, 1);

    // Frames of the main pane and the date strip.
    EXPECT_EQ(image.pixel(60, 300), kRed);
    EXPECT_EQ(image.pixel(790, 250), kRed);
    EXPECT_EQ(image.pixel(500, 15), kRed);
    EXPECT_EQ(image.pixel(500, 428), kRed);

    // Dotted grid rows at 35, 155, 275 and 395, between the candles and the signal word.
    for (int row : {35, 155, 275, 395}) {
        SCOPED_TRACE(row);
        const int dots = CountPixels(image, 400, row, 40, 1, kGrid);
        EXPECT_EQ(dots, 20);
        EXPECT_EQ(CountPixels(image, 400, row, 40, 1, kBlack), 20);
        EXPECT_EQ(image.pixel(400, row - 2), kBlack);
    }
    // Price labels right-aligned in the scale column beside each grid row.
    for (int row : {35, 155, 275}) {
        SCOPED_TRACE(row);
        EXPECT_GT(CountPixels(image, 10, row - 6, 50, 12, kRed), 10);
        EXPECT_EQ(CountPixels(image, 10, row - 6, 8, 12, kRed), 0);  // "10.50" leaves the left end free
    }

    // Bar 0 rises: red outline, black body hiding the wick, red wick above.
    EXPECT_EQ(image.pixel(71, 195), kRed);
    EXPECT_EQ(image.pixel(122, 195), kRed);
    EXPECT_EQ(image.pixel(96, 195), kBlack);
    EXPECT_EQ(image.pixel(80, 195), kBlack);
    EXPECT_TRUE(AnyInColumns(image, 96, 97, 100, kRed));
    EXPECT_TRUE(AnyInColumns(image, 96, 97, 290, kRed));
    EXPECT_EQ(image.pixel(96, 330), kBlack);  // below the low
    // Bar 1 falls: cyan body and wick.
    EXPECT_EQ(image.pixel(150, 250), kCyan);
    EXPECT_EQ(image.pixel(190, 250), kCyan);
    EXPECT_EQ(image.pixel(150, 140), kBlack);  // above the body
    // Bar 2 is a cross above the previous close: a red line at 9.90 and a red wick.
    EXPECT_EQ(image.pixel(230, 275), kRed);
    EXPECT_EQ(image.pixel(260, 275), kRed);
    EXPECT_TRUE(AnyInColumns(image, 242, 243, 230, kRed));

    // Month tick at bar 2 with its number to the right.
    EXPECT_TRUE(AnyInColumns(image, 242, 243, 421, kRed));
    EXPECT_GT(CountPixels(image, 244, 415, 18, 13, kRed), 3);
    EXPECT_EQ(CountPixels(image, 300, 416, 480, 11, kRed), 0);  // no other tick or label

    // Header cells of bar 1 against the previous close 10.20.
    struct Cell {
        const char* name;
        int x, width;
        QRgb color;
    };
    const Cell cells[] = {
        {"date", 60, 80, kLabel},   {"open label", 140, 30, kLabel}, {"open equal", 170, 50, kWhite},
        {"high up", 250, 50, kRed}, {"low down", 330, 50, kCyan},    {"close down", 410, 50, kCyan},
        {"change", 490, 50, kCyan}, {"amplitude", 570, 50, kWhite},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(CountPixels(image, c.x, 16, c.width, 17, c.color), 5);
    }
    EXPECT_EQ(CountPixels(image, 630, 16, 150, 17, kLabel), 0);  // the line ends after the amplitude

    // Crosshair: lines through bar 1's centre and row 300, over the panes.
    EXPECT_EQ(image.pixel(400, 300), kGrey);
    EXPECT_EQ(image.pixel(700, 300), kGrey);
    EXPECT_TRUE(AnyInColumns(image, 169, 170, 500, kGrey));
    EXPECT_TRUE(AnyInColumns(image, 169, 170, 60, kGrey));
    // Date box ending at the vertical line; price box beside the scale.
    EXPECT_GT(CountPixels(image, 103, 416, 66, 12, kBoxFill), 300);
    EXPECT_GT(CountPixels(image, 103, 416, 66, 12, kWhite), 20);
    EXPECT_EQ(image.pixel(102, 421), kRed);  // border
    EXPECT_GT(CountPixels(image, 0, 301, 59, 12, kBoxFill), 300);
    EXPECT_GT(CountPixels(image, 30, 301, 29, 12, kWhite), 10);  // "9.84" against the right edge

    // Volume: bar 0 red outline (the oldest bar rises), bar 1 cyan (lower
    // close), bar 2 red outline (higher close); level labels beside them.
    EXPECT_EQ(image.pixel(71, 530), kRed);
    EXPECT_EQ(image.pixel(96, 530), kBlack);
    EXPECT_EQ(image.pixel(150, 530), kCyan);
    EXPECT_EQ(image.pixel(217, 530), kRed);
    EXPECT_EQ(image.pixel(240, 480), kBlack);                  // above bar 2's 9000
    EXPECT_GT(CountPixels(image, 10, 442, 50, 12, kRed), 10);  // 15000.00
    EXPECT_GT(CountPixels(image, 10, 559, 50, 12, kRed), 5);   // 0.00
    EXPECT_EQ(image.pixel(400, 566), kBlack);
    // Legend: title, then the volume in white.
    EXPECT_GT(CountPixels(image, 60, 430, 100, 15, kLabel), 10);
    EXPECT_GT(CountPixels(image, 160, 430, 100, 15, kWhite), 10);

    // Buy picture under bar 1's low (row 397), sell picture over bar 2's high.
    EXPECT_EQ(image.pixel(167, 397), kRed);
    EXPECT_EQ(image.pixel(168, 397), kRed);
    EXPECT_EQ(image.pixel(167, 406), kRed);
    EXPECT_EQ(image.pixel(169, 398), kBlack);
    EXPECT_EQ(image.pixel(241, 183), kMarkerGreen);
    EXPECT_EQ(image.pixel(240, 184), kMarkerGreen);
    EXPECT_EQ(image.pixel(242, 184), kBlack);
    EXPECT_EQ(CountPixels(image, 90, 300, 20, 120, kMarkerGreen), 0);  // bar 0 has no marker
    // The newest word "买入" in red under the white arrow, right of bar 2's slot.
    EXPECT_GT(CountPixels(image, 279, 195, 16, 22, kWhite), 5);
    EXPECT_GT(CountPixels(image, 279, 215, 16, 32, kRed), 20);
}

// The newest word stays inside the image when the newest bar fills the last
// slot: every pixel of "卖出" is drawn, as many as in free space.
TEST_F(ChartRender, NewestWordInTheLastSlotStaysInsideTheImage) {
    constexpr QRgb kWordGreen = 0xFF008000;
    LoadBars(kThreeBars, {1, 1, 0});
    g_ScreenSet.visibleBars = 3;
    indicatorPane.SelectIndicator("BS");
    const QImage image = Render();
    image.save(QStringLiteral(TW_ARTEFACT_DIR "/newest_word_at_the_edge.png"));

    QImage free(100, 100, QImage::Format_ARGB32);
    free.fill(kBlack);
    {
        QPainter painter(&free);
        ChartGraphics g(painter);
        g.DrawString(u"卖出", {u"宋体", 9}, PointF{20, 20}, kVertical, kWordGreen);
    }
    const int whole = CountPixels(free, 0, 0, 100, 100, kWordGreen);
    ASSERT_GT(whole, 20);
    EXPECT_EQ(CountPixels(image, 700, 0, 100, 600, kWordGreen), whole);
}

// A volume level wider than its box is drawn smaller, whole: its first digit
// keeps clear of the box's left edge instead of being cut there.
TEST_F(ChartRender, WideVolumeLevelIsDrawnWhole) {
    LoadBars(
        "20240130 10.00 10.50 9.80 10.20 17153700\n"
        "20240131 10.20 10.40 9.60 9.70 15000000\n");
    g_ScreenSet.visibleBars = 10;
    indicatorPane.SelectIndicator("VOL");
    const QImage image = Render();
    image.save(QStringLiteral(TW_ARTEFACT_DIR "/wide_volume_level.png"));
    const RectF& r = g_ScreenSet.subChartRect;
    const int boxLeft = static_cast<int>(r.X) - 50;
    const int top = static_cast<int>(r.Y + g_ScreenSet.subInsetY) - 6;
    EXPECT_GT(CountPixels(image, boxLeft, top, 50, 12, kRed), 10);  // "17153700.00"
    EXPECT_EQ(CountPixels(image, boxLeft, top, 2, 12, kRed), 0);
}

TEST(ChartFonts, LabelsShrinkOnlyWhenTooWide) {
    EnsureGuiApplication();
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    ChartGraphics g(painter);
    const ChartFont font{u"宋体", 9};
    EXPECT_EQ(g.FitToWidth(u"100.00", font, 50).points, 9);
    const ChartFont wide = g.FitToWidth(u"17153700.00", font, 50);
    EXPECT_LT(wide.points, 9);
    EXPECT_EQ(wide.face, font.face);
}

TEST_F(ChartRender, NoBarsShowOnlyTheMainFrame) {
    indicatorPane.SelectIndicator("MA");
    indicatorPane.SelectIndicator("BS");
    const QImage image = Render();
    EXPECT_EQ(image.pixel(60, 300), kRed);
    EXPECT_EQ(image.pixel(400, 415), kRed);    // the main pane's bottom edge
    EXPECT_EQ(image.pixel(400, 428), kBlack);  // no date strip
    EXPECT_EQ(CountPixels(image, 0, 0, 800, 600, kRed), CountPixels(image, 60, 15, 731, 401, kRed));
}

TEST_F(ChartRender, SignalsNotYetReplayedShowNothing) {
    LoadBars(kThreeBars, {1, 0});  // shorter than the loaded days
    g_ScreenSet.visibleBars = 10;
    indicatorPane.SelectIndicator("BS");
    const QImage image = Render();
    EXPECT_EQ(CountPixels(image, 0, 0, 800, 600, kMarkerGreen), 0);
    EXPECT_EQ(CountPixels(image, 279, 150, 40, 120, kWhite), 0);
}

TEST_F(ChartRender, FlatWindowStillShowsItsBars) {
    LoadBars(
        "20240102 10.00 10.00 10.00 10.00 0\n"
        "20240103 10.00 10.00 10.00 10.00 0\n"
        "20240104 10.00 10.00 10.00 10.00 0\n",
        {0, 0, 0});
    g_ScreenSet.visibleBars = 10;
    for (const char* sub : {"VOL", "MACD", "CCI", "KDJ", "RSI"}) {
        SCOPED_TRACE(sub);
        indicatorPane.SelectIndicator(sub);
        if (!indicatorPane.IsIndicatorShown("MA")) indicatorPane.SelectIndicator("MA");
        if (!indicatorPane.IsIndicatorShown("BS")) indicatorPane.SelectIndicator("BS");
        const QImage image = Render();
        // The range opens to 9.50 .. 10.50: the crosses lie on the middle row.
        EXPECT_TRUE(AnyInColumns(image, 80, 110, 215, kRed));
        EXPECT_GT(CountPixels(image, 10, 29, 50, 12, kRed), 10);
        EXPECT_EQ(CountPixels(image, 61, 36, 728, 170, kRed), 0);
    }
}

TEST_F(ChartRender, WindowsWithValuesThatAreNotNumbers) {
    // Twenty flat days: CCI, KDJ and RSI divide zero by zero there.
    std::string bars;
    for (int day = 1; day <= 20; ++day)
        bars += "202401" + std::string(day < 10 ? "0" : "") + std::to_string(day) + " 10 10 10 10 100\n";
    bars += "20240122 10.00 10.50 9.80 10.20 300\n";
    LoadBars(bars, std::vector<int>(21, 0));
    {
        bool anyNaN = false;
        for (const char* name : {"CCI", "KDJ", "RSI"})
            for (float v : g_DataCenter.GetIndicatorLine(name, 0)) anyNaN = anyNaN || std::isnan(v);
        ASSERT_TRUE(anyNaN) << "the fixture no longer produces a value that is not a number";
    }
    g_ScreenSet.visibleBars = 21;
    g_ScreenSet.cursorPoint = {300, 100};  // on a flat day
    for (const char* name : {"VOL", "KDJ", "MACD", "MA", "CCI", "RSI", "BOLL"}) {
        SCOPED_TRACE(name);
        indicatorPane.SelectIndicator(name);
        const QImage image = Render();
        EXPECT_EQ(image.pixel(60, 250), kRed);
        EXPECT_EQ(image.pixel(60, 500), kRed);  // the sub-chart frame
        // The newest bar rises: its red outline stands on the price scale.
        EXPECT_GT(CountPixels(image, 755, 35, 35, 360, kRed), 20);
    }
}

TEST_F(ChartRender, TinyAndScrolledWindowsPaint) {
    LoadBars(testsupport::MakeBarLines(40, 20240101), std::vector<int>(40, 1));
    indicatorPane.SelectIndicator("VOL");
    indicatorPane.SelectIndicator("MA");
    indicatorPane.SelectIndicator("BS");
    for (const auto& [w, h] : {std::pair{50, 30}, std::pair{65, 600}, std::pair{1, 1}, std::pair{800, 600}}) {
        SCOPED_TRACE(w);
        g_ScreenSet.firstVisibleBar = -5;
        const QImage image = Render(w, h);
        EXPECT_EQ(image.width(), w);
    }
    // Scrolled back: the newest bar lies outside, the word with it.
    g_ScreenSet.visibleBars = 10;
    g_ScreenSet.firstVisibleBar = 0;
    const QImage image = Render();
    EXPECT_EQ(CountPixels(image, 60, 35, 730, 360, 0xFFFFFF00), 0);
}

}  // namespace
