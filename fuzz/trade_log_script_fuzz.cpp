// The trade log of a strategy file, parsed and carried out for one record:
// the parser accepts only the two statement forms; carrying them out
// touches only the record's own trade rows (its market, code and version),
// a statement naming anything else is refused before it runs, and the rows
// afterwards are what the statements say. The writer's quoting of any
// market and code reads back unchanged.
//
// Input: the decoded script text.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/data/database.h"
#include "exchange/dialogs/trade_log_script.h"
#include "fuzz/fuzz_support.h"

using namespace fuzzsupport;
using opx::TradeLogStatement;

namespace {

const std::string kMarket = "SS";
const std::string kCode = "600000";
constexpr int kVersion = 1106;

struct Trade {
    std::int64_t bs = 0;
    double price = 0;
    double profit = 0;
    bool operator==(const Trade&) const = default;
};
using Trades = std::map<std::int64_t, Trade>;  // by DDATE

// The record's rows beside rows of a neighbour in every key part, and a
// favourite and settings that no trade log may touch.
void FillOnce() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    FUZZ_CHECK(g_Database.Exec(
        "INSERT INTO TRADELOG VALUES ('SS', '600000', 1106, 20230105, 0, 10.5, 0.0), "
        "('SS', '600000', 1106, 20230210, 1, 11.25, 7.14), ('SS', '600000', 1105, 20230105, 0, 9.5, 0.0), "
        "('SZ', '600000', 1106, 20230105, 0, 8.5, 0.0), ('SS', '600001', 1106, 20230105, 0, 7.5, 0.0), "
        "('SS''', '600000', 1106, 20230105, 0, 6.5, 0.0)"));
    FUZZ_CHECK(g_Database.Exec("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES ('SS', '600000', 1106)"));
}

Trades RecordTrades() {
    Trades trades;
    Statement rows(g_Database,
                   "SELECT DDATE, BS, PRICE, PROFIT FROM TRADELOG WHERE MARKET = ? AND CODE = ? AND VRSN = ?");
    rows.BindAll({kMarket, kCode, static_cast<std::int64_t>(kVersion)});
    while (rows.Step()) trades[rows.Int64(0)] = {rows.Int64(1), rows.Double(2), rows.Double(3)};
    FUZZ_CHECK(!rows.Failed());
    return trades;
}

// Everything in the database but the record's trade rows.
std::string EverythingElse() {
    return QueryText("SELECT type, name, sql FROM sqlite_master ORDER BY name") +
           QueryText(
               "SELECT * FROM TRADELOG WHERE NOT (MARKET = 'SS' AND CODE = '600000' AND VRSN = 1106) "
               "ORDER BY MARKET, CODE, VRSN, DDATE") +
           QueryText("SELECT * FROM SECRET ORDER BY MARKET, CODE, VRSN") +
           QueryText("SELECT * FROM APPSET ORDER BY ITEM");
}

bool NamesTheRecord(const TradeLogStatement& s) {
    return s.market == kMarket && s.code == kCode && s.version == kVersion;
}

// What carrying out the statements must give: the result and the rows.
std::pair<bool, Trades> Expected(const std::vector<TradeLogStatement>& statements, Trades trades) {
    for (const TradeLogStatement& s : statements) {
        if (!NamesTheRecord(s)) return {false, trades};
        if (s.kind == TradeLogStatement::Delete) {
            trades.clear();
        } else if (!trades.emplace(s.date, Trade{s.bs, s.price, s.profit}).second) {
            return {false, trades};  // a second row for the same day
        }
    }
    return {true, trades};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProgramDatabase();
    FillOnce();
    const auto statements = opx::ParseTradeLogScript(AsText(data, size));
    if (!statements) return 0;
    for (const TradeLogStatement& s : *statements) {
        FUZZ_CHECK(s.kind == TradeLogStatement::Delete || s.kind == TradeLogStatement::Insert);
        FUZZ_CHECK(std::isfinite(s.price) && std::isfinite(s.profit));
    }

    if (!statements->empty()) {
        const TradeLogStatement& first = statements->front();
        const auto again = opx::ParseTradeLogScript(
            opx::TradeLogScriptFromRows(first.market, first.code, first.version, {{"1", "0", "2", "3"}}));
        FUZZ_CHECK(again && again->size() == 2);
        for (const TradeLogStatement& s : *again)
            FUZZ_CHECK(s.market == first.market && s.code == first.code && s.version == first.version);
        FUZZ_CHECK((*again)[0].kind == TradeLogStatement::Delete && (*again)[1].kind == TradeLogStatement::Insert);
        FUZZ_CHECK((*again)[1].date == 1 && (*again)[1].bs == 0 && (*again)[1].price == 2 && (*again)[1].profit == 3);
    }

    const Trades before = RecordTrades();
    const std::string others = EverythingElse();
    const auto [wantResult, wantTrades] = Expected(*statements, before);
    {
        TransactionGuard transaction(g_Database);
        FUZZ_CHECK(transaction.Begun());
        FUZZ_CHECK(opx::ApplyTradeLog(*statements, kMarket, kCode, kVersion) == wantResult);
        FUZZ_CHECK(RecordTrades() == wantTrades);
        FUZZ_CHECK(EverythingElse() == others);
        transaction.Abandon();
    }
    FUZZ_CHECK(RecordTrades() == before);
    return 0;
}
