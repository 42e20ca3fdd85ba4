// The data synchronisation: downloads the dividends and daily bars of every
// item of a request, then replays the stored strategy of the synchronised
// stocks and writes each one's newest signal into its SECRET row.
#pragma once

#include "exchange/sync/thread_report.h"

namespace exchange {

// Reports with the request's message, wParam 0, only when the request names
// a live window. The receiver of the final report frees the request (freed
// here when it could not be delivered). Only one run at a time. Returns 1.
unsigned DataSyncThreadProc(SyncRequest* request);

}  // namespace exchange
