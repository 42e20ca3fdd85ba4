/*
 * Checks that the report viewer reads one stock's trades of one version from TRADELOG, with the
 * price decimals chosen by the stock's type. It also checks how stored date text is cut. The
 * fixture opens a fresh database and fills it before each test.
 */
#include "core/wizard/report_viewer_model.h"

#include <gtest/gtest.h>

#include "tests/core/data/app_test_fixture.h"

namespace {

using namespace wizard;

class ViewerTradesTest : public AppDataTest {
protected:
    void SetUp() override {
        AppDataTest::SetUp();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        // The last field of each line is the stock type. Type 12 is the fund that expects three
        // decimals; type 1 is the stock that expects two.
        testsupport::AddStockCodes("SZ 150001 基金甲 JJJ 12\nSZ 000001 平安银行 PAYH 1\n");
        for (const char* code : {"150001", "000001"}) {
            // Each stock gets a buy (0) at 1.2344 with no profit and a sell (1) at 1.5 with profit
            // 21.5, both of version 1106.
            ASSERT_TRUE(g_Database.Run("INSERT INTO TRADELOG VALUES (?, ?, 1106, 20090105, 0, 1.2344, 0)",
                                       {std::string("SZ"), std::string(code)}));
            ASSERT_TRUE(g_Database.Run("INSERT INTO TRADELOG VALUES (?, ?, 1106, 20090210, 1, 1.5, 21.5)",
                                       {std::string("SZ"), std::string(code)}));
        }
        // A version-1105 row that the 1106 queries must not return.
        ASSERT_TRUE(g_Database.Exec("INSERT INTO TRADELOG VALUES ('SZ', '000001', 1105, 20080101, 1, 9, 9)"));
    }
};

TEST_F(ViewerTradesTest, RowsByTypeAndVersion) {
    struct Case {
        const char* name;
        const char* code;
        int version;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"fund: three decimals", "150001", 1106, {"2009-01-05 买 1.234 ", "2009-02-10 卖 1.500 21.50"}},
        {"stock: two decimals", "000001", 1106, {"2009-01-05 买 1.23 ", "2009-02-10 卖 1.50 21.50"}},
        {"no rows of the version", "000001", 1107, {}},
        {"unknown stock", "999999", 1106, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows;
        for (const ViewerTradeRow& r : LoadViewerTrades(g_Database, "SZ", c.code, c.version))
            rows.push_back(r.date + " " + r.direction + " " + r.price + " " + r.profit);
        EXPECT_EQ(rows, c.rows);
    }
}

// Dashes are inserted even when the text is too short for a full date, and the empty string gives
// only the two dashes.
TEST(StoredDate, Cut) {
    EXPECT_EQ(CutStoredDate("20090105"), "2009-01-05");
    EXPECT_EQ(CutStoredDate("2009"), "2009--09");
    EXPECT_EQ(CutStoredDate(""), "--");
}

}  // namespace
