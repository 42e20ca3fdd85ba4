#include "exchange/sync/data_sync.h"

#include <cstdint>
#include <mutex>
#include <string>

#include "core/data/data_center.h"
#include "core/data/data_hub_lock.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/series_lock.h"
#include "core/strategy/strategy_signals.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/server_requests.h"
#include "exchange/sync/data_sync_rows.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/xml/xml_setup.h"
#include "platform/c_numbers.h"
#include "platform/machine_id.h"
#include "platform/user_message.h"

namespace exchange {
namespace {

constexpr char kDoneText[] = "日线数据同步更新完毕。";
constexpr char kFailedText[] = "无法下载数据，请切换到其他服务器。";

struct RunValues {
    int version = 0;
    std::uint32_t client = 0;
    std::string host;
};

std::string ItemText(const char* format, const SyncItem& item) {
    return platform::CFormat(format, item.code.c_str(), item.abbr.c_str());
}

// False when the answer is missing, short or unparsable, or its rows could
// not be committed: either way the downloads end.
bool DownloadAnswer(const QuoteAnswerShape& shape, const std::string& url, const SyncItem& item) {
    CXmlDocument answer;
    if (!fetch::AcceptAnswer(fetch::FetchPage(url), answer)) return false;
    return StoreQuoteRows(shape, item.market, item.code, ReadQuoteRows(answer, shape));
}

// Both downloads of one item; false ends the download loop.
bool DownloadItem(SyncRequest* request, const SyncItem& item, const RunValues& run) {
    SendProgress(request, ItemText("正在更新除权数据： %s %s...", item));
    if (!DownloadAnswer(
            kDividendAnswer,
            fetch::DividUrl(run.host, run.version, run.client, item.market, item.code, item.first, item.last), item))
        return false;
    SendProgress(request, ItemText("正在更新日线数据： %s %s...", item));
    return DownloadAnswer(
        kDailyAnswer, fetch::DailyUrl(run.host, run.version, run.client, item.market, item.code, item.first, item.last),
        item);
}

// Loads the stock, replays its stored rule and writes the newest signal
// into its favourite row, all under the hub lock so no other load of
// g_DataCenter comes between. A strategy that cannot be read leaves its
// message in deferredMessage: the box waits for the user-interface thread,
// which must not find the hub lock held meanwhile.
void RefreshStoredSignal(const SyncItem& item, bool refreshAll, int version, std::string& deferredMessage) {
    std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
    if (!refreshAll) {
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        if (item.market != g_DataCenter.Market() || item.code != g_DataCenter.Code()) return;
    }
    if (!g_DataCenter.LoadStock(item.code, item.market)) return;
    {
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        if (g_DataCenter.Dates().empty()) return;
    }
    if (!g_DataCenter.LoadStrategy(&deferredMessage)) return;
    ComputeStrategySignals();

    int newestDay = 0;
    std::string signal;
    {
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        newestDay = g_DataCenter.Dates().back();
        signal = g_DataCenter.GetSignalText();
    }
    g_Database.Run(
        "UPDATE SECRET SET UDAY = ?, INDI = ? WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
        {static_cast<std::int64_t>(newestDay), signal, item.market, item.code, static_cast<std::int64_t>(version)});
}

}  // namespace

unsigned DataSyncThreadProc(SyncRequest* request) {
    xml::InitXmlLayer();
    const bool refreshAll = request->refreshAll;
    const RunValues run{data::GetVersionNumber(), platform::ClientIdentifier(), data::GetSetting("HOST")};
    bool failed = false;

    for (const SyncItem& item : request->items) {
        // An up-to-date stock that the chart sends only for its signal step.
        if (item.first == g_LatestCloseDate && item.last == g_LatestCloseDate) continue;
        if (!DownloadItem(request, item, run)) {
            failed = true;
            break;
        }
    }

    // Always run, also after a failed download; neighbouring items of one
    // stock get one step.
    std::string lastMarket;
    std::string lastCode;
    for (const SyncItem& item : request->items) {
        if (item.market == lastMarket && item.code == lastCode) continue;
        lastMarket = item.market;
        lastCode = item.code;
        SendProgress(request, ItemText("正在更新操盘信号： %s %s...", item));
        std::string deferredMessage;
        RefreshStoredSignal(item, refreshAll, run.version, deferredMessage);
        if (!deferredMessage.empty()) {
            platform::ShowMessage(deferredMessage, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        }
    }

    SendFinal(request, failed ? kReportFailed : kReportDone, failed ? kFailedText : kDoneText);
    return 1;
}

}  // namespace exchange
