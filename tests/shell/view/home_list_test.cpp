// The home list's rows from a fixture database, its colour rules, and the
// favourite writes behind "设为自选股" and "删除".
#include <gtest/gtest.h>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "shell/view/favourite_rows.h"
#include "shell/view/home_list_colors.h"
#include "shell/view/home_list_rows.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::QueryLines;

// Each test gets its own fixture database in a temporary working directory, and SetUp fills
// STOCKCODE, DAILY and SECRET so the rows and favourite writes below start from known input.
class HomeListRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Database.Close();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        // 150001 has type 12, so its line comes after every type-1 stock even though its code is
        // smaller.
        testsupport::AddStockCodes(
            "SS 600000 浦发银行 PFYH 1\n"
            "SZ 000001 平安银行 PAYH 1\n"
            "SZ 150001 瑞福进取 RFJQ 12\n"
            "SS 600001 邯郸钢铁 HDGT 1\n"
            "SS 600002 齐鲁石化 QLSH 1\n"
            "SS 600002 齐鲁石化 QLSH 1\n");
        // The newest bar gives close, open, high and low, and the bar before it gives the previous
        // close: (10.40 - 10.20) / 10.20 = 1.96 percent. The 20100101 bar plays no part, and
        // volume 1234567 / 10000 gives 123.46.
        testsupport::AddDailyBars("SS", "600000",
                                  "20100101 9.00 9.50 8.90 9.10 1000\n"
                                  "20100104 10.00 10.50 9.80 10.20 12000\n"
                                  "20100105 10.20 10.60 10.10 10.40 1234567\n");
        // With a single bar the range is taken against the open: (20.50 - 19.80) / 20.00 = 3.50
        // percent, and volume 5000 / 10000 gives 0.50.
        testsupport::AddDailyBars("SZ", "000001", "20100105 20.00 20.50 19.80 20.10 5000\n");
        // This stock's prices are expected with three decimals, as 1.005, while the percent
        // columns keep two: (1.005 - 1.010) / 1.010 gives -0.50.
        testsupport::AddDailyBars("SZ", "150001",
                                  "20100104 1.000 1.020 0.990 1.010 300\n"
                                  "20100105 1.010 1.030 1.000 1.005 400\n");
        for (const char* code : {"600000", "600001", "600002", "600099"}) AddSecret("SS", code, 1106, "");
        AddSecret("SZ", "000001", 1106, "报告一");
        AddSecret("SZ", "150001", 1106, "");
        AddSecret("SS", "600003", 1105, "旧版本");
        // The signal lands in column 5 of 600000's line, the 买入 that the colour table below reads
        // as red.
        g_Database.Run("UPDATE SECRET SET INDI = '买入' WHERE CODE = '600000'");
    }
    void TearDown() override { g_Database.Close(); }

    // An empty report leaves the SecretRow's own report untouched, so among these rows only 000001
    // is given one.
    static void AddSecret(const char* market, const char* code, int version, const std::string& report) {
        testsupport::SecretRow row;
        row.market = market;
        row.code = code;
        row.version = version;
        if (!report.empty()) row.report = report;
        testsupport::AddSecret(row);
    }

    // The declaration order matters: dir is built before cwd takes its path, and since members are
    // destroyed in reverse, cwd goes first.
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(HomeListRowsTest, LinesAndRowsOfTheCurrentVersion) {
    const HomeListContent content = QueryHomeList(g_Database, 1106);
    // Type then code; 600099 has no STOCKCODE row, 600002 two, 600003 is of
    // another version. One bar: change against its own open; no bars: zeros.
    EXPECT_EQ(LinesAsText(content), (std::vector<std::string>{
                                        "1|000001|平安银行|0.50|20.10||0.00|20.00|20.50|19.80|0.50|3.50|SZ",
                                        "2|600000|浦发银行|1.96|10.40|买入|10.20|10.20|10.60|10.10|123.46|4.90|SS",
                                        "3|600001|邯郸钢铁|0.00|0.00||0.00|0.00|0.00|0.00|0.00|0.00|SS",
                                        "4|600002|齐鲁石化|0.00|0.00||0.00|0.00|0.00|0.00|0.00|0.00|SS",
                                        "5|600002|齐鲁石化|0.00|0.00||0.00|0.00|0.00|0.00|0.00|0.00|SS",
                                        "6|150001|瑞福进取|-0.50|1.005||1.010|1.010|1.030|1.000|0.04|2.97|SZ",
                                    }));
    // Each line has a row beside it that keeps market, code and the stored report apart from the
    // text cells.
    ASSERT_EQ(content.rows.size(), content.lines.size());
    EXPECT_EQ(content.rows[0].market + content.rows[0].code + content.rows[0].report, "SZ000001报告一");
    EXPECT_EQ(content.rows[1].report, "");
    // No favourite carries version 1107, so nothing from another version fills the list.
    EXPECT_TRUE(QueryHomeList(g_Database, 1107).lines.empty());
}

TEST_F(HomeListRowsTest, FailedQueryLeavesTheListEmpty) {
    // With STOCKCODE gone the query fails, and the result holds no lines at all.
    g_Database.Exec("DROP TABLE STOCKCODE");
    EXPECT_TRUE(QueryHomeList(g_Database, 1106).lines.empty());
}

