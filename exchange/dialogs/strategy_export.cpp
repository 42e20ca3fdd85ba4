/*
 * Lists the stored strategies that can be exported and writes the checked ones into a strategy
 * file. ReadStoredStrategies joins SECRET with STOCKCODE and keeps only rows whose report converts
 * to GBK and holds gene letters. ExportStrategies first builds every checked record's lines and
 * opens the file only when at least one record converts. It then writes head, lines and tail
 * through OutputFile, and removes the file when a write, the flush or the close fails. Each step
 * is passed to the log callback.
 */
#include "exchange/dialogs/strategy_export.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/data/database.h"
#include "exchange/dialogs/opx_format.h"
#include "exchange/dialogs/trade_log_script.h"
#include "platform/c_numbers.h"
#include "platform/text_encoding.h"

namespace opx {
namespace {

constexpr char kNothingChecked[] = "请先选择需要导出操盘策略的股票。";
constexpr char kCannotCreate[] = "无法创建文件，请先设置正确的文件路径。";
constexpr char kStarting[] = "开始导出操盘策略到文件...";
constexpr char kExporting[] = "正在导出操盘策略：";
constexpr char kDone[] = "成功完成导出操盘策略到文件。";
constexpr char kNoGbkForm[] = "无法导出操盘策略：";
constexpr char kWriteFailed[] = "写入文件出错，导出操盘策略失败。";
constexpr char kNoneWritable[] = "所选的操盘策略都含有无法导出的文字，未写入文件。";

// A NULL column gives 0.
int IntOf(const std::optional<std::string>& value) { return value ? platform::TextToInt(*value) : 0; }

// A file written through the C library; any failed write is remembered.
class OutputFile {
public:
    // An empty path leaves no file open without calling fopen. "wb" truncates an existing file and
    // writes bytes with no line-end translation.
    explicit OutputFile(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "wb")) {}
    ~OutputFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    bool IsOpen() const { return file_ != nullptr; }
    void Write(const std::string& bytes) {
        // After the first failed write, ok_ stays false and later writes are skipped, so Close
        // reports the failure.
        if (ok_ && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) ok_ = false;
    }
    // False when any write, the flush or the close failed.
    bool Close() {
        // Precondition: the file must be open, because file_ is flushed and closed with no null
        // check.
        bool flushed = std::fflush(file_) == 0;
        bool closed = std::fclose(file_) == 0;
        // Cleared so that the destructor does not close the stream a second time.
        file_ = nullptr;
        return ok_ && flushed && closed;
    }

private:
    std::FILE* file_;
    bool ok_ = true;
};

}  // namespace

std::vector<StrategyRecord> ReadStoredStrategies(int version) {
    auto rows = g_Database.QueryText(
        "SELECT A.MARKET, A.CODE, B.ABBR, A.DEND, A.NUMS, A.LENG, A.DBGN, A.CRPT FROM SECRET A, STOCKCODE B "
        "WHERE A.MARKET = B.MARKET AND A.CODE = B.CODE AND A.VRSN = ? AND A.DEND > 19700101 "
        "ORDER BY A.MARKET, A.CODE",
        {static_cast<std::int64_t>(version)});
    std::vector<StrategyRecord> records;
    if (!rows) return records;
    // Each row is read as eight columns in the order of the SELECT.
    for (const TextRow& row : *rows) {
        StrategyRecord record;
        record.version = version;
        record.market = row[0].value_or("");
        record.code = row[1].value_or("");
        record.name = row[2].value_or("");
        record.dend = IntOf(row[3]);
        record.nums = IntOf(row[4]);
        record.length = IntOf(row[5]);
        record.dbegin = IntOf(row[6]);
        record.report = row[7].value_or("");
        auto gbk = platform::Utf8ToGbk(record.report);
        // A report with no GBK form, or one without gene letters, drops the row. The letters are
        // cut from the GBK bytes, while report itself stays UTF-8.
        if (!gbk) continue;
        auto letters = FindGeneLetters(*gbk, record.length);
        if (!letters) continue;
        record.op = std::move(*letters);
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> StrategyListRow(const StrategyRecord& record) {
    // The training end is printed as an integer, for example 20231229.
    return {record.code, record.name, platform::CFormat("%d", record.dend), record.market};
}

bool ExportStrategies(const std::vector<StrategyRecord>& records, const std::string& path, const LogLine& log) {
    std::vector<const StrategyRecord*> checked;
    // Only checked == 1 counts as checked; any other value is treated as unchecked.
    for (const auto& r : records)
        if (r.checked == 1) checked.push_back(&r);
    if (checked.empty()) {
        log(kNothingChecked);
        return false;
    }
    // The records' lines come first: a file with no strategy is never
    // written, and an earlier file at the path is then left alone.
    std::vector<std::optional<std::string>> lines;
    bool anyWritable = false;
    for (const StrategyRecord* record : checked) {
        // A record with no GBK form gives nullopt here and is logged later, in the write loop.
        lines.push_back(RecordLines(*record, BuildTradeLogScript(record->market, record->code, record->version)));
        anyWritable = anyWritable || lines.back().has_value();
    }
    if (!anyWritable) {
        // Each checked record is named in the log, since none of them could be written.
        for (const StrategyRecord* record : checked) log(kNoGbkForm + record->code + " " + record->name);
        log(kNoneWritable);
        return false;
    }
    OutputFile file(path);
    if (!file.IsOpen()) {
        log(kCannotCreate);
        return false;
    }
    log(kStarting);
    file.Write(FileHead());
    for (std::size_t k = 0; k < checked.size(); ++k) {
        const StrategyRecord& record = *checked[k];
        log(kExporting + record.code + " " + record.name);
        // A skipped record leaves nothing in the file, and the other records keep their order.
        if (!lines[k]) {
            log(kNoGbkForm + record.code + " " + record.name);
            continue;
        }
        file.Write(*lines[k]);
    }
    // The tail has no line end, so it is the file's last line.
    file.Write(kFileTail);
    // Close is reached only with an open file, as its precondition requires.
    if (!file.Close()) {
        // Only a file of our own making goes: the path may name a device.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        log(kWriteFailed);
        return false;
    }
    log(kDone);
    return true;
}

}  // namespace opx
