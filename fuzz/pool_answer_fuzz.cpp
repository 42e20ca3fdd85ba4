// A pool.php answer through the download and add workers: the answer parses
// exactly when it is accepted, and the add stores no more favourites than
// the pool has records.
#include <memory>

#include "core/data/database.h"
#include "exchange/dialogs/stock_pool.h"
#include "exchange/fetch/answer_acceptance.h"
#include "fuzz/fuzz_support.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProgramDatabase();
    const std::string_view page = AsText(data, size);
    SetPage(page);
    g_Database.Exec("DELETE FROM SECRET");

    CXmlDocument probe;
    const bool accepted = fetch::AcceptPoolAnswer(page.substr(0, page.find('\0')), probe);
    const long long pools = accepted ? std::max(0, probe.SelectNodes("//pool")->GetCount()) : 0;

    auto block = std::make_shared<pools::PoolDownload>();
    block->url = "http://127.0.0.1:1/pool.php";
    FUZZ_CHECK(pools::PoolDownloadThreadProc(block) == 1);
    FUZZ_CHECK(static_cast<long long>(block->records.size()) == pools);
    if (!accepted) FUZZ_CHECK(block->title.empty());

    for (auto& record : block->records) {
        pools::PoolListRow(record);
        record.selected = true;
    }
    const unsigned inserted = pools::PoolAddThreadProc(block);
    FUZZ_CHECK(static_cast<long long>(inserted) <= pools);
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM SECRET") == static_cast<long long>(inserted));
    return 0;
}
