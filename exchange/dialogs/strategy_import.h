// The strategy import: stores the checked records of a parsed strategy file
// as favourites with their stored strategy, trade log and genes, on a
// worker that reports every step to the import dialog.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/dialogs/strategy_record.h"
#include "platform/report_channel.h"
#include "platform/report_messages.h"

namespace opx {

// The worker's block: a copy of the dialog's records (checked flags
// included), the window that receives the reports and their message. The
// worker owns it and frees it after its final report.
struct ImportRequest {
    std::vector<StrategyRecord> records;
    platform::ReportWindow window;
    unsigned message = platform::WM_IMPORT_PROGRESS;
};

// How one record's import ended.
enum class ImportOutcome { Stored, TradeLogFailed, InsertFailed, GenesFailed };

// The steps of one record in one transaction: delete its SECRET row, apply
// its trade log, insert the new row, store the genes. A failing trade log or
// insert rolls every step back; refused genes keep the row without GENE.
ImportOutcome ImportRecord(const StrategyRecord& record);

// Writes the 69 gene letters of a rule of version 1102 to 1106 as the GENE
// blob of its SECRET row; false for another version, another letter count,
// a byte that is no gene letter, or a failed update.
bool StoreGeneText(const std::string& market, const std::string& code, int version, std::string_view letters);

// Reports every step with wParam 0 and the text as lParam (valid during the
// call), then the final report with wParam 1. Reports are sent only between
// transactions. Returns 1.
unsigned ImportThreadProc(std::unique_ptr<ImportRequest> request);

// Starts ImportThreadProc through the program's launcher; false when it
// could not start (the program is ending).
bool StartImportWorker(std::unique_ptr<ImportRequest> request);

}  // namespace opx
