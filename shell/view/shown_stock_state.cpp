/*
 * Copies what the view's commands read of the shown stock out of the data hub, holding both of its
 * locks for the whole copy.
 */
#include "shell/view/shown_stock_state.h"

#include <mutex>

#include "core/data/data_center.h"
#include "core/data/data_hub_lock.h"
#include "core/data/series_lock.h"

ShownStockState CopyShownStockState() {
    std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
    std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
    ShownStockState s;
    s.market = g_DataCenter.Market();
    s.code = g_DataCenter.Code();
    s.storedReport = g_DataCenter.Context().storedReport;
    s.adjustedShown = g_DataCenter.IsAdjustedShown();
    // Only the two counts are compared, so no signals and no dates also count as covering.
    s.signalsCoverBars = g_DataCenter.Signals().size() == g_DataCenter.Dates().size();
    return s;
}
