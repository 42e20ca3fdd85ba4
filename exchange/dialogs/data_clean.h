// The data clean: the stocks with local daily bars, and a worker that
// deletes the chosen stocks' bars after the server's clean-to date.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report_channel.h"
#include "platform/report_messages.h"

namespace clean {

struct CleanItem {
    std::string market;
    std::string code;
    std::string name;
};

// The worker's block; the worker owns it and frees it after its final report.
struct CleanRequest {
    std::vector<CleanItem> items;
    platform::ReportWindow window;
    unsigned message = platform::WM_CLEAN_PROGRESS;
};

// The list rows: code, abbreviation, newest bar date as stored, market, for
// every stock with DAILY rows and a STOCKCODE row, by stock type. nullopt
// when the query fails; an empty list when no stock has bars.
std::optional<std::vector<std::vector<std::string>>> QueryCleanList();

// Deletes every item's DAILY rows after g_CleanToDate, reporting each step
// with wParam 0 and the text as lParam (valid during the call), then the
// final line with wParam 1. A failing delete is reported and the others go
// on. Returns 1.
unsigned CleanThreadProc(std::unique_ptr<CleanRequest> request);

// Starts CleanThreadProc through the program's launcher; false when refused.
bool StartCleanWorker(std::unique_ptr<CleanRequest> request);

}  // namespace clean
