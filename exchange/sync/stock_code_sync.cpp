#include "exchange/sync/stock_code_sync.h"

#include <optional>
#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/server_requests.h"
#include "exchange/sync/data_sync_rows.h"
#include "exchange/xml/xml_setup.h"
#include "platform/c_numbers.h"
#include "platform/machine_id.h"

namespace exchange {
namespace {

constexpr char kFetchingText[] = "从服务器获取股票代码更新...";
constexpr char kUpdatingText[] = "开始更新股票代码...";
constexpr char kDoneText[] = "股票代码同步更新完毕。";
constexpr char kFailedText[] = "无法下载数据，请切换至其他服务器。";

struct CodeChange {
    std::optional<int> date;  // nullopt: empty or not a number
    std::string market;
    std::string code;
    std::string abbr;
    std::string pinyin;
    std::optional<int> type;
};

// Only integer dates count: a text stored by an older run must not decide pdate.
int NewestCodeDate() {
    Statement query(g_Database, "SELECT MAX(DDATE) FROM STOCKCODE WHERE typeof(DDATE) = 'integer'");
    if (!query.Step()) return 0;
    return platform::TruncateToInt(static_cast<double>(query.Int64(0)));
}

std::vector<CodeChange> ReadCodeChanges(const CXmlDocument& answer) {
    std::vector<CodeChange> changes;
    auto stocks = answer.GetRoot()->GetChildren();
    for (int i = 0; i < stocks->GetCount(); ++i) {
        auto stock = stocks->GetItem(i);
        auto text = [&stock](const char* name) { return stock->GetChild(name, false)->GetValue(); };
        changes.push_back({ParseIntValue(text("date")), text("market"), text("code"), text("abbr"), text("pinyin"),
                           ParseIntValue(text("type"))});
    }
    return changes;
}

// Replaces the rows of every listed stock in one transaction and gives the
// report text of each row stored, in order; nullopt when the transaction
// could not be opened or committed or a statement failed other than on an
// existing key (the table is then unchanged).
std::optional<std::vector<std::string>> ReplaceCodeRows(const std::vector<CodeChange>& changes) {
    std::vector<std::string> stored;
    TransactionGuard transaction(g_Database);
    if (!transaction.Begun()) return std::nullopt;
    {
        Statement remove(g_Database, "DELETE FROM STOCKCODE WHERE MARKET = ? AND CODE = ?");
        Statement insert(g_Database,
                         "INSERT INTO STOCKCODE (DDATE, MARKET, CODE, ABBR, PINYIN, PTYPE) VALUES (?, ?, ?, ?, ?, ?)");
        // A repeated stock and date in one answer fails on the key and is
        // passed over; any other failure abandons the whole answer.
        for (const CodeChange& change : changes) {
            remove.Reset();
            remove.Bind(1, change.market).Bind(2, change.code);
            if (!remove.Run()) return std::nullopt;
            // Without a usable date or type the stock loses its row, as
            // the server asked, and gets no new one.
            if (!change.date || !change.type) continue;
            insert.Reset();
            insert.Bind(1, static_cast<std::int64_t>(*change.date))
                .Bind(2, change.market)
                .Bind(3, change.code)
                .Bind(4, change.abbr)
                .Bind(5, change.pinyin)
                .Bind(6, static_cast<std::int64_t>(*change.type));
            if (insert.Run())
                stored.push_back(platform::CFormat("更新股票代码：%s %s", change.code.c_str(), change.abbr.c_str()));
            else if (!insert.FailedOnExistingKey())
                return std::nullopt;
        }
    }
    if (!transaction.Commit()) return std::nullopt;
    return stored;
}

}  // namespace

unsigned StockCodeSyncThreadProc(ThreadReport* report) {
    xml::InitXmlLayer();
    const int version = data::GetVersionNumber();
    const std::uint32_t client = platform::ClientIdentifier();
    const std::string host = data::GetSetting("HOST");
    const int newest = NewestCodeDate();

    SendProgress(report, kFetchingText);
    CXmlDocument answer;
    if (!fetch::AcceptAnswer(fetch::FetchPage(fetch::CodeUrl(host, version, client, newest)), answer)) {
        SendFinal(report, kReportFailed, kFailedText);
        return 1;
    }
    SendProgress(report, kUpdatingText);

    // The reports of the stored rows follow the commit: the database lock
    // is never held across a report.
    auto stored = ReplaceCodeRows(ReadCodeChanges(answer));
    if (!stored) {
        SendFinal(report, kReportFailed, kFailedText);
        return 1;
    }
    for (std::string& text : *stored) SendProgress(report, std::move(text));
    SendFinal(report, kReportDone, kDoneText);
    return 1;
}

}  // namespace exchange
