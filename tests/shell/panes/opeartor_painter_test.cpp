/*
 * Tests the trading-signal helpers behind the chart pane. SignalLetters turns a day-by-day signal
 * list into one letter per day after a leading blank. NewestSignalWord reads the newest letter as
 * a coloured word. MarkerPlacements uses the same letter string with the pane layout and value
 * scale to place buy and sell pictures. LoadMarkerPicture's images are compared with pixel masks.
 */
#include <gtest/gtest.h>

#include "shell/panes/marker_pictures.h"
#include "shell/panes/opeartor_painter.h"
#include "tests/shell/panes/chart_fixture.h"

namespace {

// Tracing the first row: the first day's 0 gives s, a 0 after a 0 gives w, a 1 after a 0 gives b,
// a 1 after a 1 gives h, and a 0 after a 1 gives s. The word and colour follow the last letter
// only. A string holding just the blank gives no word.
TEST(SignalLetters, OneLetterPerDayAfterASpace) {
    struct Case {
        std::vector<int> signals;
        const char* letters;
        const char* word;  // nullptr: none
        Argb color;
    };
    const Case cases[] = {
        // signals                    letters       word    colour
        {{0, 0, 1, 1, 1, 0, 0}, " swbhhsw", "观望", 0xFFFFFF00},
        {{0, 1}, " sb", "买入", 0xFFFF0000},
        {{1, 0}, " bs", "卖出", 0xFF008000},
        {{1, 1}, " bh", "持有", 0xFFFFFF00},
        {{1}, " b", "买入", 0xFFFF0000},
        {{0}, " s", "卖出", 0xFF008000},
        {{}, " ", nullptr, 0},
        // Values other than 0 and 1 add no letter but count as the previous day.
        {{1, 2, 1}, " bb", "买入", 0xFFFF0000},
        {{2}, " ", nullptr, 0},
    };
    // SCOPED_TRACE tags each failure with the expected letters, so a failing row can be found in
    // the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        const std::string letters = SignalLetters(c.signals);
        EXPECT_EQ(letters, c.letters);
        const auto word = NewestSignalWord(letters);
        ASSERT_EQ(word.has_value(), c.word != nullptr);
        if (word) {
            EXPECT_EQ(word->text, c.word);
            EXPECT_EQ(word->color, c.color);
        }
    }
}

// The scale maps the bars' high of 11 to the top of the candle area and the low of 9 to its
// bottom. A sell marker therefore sits 2 pixels plus its height of 10 above the top, and a buy
// marker sits 2 pixels below the bottom.
TEST(MarkerPlacementsTest, SellOverTheHighBuyUnderTheLow) {
    CScreenSet s;
    s.Layout({0, 0, 800, 600});
    s.visibleBars = 10;
    UpdateCursorState(s, 7);
    BarSeries bars;
    for (int i = 0; i < 7; ++i) {
        bars.open.push_back(10), bars.close.push_back(10), bars.volume.push_back(1);
        bars.high.push_back(11), bars.low.push_back(9);
    }
    const ValueScale scale = MakeScale(s.candleRect.Y, s.candleRect.Height, {11, 9});
    // Only the s and b letters get markers, at the slot with the same index as the letter: 1, 3
    // and 6. The X is the slot centre minus half the width of 5.
    const auto marks = MarkerPlacements(" swbhhsw", s, bars, {0, 7}, scale, {5, 10}, {5, 10});
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_FALSE(marks[0].buy);
    EXPECT_FLOAT_EQ(marks[0].topLeft.X, SlotCentre(s, 1) - 2.5f);
    EXPECT_FLOAT_EQ(marks[0].topLeft.Y, s.candleRect.Y - 2 - 10);
    EXPECT_TRUE(marks[1].buy);
    EXPECT_FLOAT_EQ(marks[1].topLeft.X, SlotCentre(s, 3) - 2.5f);
    EXPECT_FLOAT_EQ(marks[1].topLeft.Y, s.candleRect.Y + s.candleRect.Height + 2);
    EXPECT_FALSE(marks[2].buy);
    EXPECT_FLOAT_EQ(marks[2].topLeft.X, SlotCentre(s, 6) - 2.5f);

    // A letter list shorter than the visible bars is never read past its end.
    const auto few = MarkerPlacements(" b", s, bars, {0, 7}, scale, {3, 5}, {3, 5});
    // With a width of 3, half is 1.5.
    ASSERT_EQ(few.size(), 1u);
    EXPECT_FLOAT_EQ(few[0].topLeft.X, SlotCentre(s, 1) - 1.5f);
}

// Pictures need a GUI application to exist before they are loaded.
class MarkerPictures : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

// Each row string is a pixel mask: X must be the case's colour, and every other pixel must be
// black. Id 230 loads nothing.
TEST_F(MarkerPictures, LettersAsDrawn) {
    struct Case {
        int id;
        QRgb color;
        std::vector<std::string> rows;
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    const Case cases[] = {
        {226, red, {"XXX", "X.X", "XXX", "X.X", "XXX"}},
        {227, green, {"XXX", "X..", ".X.", "..X", "XXX"}},
        {228, red, {"XXXX.", "XX.XX", "XX.XX", "XX.XX", "XXXX.", "XX.XX", "XX.XX", "XX.XX", "XX.XX", "XXXXX"}},
        {229, green, {".XXX.", "XX.XX", "XX.XX", "XX...", "XXXX.", "..XXX", "...XX", "XX.XX", "XX.XX", ".XXX."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QImage image = LoadMarkerPicture(c.id);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.height(), static_cast<int>(c.rows.size()));
        ASSERT_EQ(image.width(), static_cast<int>(c.rows[0].size()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), c.rows[y][x] == 'X' ? c.color : qRgb(0, 0, 0)) << x << "," << y;
    }
    EXPECT_TRUE(LoadMarkerPicture(230).isNull());
}

}  // namespace
