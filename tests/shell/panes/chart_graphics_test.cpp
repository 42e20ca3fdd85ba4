/*
 * Tests ChartGraphics, the drawing adapter over a QPainter, by drawing white on a black 120x60
 * ARGB32 image and reading pixels back. Draw clears the image and gives each lambda a fresh
 * painter and adapter. Row turns a run of pixels into a '.'/'#' string, so expected coverage reads
 * as a picture. The cases fix how fills, lines and images snap to pixels, line ends and dots, and
 * that non-finite or degenerate input draws nothing. They also cover font substitution for the two
 * Chinese face names, and right-to-left and vertical text.
 */
#include "shell/panes/chart_graphics.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>
#include <cmath>
#include <limits>

#include "shell/panes/chart_drawing.h"
#include "tests/shell/panes/chart_fixture.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

class ChartGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        image = QImage(120, 60, QImage::Format_ARGB32);
        image.fill(kBlack);
    }

    // Draws with a fresh adapter and returns the image.
    template <typename F>
    const QImage& Draw(F&& draw) {
        image.fill(kBlack);
        // The painter is destroyed when Draw returns, which ends painting before the caller reads
        // the image.
        QPainter painter(&image);
        ChartGraphics g(painter);
        draw(g);
        return image;
    }

    // Columns (or rows) of a line of pixels that are lit.
    std::string Row(int y, int x0, int x1) const {
        std::string s;
        // Any colour other than exact black counts as lit.
        for (int x = x0; x <= x1; ++x) s += image.pixel(x, y) == kBlack ? '.' : '#';
        return s;
    }

    QImage image;
};

