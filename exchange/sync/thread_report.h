// The report block of a server job and the download request of the data
// synchronisation. The starter allocates the block, the worker fills it for
// every report, and the receiver of the final report frees it. When that
// report cannot be delivered (no window, or the window is gone) the worker
// frees it instead, since nobody else will.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/report_channel.h"

namespace exchange {

// The channel lives below the data layer; the exchange records use it.
using platform::LParam;
using platform::ReportWindow;
using platform::SendReport;
using platform::WParam;

enum ReportStatus : int { kReportProgress = 0, kReportDone = 1, kReportFailed = -1 };

struct ThreadReport {
    ReportWindow window;
    unsigned message = 0;
    int status = kReportProgress;
    std::string text;  // UTF-8
};

struct SyncItem {
    std::string market;
    std::string code;
    std::string abbr;  // only for report texts
    int first = 0;     // 0: from the beginning of the stock's history
    int last = 0;      // 99999999: up to the newest day
};

inline constexpr int kOpenEndDate = 99999999;

// A pointer to the request is also a pointer to its report block.
struct SyncRequest : ThreadReport {
    int version = 0;
    bool refreshAll = false;
    std::vector<SyncItem> items;
};

// The block travels as the message's lParam.
template <class Block>
LParam AsLParam(Block* block) {
    return reinterpret_cast<LParam>(static_cast<ThreadReport*>(block));
}

template <class Block>
Block* BlockFrom(LParam lParam) {
    return static_cast<Block*>(reinterpret_cast<ThreadReport*>(lParam));
}

// A progress report (status 0); the receiver leaves the block alone.
template <class Block>
bool SendProgress(Block* block, std::string text, WParam wParam = 0) {
    block->status = kReportProgress;
    block->text = std::move(text);
    return SendReport(block->window, block->message, wParam, AsLParam(block));
}

// The single final report (status 1 or -1). After it the worker no longer
// owns the block: the receiver frees it, or, when it could not be
// delivered, it is freed here.
template <class Block>
bool SendFinal(Block* block, int status, std::string text, WParam wParam = 0) {
    block->status = status;
    block->text = std::move(text);
    ReportWindow window = block->window;
    unsigned message = block->message;
    bool delivered = SendReport(window, message, wParam, AsLParam(block));
    if (!delivered) delete block;
    return delivered;
}

}  // namespace exchange
