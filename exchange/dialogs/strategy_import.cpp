/*
 * Imports the checked records of a strategy file on a worker thread. ImportThreadProc walks the
 * request's records, reports each before and after its import, and calls ImportRecord.
 * ImportRecord works inside one TransactionGuard: it deletes the record's SECRET row, decodes and
 * applies its Base64 GBK trade log, inserts the new row with the decoded report, and then writes
 * the gene letters through StoreGeneText. Every write goes to the shared g_Database, and a trade
 * log or insert failure returns before Commit.
 */
#include "exchange/dialogs/strategy_import.h"

#include <cstdint>
#include <optional>

#include "core/data/database.h"
#include "core/data/gene_codec.h"
#include "core/data/gene_letters.h"
#include "exchange/dialogs/trade_log_script.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/base64.h"
#include "platform/c_numbers.h"
#include "platform/text_encoding.h"

namespace opx {
namespace {

constexpr std::size_t kGeneLetterCount = 69;  // 3 genes of 23 symbols
// StoreGeneText accepts versions 1102 through 1106, both ends included; a record of any other
// version is still inserted but ends as GenesFailed.
constexpr int kOldestVersion = 1102;
constexpr int kNewestVersion = 1106;

constexpr char kImporting[] = "正在导入操盘策略：%s %s...";
constexpr char kTradeLogFailed[] = "导入交易记录出错：%s %s";
constexpr char kInsertFailed[] = "导入操盘策略出错：%s %s";
constexpr char kGenesFailed[] = "导入操盘策略失败：%s %s";
constexpr char kStored[] = "成功导入操盘策略：%s %s";
constexpr char kEndedWithFailures[] = "从文件中导入操盘策略结束。";
constexpr char kAllStored[] = "成功从文件中导入操盘策略。";

// The trade log's statements; nullopt when the text is not Base64 of GBK
// text in the two statement forms.
std::optional<std::vector<TradeLogStatement>> DecodeTradeLog(const std::string& base64) {
    auto gbk = platform::Base64Decode(base64);
    if (!gbk) return std::nullopt;
    auto utf8 = platform::GbkToUtf8(*gbk);
    if (!utf8) return std::nullopt;
    return ParseTradeLogScript(*utf8);
}

// The report is GBK in the file and UTF-8 in the database.
std::optional<std::string> DecodeReport(const std::string& base64) {
    auto gbk = platform::Base64Decode(base64);
    if (!gbk) return std::nullopt;
    return platform::GbkToUtf8(*gbk);
}

// Binds the eight values in column order; CRPT gets the decoded UTF-8 report rather than the
// file's Base64 text, and GENE is left for StoreGeneText to set afterwards.
bool InsertSecretRow(const StrategyRecord& record, const std::string& report) {
    return g_Database.Run(
        "INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, CRPT, DBGN, DEND) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {record.market, record.code, static_cast<std::int64_t>(record.version), static_cast<std::int64_t>(record.nums),
         static_cast<std::int64_t>(record.length), report, static_cast<std::int64_t>(record.dbegin),
         static_cast<std::int64_t>(record.dend)});
}

// The stored shape must be the one the letters give, or loading the rule
// later would fail on a blob that does not match NUMS x LENG.
bool ShapeFitsLetters(const StrategyRecord& record) {
    // Both sides widen to long long so the product of two ints cannot overflow; nums 3 and length
    // 23 fit exactly 69 letters.
    return static_cast<long long>(record.nums) * record.length == static_cast<long long>(record.op.size());
}

std::string RecordText(const char* format, const StrategyRecord& record) {
    return platform::CFormat(format, record.code.c_str(), record.name.c_str());
}

// The text's buffer travels as the LParam, so the string must outlive the call; a temporary from
// RecordText or from a literal lives until the full expression ends.
bool Report(const ImportRequest& request, platform::WParam final, const std::string& text) {
    return platform::SendReport(request.window, request.message, final,
                                reinterpret_cast<platform::LParam>(text.c_str()));
}

}  // namespace

