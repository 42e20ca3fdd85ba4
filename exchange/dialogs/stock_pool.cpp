/*
 * Downloads a stock pool and adds the chosen stocks to the favourites. The dialog fills a shared
 * PoolDownload with PoolRequestUrl's address and starts PoolDownloadThreadProc. That worker
 * fetches the page, fills the block through ReadPoolAnswer and reports back. The dialog shows rows
 * through PoolListRow and records the ticks through MarkSelected. It then starts
 * PoolAddThreadProc, which inserts the selected records inside one transaction and reports the
 * counts. Each worker's lambda holds its own shared_ptr to the block.
 */
#include "exchange/dialogs/stock_pool.h"

#include <cstdint>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/server_requests.h"
#include "exchange/sync/worker_launcher.h"
#include "exchange/xml/xml_setup.h"
#include "platform/c_numbers.h"
#include "platform/machine_id.h"

namespace pools {

std::string PoolTitle(std::string_view kind) {
    if (kind == "vpool") return "价值模型股票池";
    if (kind == "vpick") return "价值模型精选股票池";
    if (kind == "gpool") return "成长模型股票池";
    if (kind == "gpick") return "成长模型精选股票池";
    // Any other kind, including an empty one, gets the general model title.
    return "Veltram量化选股模型股票池";
}

std::string PoolRequestUrl(std::string_view kind) {
    return fetch::PoolUrl(data::GetSetting("HOST"), data::GetVersionNumber(), platform::ClientIdentifier(), kind);
}

bool ReadPoolAnswer(std::string_view answer, PoolDownload& block) {
    CXmlDocument document;
    // A refused answer returns before the block is touched, so the earlier title and records stay.
    if (!fetch::AcceptPoolAnswer(answer, document)) return false;
    block.title = document.GetRoot()->GetChild("info", true)->GetChild("caption", true)->GetValue();
    block.records.clear();
    auto pools = document.SelectNodes("//pool");
    for (int i = 0; i < pools->GetCount(); ++i) {
        auto pool = pools->GetItem(i);
        PoolRecord r;
        r.rank = pool->GetChild("rank", true)->GetValueInt(0);
        r.date = pool->GetChild("date", true)->GetValueInt(0);
        r.code = pool->GetChild("code", true)->GetValue();
        r.abbr = pool->GetChild("abbr", true)->GetValue();
        r.capital = pool->GetChild("capital", true)->GetValueInt(0);
        r.pe = pool->GetChild("pe", true)->GetValueFloat(0);
        r.pb = pool->GetChild("pb", true)->GetValueFloat(0);
        r.mpg = pool->GetChild("mpg", true)->GetValueFloat(0);
        r.market = pool->GetChild("market", true)->GetValue();
        block.records.push_back(std::move(r));
    }
    return true;
}

// Worked examples: pe 12.345f prints as "12.3", and mpg 0.156f prints as "0.16".
std::vector<std::string> PoolListRow(const PoolRecord& r) {
    return {r.code,
            r.abbr,
            platform::CFormat("%d", r.date),
            platform::CFormat("%d", r.rank),
            platform::CFormat("%d", r.capital),
            platform::CFormat("%.1f", static_cast<double>(r.pe)),
            platform::CFormat("%.1f", static_cast<double>(r.pb)),
            platform::CFormat("%.2f", static_cast<double>(r.mpg)),
            r.market};
}

// For example, four records with ticks {true, false, true} mark records 0 and 2 and return 2.
// Record 3 has no box and is cleared.
int MarkSelected(PoolDownload& block, const std::vector<bool>& ticked) {
    int count = 0;
    for (std::size_t i = 0; i < block.records.size(); ++i) {
        block.records[i].selected = i < ticked.size() && ticked[i];
        if (block.records[i].selected) ++count;
    }
    return count;
}

unsigned PoolDownloadThreadProc(std::shared_ptr<PoolDownload> block) {
    xml::InitXmlLayer();
    // wParam is 0 whenever ReadPoolAnswer refuses the fetched text, including an empty one.
    const bool parsed = ReadPoolAnswer(fetch::FetchPage(block->url), *block);
    platform::SendReport(block->window, platform::WM_POOL_LOADED, parsed ? 1 : 0,
                         reinterpret_cast<platform::LParam>(block.get()));
    return 1;
}

unsigned PoolAddThreadProc(std::shared_ptr<PoolDownload> block) {
    // The version is read once and stored with every inserted favourite.
    const std::int64_t version = data::GetVersionNumber();
    int selected = 0;
    int inserted = 0;
    {
        TransactionGuard transaction(g_Database);
        for (const PoolRecord& r : block->records) {
            if (!r.selected) continue;
            // A record counts as selected even when the transaction did not begin.
            ++selected;
            // An existing favourite makes the insert fail; it is skipped.
            if (transaction.Begun() &&
                g_Database.Run("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES (?, ?, ?)", {r.market, r.code, version}))
                ++inserted;
        }
        // With no begun transaction, or with a failed commit, the report shows 0 inserted.
        if (!transaction.Begun() || !transaction.Commit()) inserted = 0;
    }
    // For example, 5 selected records of which 2 were already favourites report wParam 3 and
    // lParam 5.
    platform::SendReport(block->window, platform::WM_POOL_ADDED, static_cast<platform::WParam>(inserted),
                         static_cast<platform::LParam>(selected));
    return static_cast<unsigned>(inserted);
}

bool StartPoolDownload(std::shared_ptr<PoolDownload> block) {
    // The lambda copies the shared_ptr, so the block lives until this worker returns even after
    // the dialog has closed. The worker's return value is dropped.
    return exchange::Workers().Start([block] { PoolDownloadThreadProc(block); });
}

bool StartPoolAdd(std::shared_ptr<PoolDownload> block) {
    return exchange::Workers().Start([block] { PoolAddThreadProc(block); });
}

}  // namespace pools
