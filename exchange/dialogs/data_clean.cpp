/*
 * Lists each stock with its latest DAILY date. On a worker thread, it deletes each requested
 * stock's DAILY rows after the shared clean-to date and reports every step to the request's
 * window.
 */
#include "exchange/dialogs/data_clean.h"

#include <cstdint>

#include "core/data/database.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/c_numbers.h"

namespace clean {
namespace {

constexpr char kStarting[] = "开始进行数据清理...";
constexpr char kPreparing[] = "准备清理 %s %s...";
constexpr char kCleaned[] = "成功清理 %s %s...";
constexpr char kFailed[] = "清理 %s %s 出现未知错误...";
constexpr char kFinished[] = "数据清理结束.";

bool Report(const CleanRequest& request, platform::WParam final, const std::string& text) {
    return platform::SendReport(request.window, request.message, final,
                                reinterpret_cast<platform::LParam>(text.c_str()));
}

std::string ItemText(const char* format, const CleanItem& item) {
    return platform::CFormat(format, item.code.c_str(), item.name.c_str());
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> QueryCleanList() {
    auto rows = g_Database.QueryText(
        "SELECT A.MARKET, A.CODE, B.ABBR, MAX(A.DDATE) FROM DAILY A, STOCKCODE B "
        "WHERE A.MARKET = B.MARKET AND A.CODE = B.CODE GROUP BY A.MARKET, A.CODE ORDER BY B.PTYPE");
    if (!rows) return std::nullopt;
    std::vector<std::vector<std::string>> list;
    for (const TextRow& row : *rows)
        list.push_back({row[1].value_or(""), row[2].value_or(""), row[3].value_or(""), row[0].value_or("")});
    return list;
}

unsigned CleanThreadProc(std::unique_ptr<CleanRequest> request) {
    // The cutoff is read once at the start, so a later change to it does not affect this run.
    const std::int64_t cleanTo = g_CleanToDate;
    Report(*request, 0, kStarting);
    for (const CleanItem& item : request->items) {
        Report(*request, 0, ItemText(kPreparing, item));
        bool ok = g_Database.Run("DELETE FROM DAILY WHERE MARKET = ? AND CODE = ? AND DDATE > ?",
                                 {item.market, item.code, cleanTo});
        // A failed delete is reported, and the loop goes on with the next item.
        Report(*request, 0, ItemText(ok ? kCleaned : kFailed, item));
    }
    // Only the closing message carries 1 as its WParam.
    Report(*request, 1, kFinished);
    return 1;
}

bool StartCleanWorker(std::unique_ptr<CleanRequest> request) {
    // The unique_ptr is held in a shared_ptr so the capturing lambda stays copyable while the
    // single request is still moved into CleanThreadProc.
    auto held = std::make_shared<std::unique_ptr<CleanRequest>>(std::move(request));
    return exchange::Workers().Start([held] { CleanThreadProc(std::move(*held)); });
}

}  // namespace clean
