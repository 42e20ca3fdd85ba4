/*
 * Tests how data::OpenDatabase picks, creates or upgrades the local SQLite file. Each test builds
 * a starting state in a temporary directory, calls OpenDatabase, and compares query results as
 * pipe-joined lines using helpers from the fixture header. The cases cover the exact schema of a
 * new file, upgrading the older tarnwick.db3 schema together with its SECRET and TRADELOG
 * versions, a held-back stock on a version conflict, a reopen that must change nothing, the choice
 * between the two file names, the failure text when neither can be used, and a one-time conversion
 * of GBK text to UTF-8.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "platform/text_encoding.h"
#include "tests/core/data/app_test_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// SQLite reports some declared types in its own case ("int" as "INT").
Lines Upper(Lines lines) {
    for (auto& line : lines) {
        // The cast to unsigned char keeps bytes above 0x7F from reaching toupper as negative
        // values. Both sides are uppercased, so "int(11)" matches "INT(11)".
        for (auto& ch : line) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return lines;
}

// PRAGMA table_info as "name|type|notnull|default|pk" per column.
Lines TableInfo(Database& db, const std::string& table) {
    Lines out;
    for (const auto& row : QueryLines(db, "PRAGMA table_info(" + table + ")")) {
        // Drops the leading column number, so "0|MARKET|varchar(16)|1|<null>|1" becomes
        // "MARKET|varchar(16)|1|<null>|1". A row with no separator gives npos + 1, which is 0, and
        // is kept whole.
        out.push_back(row.substr(row.find('|') + 1));  // without the column number
    }
    return Upper(out);
}

TEST_F(AppDataTest, NewFileGetsTheExactSchema) {
    ASSERT_TRUE(data::OpenDatabase());
    // A fresh directory gets thedb.db3, and tarnwick.db3 is not created.
    EXPECT_TRUE(std::filesystem::exists(dir / "thedb.db3"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tarnwick.db3"));

    struct Case {
        const char* table;
        Lines columns;
    };
    // In the default field, "<null>" means no default is declared, while "NULL" means an explicit
    // DEFAULT NULL, as for VOLUME and CMNT. The key field is 0 for columns outside the primary
    // key.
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
    // Exactly seven tables exist: none are missing and none are extra.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), Lines{"7"});
    EXPECT_TRUE(messages.Shown().empty());
}

// The schema of older database files, before the training interval existed.
constexpr char kOldSchema[] =
    "CREATE TABLE SECRET (MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, VRSN int(11) NULL, "
    "NUMS int NULL, LENG int NULL, GENE BLOB NULL, CRPT varchar(1024) NULL, UDAY int NULL, "
    "INDI varchar(16) NULL, PRIMARY KEY (MARKET, CODE, VRSN));"
    "CREATE TABLE TRADELOG (MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, VRSN int(11) NOT NULL, "
    "DDATE int(11) NOT NULL, BS int(11) NOT NULL, PRICE float NOT NULL, PROFIT float NOT NULL, "
    "PRIMARY KEY (MARKET, CODE, VRSN, DDATE));"
    "CREATE TABLE APPSET (ITEM varchar(64) NOT NULL, SETS varchar(512) NOT NULL, CMMT varchar(512) NULL, "
    "PRIMARY KEY (ITEM));"
    "CREATE TABLE STOCKCODE (DDATE int(11) NULL, MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, "
    "ABBR varchar(16) NOT NULL, PINYIN varchar(16) NOT NULL, PTYPE int NOT NULL, "
    "PRIMARY KEY (DDATE, MARKET, CODE));"
    "CREATE TABLE HOST (ADDR varchar(256) NOT NULL, NETT int(11) NOT NULL, CMNT varchar(256) DEFAULT NULL, "
    "PRIMARY KEY (ADDR));";

// Writes a legacy "tarnwick.db3" with the old schema, then the given rows.
void WriteLegacyFile(const std::filesystem::path& path, const std::string& rows) {
    Database legacy;
    ASSERT_TRUE(legacy.Open(path.string()));
    // ASSERT_TRUE in a void helper returns only from the helper, and the calling test goes on.
    ASSERT_TRUE(legacy.Exec(kOldSchema));
    ASSERT_TRUE(legacy.Exec(rows));
}

TEST_F(AppDataTest, LegacyFileIsUpgraded) {
    // The old file lacks DAILY, DIVIDEND and the SECRET columns DBGN and DEND. Its SECRET rows are
    // at 1102 and 1104, and its trade logs are at 1104 and 1105.
    WriteLegacyFile(dir / "tarnwick.db3",
                    "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT) VALUES ('SS', '600000', 1102, 'a');"
                    "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT) VALUES ('SZ', '000001', 1104, 'b');"
                    "INSERT INTO TRADELOG VALUES ('SS', '600000', 1104, 20240102, 0, 10.5, 0);"
                    "INSERT INTO TRADELOG VALUES ('SS', '600000', 1105, 20240103, 1, 11.0, 4.7);");
    ASSERT_TRUE(data::OpenDatabase());
    // The upgraded file keeps its name; no thedb.db3 appears.
    EXPECT_FALSE(std::filesystem::exists(dir / "thedb.db3"));
    // Both SECRET rows end at 1106 whatever their start, and the added DBGN and DEND columns are
    // null.
    EXPECT_EQ(Rows("SELECT MARKET, CODE, VRSN, CRPT, DBGN, DEND FROM SECRET ORDER BY MARKET"),
              (Lines{"SS|600000|1106|a|<null>|<null>", "SZ|000001|1106|b|<null>|<null>"}));
    // Trade logs before 1105 stay where they are.
    EXPECT_EQ(Rows("SELECT VRSN, DDATE FROM TRADELOG ORDER BY DDATE"), (Lines{"1104|20240102", "1106|20240103"}));
    // DAILY and DIVIDEND have been added to the five old tables.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), Lines{"7"});
}

// A stock that already has rows at the target version keeps its old rows
// where they are; every other stock still moves up.
TEST_F(AppDataTest, UpgradeConflictHoldsBackOnlyThatStock) {
    // SS 600000 already has a 1106 row, so its 1105 row and logs stay at 1105. SZ 000001 moves
    // from 1105 to 1106, and SZ 000002 moves from 1102 all the way to 1106.
    WriteLegacyFile(dir / "tarnwick.db3",
                    "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT) VALUES ('SS', '600000', 1105, 'old');"
                    "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT) VALUES ('SS', '600000', 1106, 'new');"
                    "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT) VALUES ('SZ', '000001', 1105, 'other');"
                    "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT) VALUES ('SZ', '000002', 1102, 'chain');"
                    "INSERT INTO TRADELOG VALUES ('SS', '600000', 1105, 20240102, 0, 10, 0);"
                    "INSERT INTO TRADELOG VALUES ('SS', '600000', 1105, 20240103, 1, 11, 10);"
                    "INSERT INTO TRADELOG VALUES ('SS', '600000', 1106, 20240102, 0, 10, 0);"
                    "INSERT INTO TRADELOG VALUES ('SZ', '000001', 1105, 20240102, 0, 5, 0);");
    ASSERT_TRUE(data::OpenDatabase());
    EXPECT_EQ(Rows("SELECT MARKET, CODE, VRSN, CRPT FROM SECRET ORDER BY MARKET, CODE, VRSN"),
              (Lines{"SS|600000|1105|old", "SS|600000|1106|new", "SZ|000001|1106|other", "SZ|000002|1106|chain"}));
    // The held-back stock's two logs are not merged into one.
    EXPECT_EQ(Rows("SELECT MARKET, CODE, VRSN, DDATE FROM TRADELOG ORDER BY MARKET, CODE, VRSN, DDATE"),
              (Lines{"SS|600000|1105|20240102", "SS|600000|1105|20240103", "SS|600000|1106|20240102",
                     "SZ|000001|1106|20240102"}));
}

// Everything a reopen could touch: schema, every row, the file's marks.
Lines Dump() {
    // The schema SQL is included, so any rewrite of a table definition shows up as a difference.
    Lines out = QueryLines(g_Database, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    for (const char* table : {"DAILY", "SECRET", "TRADELOG", "APPSET", "STOCKCODE", "DIVIDEND", "HOST"}) {
        // Ordering by rowid makes a reinsertion or reordering of rows show up as well.
        for (auto& row : QueryLines(g_Database, std::string("SELECT * FROM ") + table + " ORDER BY rowid")) {
            out.push_back(std::string(table) + ": " + row);
        }
    }
    auto mark = QueryLines(g_Database, "PRAGMA user_version");
    out.insert(out.end(), mark.begin(), mark.end());
    return out;
}

TEST_F(AppDataTest, ReopeningChangesNothing) {
    ASSERT_TRUE(data::OpenDatabase());
    ASSERT_TRUE(data::LoadSettings());
    // The rows sit at current versions and already hold UTF-8 text, so a second open must neither
    // upgrade nor convert anything.
    ASSERT_TRUE(
        g_Database.Exec("INSERT INTO DAILY VALUES ('SS', '600000', 20240102, 10, 11, 9.5, 10.5, 12000);"
                        "INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT, INDI, DBGN, DEND) "
                        "  VALUES ('SS', '600000', 1106, '报告', '买入', 20220101, 20231231);"
                        "INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES ('SZ', '000001', 1106);"
                        "INSERT INTO TRADELOG VALUES ('SS', '600000', 1104, 20240102, 0, 10, 0);"
                        "INSERT INTO STOCKCODE VALUES (20240101, 'SS', '600000', '浦发银行', 'PFYH', 1);"
                        "INSERT INTO DIVIDEND VALUES ('SS', '600000', 20230701, 0, 0, 3.2, 0, 0);"
                        "INSERT INTO HOST VALUES ('a.example', 1, '电信');"));
    const Lines before = Dump();
    g_Database.Close();

    ASSERT_TRUE(data::OpenDatabase());
    ASSERT_TRUE(data::LoadSettings());
    EXPECT_EQ(Dump(), before);
}

// Which file is used, given what the directory holds beforehand. Each file
// that exists carries a marker table; the file not used is left untouched.
TEST_F(AppDataTest, PicksTheDatabaseFile) {
    struct Case {
        const char* name;
        bool preferred;    // "tarnwick.db3" is a database with table MARK_T
        bool garbage;      // "tarnwick.db3" is a file that is not a database
        bool fallback;     // "thedb.db3" is a database with table MARK_D
        const char* used;  // marker table expected in the open database, or "" for a new file
    };
    const Case cases[] = {
        // name                    preferred garbage fallback used
        {"empty directory", false, false, false, ""},
        {"only thedb.db3", false, false, true, "MARK_D"},
        {"only tarnwick.db3", true, false, false, "MARK_T"},
        {"both: tarnwick.db3 wins", true, false, true, "MARK_T"},
        {"tarnwick.db3 unusable", false, true, true, "MARK_D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory that is the working directory for that case's scope.
        testsupport::TempDir here;
        testsupport::ScopedWorkingDir in(here.path());
        // ASSERT_TRUE inside the lambda leaves only the lambda.
        auto make = [&](const char* file, const char* mark) {
            Database db;
            ASSERT_TRUE(db.Open((here / file).string()));
            ASSERT_TRUE(db.Exec(std::string("CREATE TABLE ") + mark + " (X int)"));
        };
        if (c.preferred) make("tarnwick.db3", "MARK_T");
        if (c.garbage) here.WriteFile("tarnwick.db3", "not a database, just some text of a user");
        if (c.fallback) make("thedb.db3", "MARK_D");
        // When two files exist, the bytes of the one not expected to be used are saved: thedb.db3
        // when tarnwick.db3 wins, and the text file tarnwick.db3 when it is unusable.
        const std::string untouched = c.fallback && (c.preferred || c.garbage)
                                          ? here.ReadFile(c.preferred ? "thedb.db3" : "tarnwick.db3")
                                          : std::string();

        ASSERT_TRUE(data::OpenDatabase());
        // An empty used value means no marker table may appear, which is the case of a newly
        // created file.
        EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE name LIKE 'MARK_%'"), *c.used ? Lines{c.used} : Lines{});
        // Even a file that held only a marker table ends up with all seven tables.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('DAILY', 'SECRET', 'TRADELOG', "
                       "'APPSET', 'STOCKCODE', 'DIVIDEND', 'HOST')"),
                  Lines{"7"});
        g_Database.Close();
        if (!untouched.empty()) {
            // The comparison comes after Close, so it checks the bytes on disk.
            EXPECT_EQ(here.ReadFile(c.preferred ? "thedb.db3" : "tarnwick.db3"), untouched);
        }
        if (!c.preferred && !c.garbage) {
            // With no tarnwick.db3 beforehand, none is created by the open.
            EXPECT_FALSE(std::filesystem::exists(here / "tarnwick.db3"));
        }
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(AppDataTest, UnusableDatabasePathFailsWithTheText) {
    struct Case {
        const char* name;
        bool garbagePreferred;  // "tarnwick.db3" is a file that is not a database
    };
    const Case cases[] = {
        {"thedb.db3 is a directory", false},
        {"tarnwick.db3 unusable too", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir here;
        testsupport::ScopedWorkingDir in(here.path());
        // A directory named thedb.db3 cannot be opened as a database file.
        std::filesystem::create_directory(here / "thedb.db3");
        const std::string garbage = "no database here";
        if (c.garbagePreferred) here.WriteFile("tarnwick.db3", garbage);
        // Clearing the messages first means ShownTexts holds only this case's text.
        messages.Clear();

        EXPECT_FALSE(data::OpenDatabase());
        // A failed open leaves no database open.
        EXPECT_FALSE(g_Database.IsOpen());
        EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{"无法打开或创建本地配置信息数据库！"});
        if (c.garbagePreferred) {
            // The unusable tarnwick.db3 is neither replaced nor overwritten.
            EXPECT_EQ(here.ReadFile("tarnwick.db3"), garbage);
        }
    }
}

std::string Gbk(const char* utf8) { return platform::Utf8ToGbk(utf8).value(); }

TEST_F(AppDataTest, LegacyGbkTextsAreConvertedOnce) {
    // Not GBK either: kept as it is.
    const std::string broken = "\xFF\xFE";
    {
        Database legacy;
        ASSERT_TRUE(legacy.Open((dir / "tarnwick.db3").string()));
        ASSERT_TRUE(legacy.Exec(kOldSchema));
        // Parameters are bound as the raw GBK bytes, as an older program would have stored them.
        ASSERT_TRUE(legacy.Run("INSERT INTO STOCKCODE VALUES (20240101, 'SS', '600000', ?, ?, 1)",
                               {Gbk("浦发银行"), Gbk("ＰＦＹＨ")}));
        // Text that is already UTF-8 must come through unchanged.
        ASSERT_TRUE(legacy.Run("INSERT INTO STOCKCODE VALUES (20240101, 'SZ', '000001', ?, 'PAYH', 1)",
                               {std::string("平安银行")}));  // already UTF-8
        ASSERT_TRUE(
            legacy.Run("INSERT INTO SECRET (MARKET, CODE, VRSN, CRPT, INDI) VALUES ('SS', '600000', 1105, ?, ?)",
                       {Gbk("胜率 60%"), Gbk("买入")}));
        ASSERT_TRUE(legacy.Run("INSERT INTO HOST VALUES ('a.example', 1, ?)", {Gbk("电信线路")}));
        ASSERT_TRUE(legacy.Run("INSERT INTO APPSET VALUES ('HOST', 'a.example', ?)", {Gbk("服务器")}));
        // The broken bytes, valid in neither encoding, go into CMMT and must stay as they are.
        ASSERT_TRUE(legacy.Run("INSERT INTO APPSET VALUES ('NOTE', ?, ?)", {Gbk("说明"), broken}));
    }
    ASSERT_TRUE(data::OpenDatabase());
    // The fullwidth PINYIN value is converted as well as ABBR.
    EXPECT_EQ(Rows("SELECT CODE, ABBR, PINYIN FROM STOCKCODE ORDER BY CODE"),
              (Lines{"000001|平安银行|PAYH", "600000|浦发银行|ＰＦＹＨ"}));
    // The same open also upgrades the version from 1105 to 1106.
    EXPECT_EQ(Rows("SELECT VRSN, CRPT, INDI FROM SECRET"), Lines{"1106|胜率 60%|买入"});
    EXPECT_EQ(Rows("SELECT CMNT FROM HOST"), Lines{"电信线路"});
    EXPECT_EQ(Rows("SELECT ITEM, SETS, CMMT FROM APPSET ORDER BY ITEM"),
              (Lines{"HOST|a.example|服务器", "NOTE|说明|" + broken}));

    // The second open converts nothing: a text stored since then stays as it is.
    const std::string stored = Gbk("卖出");
    // GBK bytes written after the first open must survive the next open, which shows the
    // conversion runs once per file and not on every open.
    ASSERT_TRUE(g_Database.Run("UPDATE SECRET SET INDI = ?", {stored}));
    const Lines before = Dump();
    g_Database.Close();
    ASSERT_TRUE(data::OpenDatabase());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Rows("SELECT INDI FROM SECRET"), Lines{stored});
}

}  // namespace
