#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "platform/fixed_addresses.h"
#include "tests/core/data/app_test_fixture.h"

namespace {

using Lines = std::vector<std::string>;
constexpr char kSettingsFailure[] = "无法从数据库中取得程序初始设置！";

class AppSettingsTest : public AppDataTest {
protected:
    void SetUp() override {
        AppDataTest::SetUp();
        ASSERT_TRUE(data::OpenDatabase());
    }
};

TEST_F(AppSettingsTest, EmptyTableGetsTheDefaultRowsInOrder) {
    ASSERT_TRUE(data::LoadSettings());
    const std::string host = platform::kDataServerHost;
    EXPECT_EQ(Rows("SELECT ITEM, SETS, CMMT FROM APPSET ORDER BY rowid"),
              (Lines{"HOST|" + host + "|", "MIN_TRADE_NUMS|1|", "MAX_TRADE_NUMS|250|", "EVOLUTE_STEPS|60|",
                     "EVOLUTE_DAYS|480|", "MAX_TRADE_LOST|1.0|", "BUY_CHARGE|0.002|", "SELL_CHARGE|0.003|"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM APPSET WHERE CMMT IS NULL"), Lines{"0"});
    EXPECT_EQ(g_Settings.Snapshot().size(), 8u);
    EXPECT_EQ(data::GetSetting("HOST"), host);
    EXPECT_EQ(data::GetSetting("MAX_TRADE_LOST"), "1.0");
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(AppSettingsTest, PartlyFilledTableGetsNoDefaults) {
    ASSERT_TRUE(g_Database.Run("INSERT INTO APPSET VALUES ('HOST', 'b.example', '')"));
    ASSERT_TRUE(data::LoadSettings());
    EXPECT_EQ(Rows("SELECT ITEM FROM APPSET"), Lines{"HOST"});
    EXPECT_EQ(data::GetSetting("HOST"), "b.example");
    EXPECT_EQ(data::GetSetting("MIN_TRADE_NUMS"), "");
    EXPECT_FALSE(g_Settings.Contains("MIN_TRADE_NUMS"));  // asking adds nothing
    EXPECT_EQ(g_Settings.Snapshot().size(), 1u);
}

// The defaults are written all or none: a write that stops partway (here a
// trigger refusing the fourth row, as a start killed in between would) leaves
// the table empty, so the next start writes every default.
TEST_F(AppSettingsTest, DefaultsStoppedPartwayLeaveTheTableEmpty) {
    ASSERT_TRUE(
        g_Database.Exec("CREATE TRIGGER stop_here BEFORE INSERT ON APPSET WHEN NEW.ITEM = 'EVOLUTE_STEPS' "
                        "BEGIN SELECT RAISE(ABORT, 'stopped'); END"));
    EXPECT_FALSE(data::LoadSettings());
    EXPECT_EQ(messages.ShownTexts(), Lines{kSettingsFailure});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM APPSET"), Lines{"0"});

    ASSERT_TRUE(g_Database.Exec("DROP TRIGGER stop_here"));
    ASSERT_TRUE(data::LoadSettings());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM APPSET"), Lines{"8"});
}

// Each load replaces the whole map: an item deleted from the table is gone.
TEST_F(AppSettingsTest, ReloadReplacesTheMap) {
    ASSERT_TRUE(data::LoadSettings());
    ASSERT_TRUE(g_Database.Run("DELETE FROM APPSET WHERE ITEM = ?", {std::string("EVOLUTE_STEPS")}));
    ASSERT_TRUE(g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {std::string("c.example")}));
    ASSERT_TRUE(data::LoadSettings());
    EXPECT_EQ(data::GetSetting("EVOLUTE_STEPS"), "");
    EXPECT_EQ(data::GetSetting("HOST"), "c.example");
    EXPECT_EQ(g_Settings.Snapshot().size(), 7u);
}

// An unreadable table (or no database at all) fails with the text and the
// map keeps what it held.
TEST_F(AppSettingsTest, UnreadableSettingsFailAndKeepTheMap) {
    struct Case {
        const char* name;
        const char* breakIt;  // SQL run on the open database; nullptr closes it instead
    };
    const Case cases[] = {
        {"table of another shape", "DROP TABLE APPSET; CREATE TABLE APPSET (X int)"},
        {"table missing", "DROP TABLE APPSET"},
        {"database not open", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!g_Database.IsOpen()) {
            ASSERT_TRUE(data::OpenDatabase());
        }
        if (c.breakIt != nullptr) {
            ASSERT_TRUE(g_Database.Exec(c.breakIt));
        } else {
            g_Database.Close();
        }
        g_Settings.Replace({{"HOST", "kept.example"}});
        messages.Clear();

        EXPECT_FALSE(data::LoadSettings());
        EXPECT_EQ(messages.ShownTexts(), Lines{kSettingsFailure});
        EXPECT_EQ(g_Settings.Snapshot(), (SettingsMap::Items{{"HOST", "kept.example"}}));
    }
}

// Readers on other threads see either the old map or the new one, never a
// half-built or empty one. Also run under ThreadSanitizer.
TEST_F(AppSettingsTest, GetSettingRacesLoadSettingsRace) {
    ASSERT_TRUE(data::LoadSettings());
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const std::string host = data::GetSetting("HOST");
                if (host != "a.example" && host != "b.example" && host != platform::kDataServerHost) ++wrong;
                if (data::GetSetting("MIN_TRADE_NUMS") != "1") ++wrong;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        const std::string host = i % 2 == 0 ? "a.example" : "b.example";
        EXPECT_TRUE(g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {host}));
        EXPECT_TRUE(data::LoadSettings());
    }
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(data::GetSetting("HOST"), "b.example");
}

}  // namespace
