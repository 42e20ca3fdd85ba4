// The data synchronisation's divid.php and daily.php answers through its
// worker (both fetches answer with the input; one document may hold both
// kinds of rows): a refused answer stores nothing, an accepted one stores
// no more rows than it has elements, every row for the requested stock and
// every value within float range.
#include "core/data/data_center.h"
#include "core/data/database.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/sync/data_sync.h"
#include "fuzz/fuzz_support.h"

using namespace fuzzsupport;

namespace {

long long Elements(const CXmlDocument& document, const char* xpath) {
    return std::max(0, document.SelectNodes(xpath)->GetCount());
}

constexpr char kOutOfRange[] =
    "SELECT COUNT(*) FROM DAILY WHERE NOT (abs(DOPEN) <= 3.4028234663852886e38 AND abs(DHIGH) <= "
    "3.4028234663852886e38 AND abs(DLOW) <= 3.4028234663852886e38 AND abs(DCLOSE) <= 3.4028234663852886e38 AND "
    "abs(VOLUME) <= 3.4028234663852886e38)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProgramDatabase();
    static const bool hubReady = g_DataCenter.LoadStock("000000", "XX");  // keeps the signal step short
    (void)hubReady;
    const std::string_view page = AsText(data, size);
    SetPage(page);
    g_Database.Exec("DELETE FROM DAILY");
    g_Database.Exec("DELETE FROM DIVIDEND");
    g_Database.Exec(
        "INSERT INTO DAILY VALUES ('SS', '600000', 20100104, 10, 10.5, 9.8, 10.2, 12000), "
        "('SZ', '000001', 20100104, 20, 20.5, 19.8, 20.1, 5000)");
    const std::string dailyBefore = QueryText("SELECT * FROM DAILY ORDER BY MARKET, CODE, DDATE");

    CXmlDocument probe;
    const bool accepted = fetch::AcceptAnswer(page.substr(0, page.find('\0')), probe);
    auto* request = new exchange::SyncRequest;
    request->version = 1106;
    request->refreshAll = false;
    request->items = {{"SS", "600000", "浦发银行", 0, exchange::kOpenEndDate}};
    FUZZ_CHECK(exchange::DataSyncThreadProc(request) == 1);

    if (!accepted) {
        FUZZ_CHECK(QueryText("SELECT * FROM DAILY ORDER BY MARKET, CODE, DDATE") == dailyBefore);
        FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM DIVIDEND") == 0);
        return 0;
    }
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM DAILY") <= 2 + Elements(probe, "//daily"));
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM DIVIDEND") <= Elements(probe, "//divid"));
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM DAILY WHERE MARKET || CODE NOT IN ('SS600000', 'SZ000001')") == 0);
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM DIVIDEND WHERE MARKET || CODE <> 'SS600000'") == 0);
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM DAILY WHERE CODE = '000001'") == 1);
    FUZZ_CHECK(QueryCount(kOutOfRange) == 0);
    return 0;
}
