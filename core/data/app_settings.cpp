// data::LoadSettings and GetSetting: the APPSET table and its
// in-memory copy g_Settings.
#include <optional>
#include <string>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "platform/fixed_addresses.h"
#include "platform/user_message.h"

namespace data {

namespace {

struct DefaultSetting {
    const char* item;
    const char* value;
};
// Written into an empty table, in this order.
const DefaultSetting kDefaultSettings[] = {
    {"HOST", platform::kDataServerHost},
    {"MIN_TRADE_NUMS", "1"},
    {"MAX_TRADE_NUMS", "250"},
    {"EVOLUTE_STEPS", "60"},
    {"EVOLUTE_DAYS", "480"},
    {"MAX_TRADE_LOST", "1.0"},
    {"BUY_CHARGE", "0.002"},
    {"SELL_CHARGE", "0.003"},
};

// Every row as item -> value; nullopt when the read fails or yields no row.
std::optional<SettingsMap::Items> ReadSettings() {
    Statement read(g_Database, "SELECT ITEM, SETS FROM APPSET");
    SettingsMap::Items items;
    while (read.Step()) items[read.Text(0).value_or("")] = read.Text(1).value_or("");
    if (read.Failed() || items.empty()) return std::nullopt;
    return items;
}

// All or none: a start ended in between must not leave a table that is no
// longer empty but lacks defaults, which no later start would add.
void WriteDefaultSettings() {
    TransactionGuard transaction(g_Database);
    if (!transaction.Begun()) return;
    {
        Statement insert(g_Database, "INSERT INTO APPSET (ITEM, SETS, CMMT) VALUES (?, ?, ?)");
        for (const auto& d : kDefaultSettings) {
            insert.Reset();
            insert.Bind(1, std::string(d.item)).Bind(2, std::string(d.value)).Bind(3, std::string());
            if (!insert.Run()) return;  // rolled back
        }
    }
    transaction.Commit();
}

}  // namespace

bool LoadSettings() {
    auto items = ReadSettings();
    if (!items) {
        WriteDefaultSettings();
        items = ReadSettings();
    }
    if (!items) {
        platform::ShowMessage("无法从数据库中取得程序初始设置！", platform::MessageButtons::Ok,
                              platform::MessageIcon::Warning);
        return false;
    }
    g_Settings.Replace(std::move(*items));
    return true;
}

std::string GetSetting(std::string_view item) { return g_Settings.Get(item); }

}  // namespace data