bool StoreGeneText(const std::string& market, const std::string& code, int version, std::string_view letters) {
    if (version < kOldestVersion || version > kNewestVersion) return false;
    if (letters.size() != kGeneLetterCount) return false;
    std::vector<std::int16_t> symbols;
    symbols.reserve(letters.size());
    // One letter without a symbol rejects the whole text before the database is touched.
    for (char letter : letters) {
        auto symbol = GeneLetterToSymbol(letter);
        if (!symbol) return false;
        symbols.push_back(*symbol);
    }
    // Holding the lock across the update and Changes keeps another thread's statement from landing
    // between them, so Changes counts this update only.
    std::unique_lock<std::recursive_mutex> lock = g_Database.Lock();
    if (!g_Database.Run("UPDATE SECRET SET GENE = ? WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                        {EncodeGenes(symbols), market, code, static_cast<std::int64_t>(version)}))
        return false;
    // When no row matches the key, there are 0 changes and the result is false.
    return g_Database.Changes() == 1;
}

ImportOutcome ImportRecord(const StrategyRecord& record) {
    // Every return before Commit leaves the guard uncommitted, which the header describes as a
    // rollback.
    TransactionGuard transaction(g_Database);
    if (!transaction.Begun()) return ImportOutcome::InsertFailed;
    const std::int64_t version = record.version;
    // Deleting first lets the insert below replace an earlier import of the same market, code and
    // version.
    g_Database.Run("DELETE FROM SECRET WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                   {record.market, record.code, version});
    auto statements = DecodeTradeLog(record.tradelog);
    if (!statements || !ApplyTradeLog(*statements, record.market, record.code, record.version))
        return ImportOutcome::TradeLogFailed;  // rolls back
    auto report = DecodeReport(record.report);
    if (!report || !InsertSecretRow(record, *report)) return ImportOutcome::InsertFailed;
    // A gene failure does not abort, so the row still commits without GENE; the shape test runs
    // first, so StoreGeneText is skipped when nums times length differs from the letter count.
    bool genes = ShapeFitsLetters(record) && StoreGeneText(record.market, record.code, record.version, record.op);
    // A failed commit reports InsertFailed even when the genes were refused.
    if (!transaction.Commit()) return ImportOutcome::InsertFailed;
    return genes ? ImportOutcome::Stored : ImportOutcome::GenesFailed;
}

unsigned ImportThreadProc(std::unique_ptr<ImportRequest> request) {
    bool failed = false;
    for (const StrategyRecord& record : request->records) {
        // Only a checked value of exactly 1 imports; other records are skipped without any report.
        if (record.checked != 1) continue;
        Report(*request, 0, RecordText(kImporting, record));
        // The transaction has ended before the result is reported.
        const ImportOutcome outcome = ImportRecord(record);
        const char* format = kStored;
        switch (outcome) {
            case ImportOutcome::Stored:
                break;
            case ImportOutcome::TradeLogFailed:
                format = kTradeLogFailed;
                break;
            case ImportOutcome::InsertFailed:
                format = kInsertFailed;
                break;
            case ImportOutcome::GenesFailed:
                format = kGenesFailed;
                break;
        }
        // Once any record fails, the final report says the import ended with failures.
        failed = failed || outcome != ImportOutcome::Stored;
        Report(*request, 0, RecordText(format, record));
    }
    Report(*request, 1, failed ? kEndedWithFailures : kAllStored);
    return 1;
}

bool StartImportWorker(std::unique_ptr<ImportRequest> request) {
    auto held = std::make_shared<std::unique_ptr<ImportRequest>>(std::move(request));
    // The request sits in a shared_ptr so the lambda holding it can be copied; the worker moves it
    // out, so ImportThreadProc owns it and frees it on return.
    return exchange::Workers().Start([held] { ImportThreadProc(std::move(*held)); });
}

}  // namespace opx
