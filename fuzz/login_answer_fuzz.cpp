// The server check's login.php answer through its worker: a refused answer
// changes neither the dates nor the host table; an accepted one stores no
// more hosts than it lists.
#include "core/data/database.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/server_check.h"
#include "fuzz/fuzz_support.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProgramDatabase();
    const std::string_view page = AsText(data, size);
    SetPage(page);
    g_Database.Exec("DELETE FROM HOST");
    g_Database.Exec("INSERT INTO HOST (ADDR, NETT, CMNT) VALUES ('10.0.0.1:80', 1, 'a'), ('10.0.0.2:80', 2, 'b')");
    g_LatestCloseDate = 20100105;
    g_CleanToDate = 20000101;
    g_HostList.clear();
    const std::string hostsBefore = QueryText("SELECT * FROM HOST ORDER BY ADDR");

    CXmlDocument probe;
    const bool accepted = fetch::AcceptAnswer(page.substr(0, page.find('\0')), probe);
    FUZZ_CHECK(exchange::ServerCheckThreadProc(new exchange::ThreadReport) == 1);

    if (!accepted) {
        FUZZ_CHECK(QueryText("SELECT * FROM HOST ORDER BY ADDR") == hostsBefore);
        FUZZ_CHECK(g_LatestCloseDate == 20100105 && g_CleanToDate == 20000101);
    } else if (g_HostList.empty()) {
        FUZZ_CHECK(QueryText("SELECT * FROM HOST ORDER BY ADDR") == hostsBefore);
    } else {
        FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM HOST") <= static_cast<long long>(g_HostList.size()));
    }
    return 0;
}