TEST_F(HomeListRowsTest, FavouriteAddedTwiceLeavesOneRow) {
    // The first write returns true and the second returns false, and exactly one SECRET row
    // remains.
    EXPECT_TRUE(AddFavourite(g_Database, "SZ", "000002", 1106));
    EXPECT_FALSE(AddFavourite(g_Database, "SZ", "000002", 1106));
    EXPECT_EQ(QueryLines(g_Database, "SELECT MARKET, CODE, VRSN FROM SECRET WHERE CODE = '000002'"),
              (std::vector<std::string>{"SZ|000002|1106"}));
}

TEST_F(HomeListRowsTest, DeletingAStockRemovesItsRowsOfEveryTable) {
    // This second favourite is of another version, so the delete must reach every version of the
    // stock.
    AddSecret("SS", "600000", 1105, "");
    g_Database.Run("INSERT INTO TRADELOG VALUES ('SS', '600000', 1106, 20100104, 1, 10.0, 0.0)");
    g_Database.Run("INSERT INTO TRADELOG VALUES ('SS', '600000', 1105, 20100104, 1, 10.0, 0.0)");
    g_Database.Run("INSERT INTO TRADELOG VALUES ('SZ', '000001', 1106, 20100105, 1, 20.0, 0.0)");
    // Rows go by market and code from DAILY, SECRET and TRADELOG. The 000001 trade row must
    // survive, which the final count of 1 checks.
    EXPECT_TRUE(DeleteStockRows(g_Database, "SS", "600000"));
    const char* counts =
        "SELECT (SELECT COUNT(*) FROM DAILY WHERE CODE = '600000'), (SELECT COUNT(*) FROM SECRET WHERE CODE = "
        "'600000'), (SELECT COUNT(*) FROM TRADELOG WHERE CODE = '600000'), (SELECT COUNT(*) FROM TRADELOG)";
    EXPECT_EQ(QueryLines(g_Database, counts), (std::vector<std::string>{"0|0|0|1"}));
}

// HomeListCellColor gets a column and a callback for any cell of the line. A nullopt result means
// the cell gets no colour of its own.
TEST(HomeListColors, CellColourTable) {
    using Line = std::vector<std::string>;
    const ColorRef red = Rgb(255, 0, 0), green = Rgb(0, 255, 0), grey = Rgb(192, 192, 192);
    // columns: 3 change, 4 close, 5 signal, 6 previous close, 7 open, 8 high, 9 low
    auto line = [](const char* close, const char* signal, const char* previous, const char* open, const char* high,
                   const char* low) {
        // Change, the two numeric columns and the market stay fixed; only close, signal, previous
        // close, open, high and low vary between cases.
        return Line{"1", "600000", "浦发银行", "0.00", close, signal, previous, open, high, low, "1.00", "1.00", "SS"};
    };
    struct Case {
        const char* name;
        Line cells;
        int column;
        std::optional<ColorRef> want;
    };
    // Columns 3 and 4 compare close with previous close, and open, high and low are also each
    // compared with previous close. Equal gives no colour, above gives red and below gives green.
    const Case cases[] = {
        // name                     cells                                          column  colour
        {"close up: change red", line("10.40", "", "10.20", "10", "10", "10"), 3, red},
        {"close up: close red", line("10.40", "", "10.20", "10", "10", "10"), 4, red},
        {"close down: green", line("10.00", "", "10.20", "10", "10", "10"), 4, green},
        {"close equal: unchanged", line("10.20", "", "10.20", "10", "10", "10"), 3, std::nullopt},
        {"open above previous", line("10.20", "", "10.20", "10.30", "10", "10"), 7, red},
        {"high equal previous", line("10.20", "", "10.20", "10", "10.20", "10"), 8, std::nullopt},
        {"low below previous", line("10.20", "", "10.20", "10", "10", "10.10"), 9, green},
        {"buy", line("1", "买入", "1", "1", "1", "1"), 5, red},
        {"sell", line("1", "卖出", "1", "1", "1", "1"), 5, green},
        {"hold", line("1", "持有", "1", "1", "1", "1"), 5, Rgb(96, 0, 0)},
        {"wait", line("1", "观望", "1", "1", "1", "1"), 5, Rgb(0, 96, 0)},
        {"empty signal", line("1", "", "1", "1", "1", "1"), 5, Rgb(0, 96, 0)},
        {"previous close grey", line("1", "", "1", "1", "1", "1"), 6, grey},
        {"code grey", line("1", "", "1", "1", "1", "1"), 1, grey},
        {"market grey", line("1", "", "1", "1", "1", "1"), 12, grey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CellText cell = [&c](int column) { return c.cells[static_cast<std::size_t>(column)]; };
        EXPECT_EQ(HomeListCellColor(c.column, cell), c.want);
    }
    // COLORREF order: red in the low byte.
    EXPECT_EQ(red, 0x0000FFu);
    EXPECT_EQ(kHomeListText, 0xE4E4F0u);
    EXPECT_EQ(RedOf(kHomeListText), 240);
    EXPECT_EQ(BlueOf(kHomeListText), 228);
}

}  // namespace
