// The stock-code update's code.php answer through its worker: a refused
// answer leaves STOCKCODE as it was; an accepted one adds no more rows than
// it has elements, each with an integer date and type.
#include "core/data/database.h"
#include "exchange/fetch/answer_acceptance.h"
#include "exchange/sync/stock_code_sync.h"
#include "fuzz/fuzz_support.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProgramDatabase();
    const std::string_view page = AsText(data, size);
    SetPage(page);
    g_Database.Exec("DELETE FROM STOCKCODE");
    g_Database.Exec(
        "INSERT INTO STOCKCODE (DDATE, MARKET, CODE, ABBR, PINYIN, PTYPE) VALUES "
        "(20100104, 'SS', '600000', '浦发银行', 'PFYH', 1), (20100105, 'SZ', '000001', '平安银行', 'PAYH', 1)");
    const std::string before = QueryText("SELECT * FROM STOCKCODE ORDER BY MARKET, CODE, DDATE");

    CXmlDocument probe;
    const bool accepted = fetch::AcceptAnswer(page.substr(0, page.find('\0')), probe);
    const long long elements = accepted ? probe.GetRoot()->GetChildren()->GetCount() : 0;
    FUZZ_CHECK(exchange::StockCodeSyncThreadProc(new exchange::ThreadReport) == 1);

    const std::string after = QueryText("SELECT * FROM STOCKCODE ORDER BY MARKET, CODE, DDATE");
    if (!accepted) FUZZ_CHECK(after == before);
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM STOCKCODE") <= 2 + elements);
    FUZZ_CHECK(QueryCount("SELECT COUNT(*) FROM STOCKCODE WHERE typeof(DDATE) <> 'integer' OR typeof(PTYPE) <> "
                          "'integer'") == 0);
    return 0;
}
