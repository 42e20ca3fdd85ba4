#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/tarnwick_app.h"
#include "tests/core/data/app_test_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// SQLite reports some declared types in its own case ("int" as "INT").
Lines Upper(Lines lines) {
    for (auto& line : lines) {
        for (auto& ch : line) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return lines;
}

// PRAGMA table_info as "name|type|notnull|default|pk" per column.
Lines TableInfo(Database& db, const std::string& table) {
    Lines out;
    for (const auto& row : QueryLines(db, "PRAGMA table_info(" + table + ")")) {
        out.push_back(row.substr(row.find('|') + 1));  // without the column number
    }
    return Upper(out);
}

TEST_F(AppDataTest, NewFileGetsTheExactSchema) {
    CTarnwickApp app;
    ASSERT_TRUE(app.OpenDatabase());
    EXPECT_TRUE(std::filesystem::exists(dir / "thedb.db3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tarnwick.db3"));

    struct Case {
        const char* table;
        Lines columns;
    };
    const Case cases[] = {
        // table: name|declared type|not null|default|position in the primary key
        {"DAILY",
         {"MARKET|varchar(16)|1|<null>|1", "CODE|varchar(16)|1|<null>|2", "DDATE|int(11)|1|<null>|3",
          "DOPEN|float|1|<null>|0", "DHIGH|float|1|<null>|0", "DLOW|float|1|<null>|0", "DCLOSE|float|1|<null>|0",
          "VOLUME|float|0|NULL|0"}},
        {"SECRET",
         {"MARKET|varchar(16)|1|<null>|1", "CODE|varchar(16)|1|<null>|2", "VRSN|int(11)|0|<null>|3",
          "NUMS|int|0|<null>|0", "LENG|int|0|<null>|0", "GENE|BLOB|0|<null>|0", "CRPT|varchar(1024)|0|<null>|0",
          "UDAY|int|0|<null>|0", "INDI|varchar(16)|0|<null>|0", "DBGN|int|0|<null>|0", "DEND|int|0|<null>|0"}},
        {"TRADELOG",
         {"MARKET|varchar(16)|1|<null>|1", "CODE|varchar(16)|1|<null>|2", "VRSN|int(11)|1|<null>|3",
          "DDATE|int(11)|1|<null>|4", "BS|int(11)|1|<null>|0", "PRICE|float|1|<null>|0", "PROFIT|float|1|<null>|0"}},
        {"APPSET", {"ITEM|varchar(64)|1|<null>|1", "SETS|varchar(512)|1|<null>|0", "CMMT|varchar(512)|0|<null>|0"}},
        {"STOCKCODE",
         {"DDATE|int(11)|0|<null>|1", "MARKET|varchar(16)|1|<null>|2", "CODE|varchar(16)|1|<null>|3",
          "ABBR|varchar(16)|1|<null>|0", "PINYIN|varchar(16)|1|<null>|0", "PTYPE|int|1|<null>|0"}},
        {"DIVIDEND",
         {"MARKET|varchar(16)|1|<null>|1", "CODE|varchar(16)|1|<null>|2", "DDATE|int(11)|1|<null>|3",
          "SONGGU|float|1|<null>|0", "ZHUANZHENG|float|1|<null>|0", "PAIXI|float|1|<null>|0", "PEIGU|float|1|<null>|0",
          "PPEIGU|float|1|<null>|0"}},
        {"HOST", {"ADDR|varchar(256)|1|<null>|1", "NETT|int(11)|1|<null>|0", "CMNT|varchar(256)|0|NULL|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(TableInfo(g_Database, c.table), Upper(c.columns));
    }
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), Lines{"7"});
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
