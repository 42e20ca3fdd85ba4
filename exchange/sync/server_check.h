// The server check: asks login.php whether the data server answers, keeps
// its latest close date, clean-to date, news and server list, rewrites HOST
// from that list and reports the server's latest close date.
#pragma once

#include "exchange/sync/thread_report.h"

namespace exchange {

// Reports with the block's message, wParam the status. The receiver of the
// final report frees the block. Returns 1.
unsigned ServerCheckThreadProc(ThreadReport* report);

}  // namespace exchange
