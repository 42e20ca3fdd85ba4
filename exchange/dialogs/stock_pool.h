// Stock pools: one ready-made pool of the data server downloaded into a
// block that the pool dialog shares with its two workers, and the ticked
// stocks added to the favourites.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report_channel.h"
#include "platform/report_messages.h"

namespace pools {

struct PoolRecord {
    int rank = 0;
    int date = 0;  // in-pool date, yyyymmdd
    std::string code;
    std::string abbr;
    int capital = 0;  // total shares in units of 10000
    float pe = 0;
    float pb = 0;
    float mpg = 0;  // net-profit growth
    std::string market;
    bool selected = false;
};

// Shared by the dialog and its workers: whoever ends last frees it, so a
// closed dialog never leaves a worker writing into freed memory. The
// download worker writes title and records before its report; the add
// worker only reads them. The dialog starts the add only after the list was
// filled, so the two never work on the block at once.
struct PoolDownload {
    std::string title;  // from the answer; empty when it has none
    std::string url;
    platform::ReportWindow window;
    std::vector<PoolRecord> records;
};

// The window title of a pool kind ("vpool", "vpick", "gpool", "gpick").
std::string PoolTitle(std::string_view kind);
// pool.php for the kind, from the HOST setting, the version number and the
// client identifier.
std::string PoolRequestUrl(std::string_view kind);

// Reads an answer into the block's title and records (records replaced).
// False when the trimmed answer is empty or does not parse.
bool ReadPoolAnswer(std::string_view answer, PoolDownload& block);

// The nine list columns of a record, floats printed from single precision.
std::vector<std::string> PoolListRow(const PoolRecord& record);

// Every record's selected mark becomes its row's box (a row past the boxes
// is not selected); gives the count selected.
int MarkSelected(PoolDownload& block, const std::vector<bool>& ticked);

// Fetches the block's URL and reports WM_POOL_LOADED with wParam 1 when
// the answer parsed (also with no pool in it), else 0; lParam the block.
// Returns 1.
unsigned PoolDownloadThreadProc(std::shared_ptr<PoolDownload> block);
// Inserts a favourite for every selected record (one that exists already is
// skipped) and reports WM_POOL_ADDED with wParam the inserted count and
// lParam the selected count. Returns the inserted count.
unsigned PoolAddThreadProc(std::shared_ptr<PoolDownload> block);

// Both start through the program's launcher; false when it refused.
bool StartPoolDownload(std::shared_ptr<PoolDownload> block);
bool StartPoolAdd(std::shared_ptr<PoolDownload> block);

}  // namespace pools
