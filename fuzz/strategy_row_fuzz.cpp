// A stored strategy row (SECRET) of the loaded stock, read and replayed:
// a row is taken only with a shape that fits its symbols and symbols of the
// alphabet, and its replay gives at most one 0/1 signal per loaded day.
//
// Input: NUMS, LENG and CRPT as the first three lines, then the GENE blob as
// hexadecimal digits (so the seeds stay text).
#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/gene_letters.h"
#include "core/strategy/strategy_signals.h"
#include "fuzz/fuzz_support.h"

using namespace fuzzsupport;

namespace {

std::string_view NextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

Blob FromHex(std::string_view text) {
    Blob blob;
    int high = -1;
    for (char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) continue;
        if (high < 0) {
            high = digit;
        } else {
            blob.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    return blob;
}

void LoadStockOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    std::string values;
    for (int i = 0; i < 120; ++i) {
        const double close = 10 + (i % 17) * 0.1 - (i % 5) * 0.07;
        values += "('SZ', '000001', " + std::to_string(20200101 + i) + ", " + std::to_string(close - 0.05) + ", " +
                  std::to_string(close + 0.2) + ", " + std::to_string(close - 0.2) + ", " + std::to_string(close) +
                  ", " + std::to_string(1000 + i * 13) + ")" + (i + 1 < 120 ? "," : "");
    }
    FUZZ_CHECK(g_Database.Exec("INSERT INTO DAILY VALUES " + values));
    FUZZ_CHECK(g_DataCenter.LoadStock("000001", "SZ"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OpenProgramDatabase();
    LoadStockOnce();
    std::string_view text = AsText(data, size);
    const std::string nums(NextLine(text));
    const std::string leng(NextLine(text));
    const std::string report(NextLine(text));
    const Blob gene = FromHex(text);

    g_Database.Exec("DELETE FROM SECRET");
    FUZZ_CHECK(
        g_Database.Run("INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, GENE, CRPT) VALUES ('SZ', "
                       "'000001', 1106, ?, ?, ?, ?)",
                       {nums, leng, gene, report}));
    std::string message;
    if (!g_DataCenter.LoadStrategy(&message)) {
        FUZZ_CHECK(g_DataCenter.Context().genes.empty());
        return 0;
    }
    const StrategyContext& context = g_DataCenter.Context();
    FUZZ_CHECK(message.empty());
    FUZZ_CHECK(context.genes.size() == static_cast<std::size_t>(context.geneCount) * context.geneLength);
    for (std::int16_t s : context.genes) FUZZ_CHECK(IsValidGeneSymbol(s));
    FUZZ_CHECK(context.storedReport == report);

    ComputeStrategySignals();
    FUZZ_CHECK(g_DataCenter.Signals().size() <= g_DataCenter.Dates().size());
    for (int signal : g_DataCenter.Signals()) FUZZ_CHECK(signal == 0 || signal == 1);
    return 0;
}
