/*
 * Runs one server check by fetching the login answer. On success it stores the latest close date
 * and clean-to date and replaces the news and server lists. It rewrites the HOST table when
 * servers were sent and reports a summary comparing the server's date with the newest local daily
 * bar. A failed fetch sends only the failure report and changes no state.
 */
#include "exchange/sync/server_check.h"

#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/server_requests.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/xml/xml_setup.h"
#include "platform/c_numbers.h"
#include "platform/machine_id.h"

namespace exchange {
namespace {

constexpr char kCheckingText[] = "正在检查服务器...";
constexpr char kFailedText[] = "服务器无法访问，请切换至其他服务器。";
constexpr char kNeedsSyncMark[] = " ★数据需要同步★";

WParam StatusParam(int status) { return static_cast<WParam>(static_cast<LParam>(status)); }

std::string TextOf(CXmlElement& parent, const char* name) { return parent.GetChild(name, false)->GetValue(); }

// An integer element as the XML layer reads it: empty or missing gives 0.
int IntOf(CXmlElement& parent, const char* name) { return platform::TextToInt(TextOf(parent, name)); }

std::vector<NewsRecord> ReadNews(CXmlElement& root) {
    std::vector<NewsRecord> news;
    auto items = root.GetChild("news", false)->GetChildren();
    for (int i = 0; i < items->GetCount(); ++i) {
        auto item = items->GetItem(i);
        news.push_back({IntOf(*item, "popp"), IntOf(*item, "vrsn"), TextOf(*item, "titl"), TextOf(*item, "addr"),
                        TextOf(*item, "text")});
    }
    return news;
}

std::vector<HostRecord> ReadHosts(CXmlElement& root) {
    std::vector<HostRecord> hosts;
    auto items = root.GetChild("hosts", false)->GetChildren();
    for (int i = 0; i < items->GetCount(); ++i) {
        auto item = items->GetItem(i);
        hosts.push_back({IntOf(*item, "nett"), TextOf(*item, "addr"), TextOf(*item, "cmnt")});
    }
    return hosts;
}

// A repeated address fails on the key and stays out of the table only.
void RewriteHostTable(const std::vector<HostRecord>& hosts) {
    // No other statement may come between the delete and the inserts.
    auto lock = g_Database.Lock();
    // The delete and inserts run under the database lock taken just above; an empty list never
    // reaches here, so saved servers survive an answer that lists none.
    g_Database.Exec("DELETE FROM HOST");
    Statement insert(g_Database, "INSERT INTO HOST (ADDR, NETT, CMNT) VALUES (?, ?, ?)");
    for (const HostRecord& host : hosts) {
        insert.Reset();
        insert.Bind(1, host.addr).Bind(2, static_cast<std::int64_t>(host.nett)).Bind(3, host.cmnt);
        // The result of Run is not checked, so a failing insert only leaves that server out and
        // the remaining ones are still inserted.
        insert.Run();
    }
}

// The newest day stored for any stock; 0 when there is none or it cannot be read.
int NewestLocalDate() {
    Statement query(g_Database, "SELECT MAX(DDATE) FROM DAILY");
    // No row from the query gives 0, which makes any nonzero server date count as newer.
    if (!query.Step()) return 0;
    return platform::TruncateToInt(static_cast<double>(query.Int64(0)));
}

std::string DoneText() {
    if (g_LatestCloseDate == 0) return "";
    // The date is a YYYYMMDD number: dividing by 10000 gives the year, (date/100)%100 the month
    // and date%100 the day.
    const int date = g_LatestCloseDate;
    std::string text =
        platform::CFormat("服务器最新收盘数据 %4d-%02d-%02d", date / 10000, (date / 100) % 100, date % 100);
    // The mark is added only when the server has a day later than every stored daily bar.
    if (date > NewestLocalDate()) text += kNeedsSyncMark;
    return text;
}

}  // namespace

unsigned ServerCheckThreadProc(ThreadReport* report) {
    xml::InitXmlLayer();
    const int version = data::GetVersionNumber();
    const std::uint32_t client = platform::ClientIdentifier();
    const std::string host = data::GetSetting("HOST");

    SendProgress(report, kCheckingText, StatusParam(kReportProgress));

    CXmlDocument answer;
    if (!fetch::AcceptAnswer(fetch::FetchPage(fetch::LoginUrl(host, version, client)), answer)) {
        // The dates, both lists and HOST keep what they held.
        SendFinal(report, kReportFailed, kFailedText, StatusParam(kReportFailed));
        return 1;
    }

    auto root = answer.GetRoot();
    auto auth = root->GetChild("auth", false);
    // These are written before DoneText reads g_LatestCloseDate; a missing update element gives 0,
    // and the final report's text is then empty.
    g_LatestCloseDate = IntOf(*auth, "update");
    g_CleanToDate = IntOf(*auth, "cleanto");
    g_NewsList = ReadNews(*root);
    g_HostList = ReadHosts(*root);
    if (!g_HostList.empty()) RewriteHostTable(g_HostList);

    SendFinal(report, kReportDone, DoneText(), StatusParam(kReportDone));
    return 1;
}

}  // namespace exchange