TEST_F(ChartGraphicsTest, FillsTakePixelsWhoseCentreIsInside) {
    struct Case {
        float x;
        const char* row;  // pixels 8 .. 16
    };
    // Traced results: a 4-pixel fill at x 9.6 or 10.0 covers pixels 10 to 13, while x 10.4 or 10.5
    // covers 11 to 14. Its height covers rows 5 to 8, leaving rows 4 and 9 black.
    const Case cases[] = {
        // left   pixels 8..16
        {10.0f, "..####..."},
        {10.4f, "...####.."},
        {10.5f, "...####.."},
        {9.6f, "..####..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Draw([&](ChartGraphics& g) { g.FillRectangle(kWhite, {c.x, 5, 4, 4}); });
        EXPECT_EQ(Row(6, 8, 16), c.row);
        EXPECT_EQ(image.pixel(11, 4), kBlack);
        EXPECT_EQ(image.pixel(11, 9), kBlack);  // bottom edge outside
    }
}

TEST_F(ChartGraphicsTest, LinesSitOnTheNearestPixelRow) {
    // A one-pixel line at y 10.4 lands on row 10 and at 10.6 on row 11. The half-way value 9.5
    // goes up to row 10.
    const std::pair<float, int> cases[] = {{10.0f, 10}, {10.4f, 10}, {10.6f, 11}, {9.5f, 10}};
    for (const auto& [y, row] : cases) {
        SCOPED_TRACE(y);
        Draw([&](ChartGraphics& g) { g.DrawLine(SolidPen(kWhite), 2, y, 30, y); });
        EXPECT_EQ(image.pixel(15, row), kWhite);
        EXPECT_EQ(image.pixel(15, row - 1), kBlack);
        EXPECT_EQ(image.pixel(15, row + 1), kBlack);
    }
}

TEST_F(ChartGraphicsTest, StraightLinesIncludeBothEnds) {
    Draw([](ChartGraphics& g) {
        g.DrawLine(SolidPen(kWhite), 2, 10, 8, 10);
        g.DrawLine(SolidPen(kWhite), 30, 20.4f, 30, 2);  // drawn upwards
    });
    // The line from x 2 to 8 lights all seven pixels, both ends included. The upward line from
    // 20.4 to 2 lights rows 2 to 20, and row 21 stays black.
    EXPECT_EQ(Row(10, 0, 10), "..#######..");
    for (int y = 2; y <= 20; ++y) EXPECT_EQ(image.pixel(30, y), kWhite) << y;
    EXPECT_EQ(image.pixel(30, 21), kBlack);
}

TEST_F(ChartGraphicsTest, LongSlantedLinesStayUnbroken) {
    // Long lines go to the stroker in pieces; the pieces must join.
    Draw([](ChartGraphics& g) { g.DrawLines(SolidPen(kWhite), {{0, 0}, {119, 50}, {10, 59}}); });
    // For each column the first white row above row 52 is found. The second segment lies at rows
    // 50 and below, so the scan sees the first segment. With a slope of 50/119 that row may never
    // go back up and may step by at most one per column, so any gap where pieces join would fail.
    int previous = -1;
    for (int x = 0; x < 119; ++x) {
        int row = -1;
        for (int y = 0; y < 52; ++y)
            if (image.pixel(x, y) == kWhite && row < 0) row = y;
        ASSERT_GE(row, 0) << x;
        EXPECT_GE(row, previous) << x;
        // max(previous, 0) stands in for the -1 start value in the first column.
        EXPECT_LE(row - std::max(previous, 0), 1) << x;
        previous = row;
    }
}

TEST_F(ChartGraphicsTest, RectangleOutlineCoversBothEdges) {
    Draw([](ChartGraphics& g) { g.DrawRectangle(SolidPen(kWhite), {5, 5, 4, 4}); });
    // A 4-by-4 outline at 5,5 lights columns and rows 5 through 9, so both the left and the right
    // edge are drawn.
    EXPECT_EQ(Row(5, 4, 10), ".#####.");
    EXPECT_EQ(Row(7, 4, 10), ".#...#.");
    EXPECT_EQ(Row(9, 4, 10), ".#####.");
}

TEST_F(ChartGraphicsTest, DottedPenIsOneOnOneOff) {
    Draw([](ChartGraphics& g) { g.DrawLine({kWhite, 1, kDashStyleDot}, 10, 20, 40, 20); });
    const std::string row = Row(20, 12, 35);
    // Columns 12 to 35 stay clear of the line's ends, and every neighbouring pair must differ.
    for (std::size_t k = 1; k < row.size(); ++k) EXPECT_NE(row[k], row[k - 1]) << row;
}

TEST_F(ChartGraphicsTest, DegenerateCallsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each call is degenerate: a single point, a polyline with one NaN point (its valid segments
    // are not drawn either), an infinite coordinate, a negative width, a NaN text origin and a
    // null image. Together they must leave every pixel black.
    Draw([&](ChartGraphics& g) {
        g.DrawLines(SolidPen(kWhite), {{30, 30}});  // one point
        g.DrawLines(SolidPen(kWhite), {{10, 10}, {nan, 20}, {50, 50}});
        g.DrawLine(SolidPen(kWhite), 10, inf, 50, 20);
        g.FillRectangle(kWhite, {nan, 0, 10, 10});
        g.FillRectangle(kWhite, {10, 10, -5, 5});
        g.DrawRectangle(SolidPen(kWhite), {0, 0, inf, 5});
        g.DrawString(u"x", {u"宋体", 9}, PointF{nan, 1}, kLeftAligned, kWhite);
        g.DrawImage(QImage(), 1, 1);
    });
    EXPECT_EQ(CountPixels(image, 0, 0, image.width(), image.height(), kBlack), image.width() * image.height());
    // Far-off but finite coordinates still draw the part that shows.
    Draw([](ChartGraphics& g) { g.DrawLine(SolidPen(kWhite), -1e30f, 30, 1e30f, 30); });
    EXPECT_EQ(image.pixel(60, 30), kWhite);
}

TEST_F(ChartGraphicsTest, ChineseFacesMapToTheInstalledFont) {
    // The check passes only where a font whose family starts with "WenQuanYi" is installed.
    InstallChartFontSubstitutions();
    for (const char* face : {"宋体", "黑体"}) {
        SCOPED_TRACE(face);
        EXPECT_TRUE(QFontInfo(QFont(QString::fromUtf8(face))).family().startsWith("WenQuanYi"));
    }
}

TEST_F(ChartGraphicsTest, RightToLeftLabelShowsTheMinusInFront) {
    const ChartFont font{u"宋体", 9};
    const RectF box{10, 10, 50, 12};
    // The label "12.50-" drawn through the adapter must match, pixel for pixel, "-12.50" drawn
    // right-aligned in the same box directly through Qt.
    Draw([&](ChartGraphics& g) { g.DrawString(u"12.50-", font, box, kRightAligned, kWhite); });
    const QImage rightToLeft = image.copy();

    // The same label written in reading order, right-aligned.
    image.fill(kBlack);
    {
        QPainter painter(&image);
        ChartGraphics g(painter);
        // Point 200,200 is outside the 120x60 image, so this call sets up the painter without
        // lighting a pixel.
        g.DrawString(u"x", font, PointF{200, 200}, kLeftAligned, kWhite);  // sets the adapter's font up
        QFont f(QStringLiteral("宋体"));
        // The comparison requires this 12-pixel, non-antialiased font to render like the adapter's
        // 9-point font.
        f.setPixelSize(12);
        f.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(f);
        painter.setPen(QColor(kWhite));
        painter.drawText(QRectF(10, 10, 50, 12), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, "-12.50");
    }
    EXPECT_EQ(rightToLeft, image);
    // It ends at the box's right edge.
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x)
        if (CountPixels(rightToLeft, x, 0, 1, image.height(), kWhite) > 0) rightmost = x;
    // The box's right edge is 10 + 50 = 60.
    EXPECT_GE(rightmost, 55);
    EXPECT_LE(rightmost, 60);
}

TEST_F(ChartGraphicsTest, VerticalTextRunsDownwards) {
    Draw([](ChartGraphics& g) { g.DrawString(u"买入", {u"宋体", 9}, PointF{20, 5}, kVertical, kWhite); });
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kWhite)
                top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
                right = std::max(right, x);
    // The white area's bounding box must start at or right of and below the anchor 20,5. It must
    // also be more than twice as tall as it is wide.
    ASSERT_GE(bottom, 0);
    EXPECT_GE(left, 20);
    EXPECT_GE(top, 5);
    EXPECT_GT(bottom - top, 2 * (right - left));  // two characters one under the other
}

TEST_F(ChartGraphicsTest, ImagesLandOnTheNearestPixel) {
    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(kWhite);
    // 10.4 rounds to column 10 and 20.6 to row 21, and the 1x1 image lights exactly that one
    // pixel.
    Draw([&](ChartGraphics& g) { g.DrawImage(dot, 10.4f, 20.6f); });
    EXPECT_EQ(image.pixel(10, 21), kWhite);
    EXPECT_EQ(CountPixels(image, 0, 0, image.width(), image.height(), kWhite), 1);
}

}  // namespace
