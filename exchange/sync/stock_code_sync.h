// The stock-code update: asks code.php for every code change after the
// newest one stored and replaces the STOCKCODE row of each changed stock.
#pragma once

#include "exchange/sync/thread_report.h"

namespace exchange {

// Reports with the block's message, wParam 0. The receiver of the final
// report frees the block. Returns 1.
unsigned StockCodeSyncThreadProc(ThreadReport* report);

}  // namespace exchange
