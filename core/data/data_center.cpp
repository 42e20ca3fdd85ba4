/*
 * Loads one stock's daily bars from the database into three parallel copies and derives everything
 * on screen from them. LoadStock reads the newest bars before taking the series lock, fills shown_
 * oldest first and copies it into raw_ and adjusted_. ApplyDividends then rewrites adjusted_ in
 * place, and RegenerateIndicators feeds adjusted_ to every generator. ToggleAdjusted only changes
 * which copy shown_ mirrors. LoadStrategy looks up the stored genes by code_, market_ and version,
 * so it needs LoadStock first; the text getters then format context_ and signals_.
 */
#include "core/data/data_center.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/data/database.h"
#include "core/data/gene_codec.h"
#include "core/data/gene_letters.h"
#include "core/data/program_data.h"
#include "core/indicators/indicator_generators.h"
#include "platform/c_numbers.h"
#include "platform/user_message.h"

namespace {

// Room kept in the dates and shown copies, so a load never reallocates.
constexpr std::size_t kReservedBars = 2000;

// A stored number as single precision; NULL reads as 0. Numbers are read
// directly rather than through their text form: formatting 7200 values per
// load as text costs more than the whole query, and rounds the same.
float FloatAt(const Statement& row, int column) { return platform::NarrowToFloat(row.Double(column)); }

// Reads the column as a 64-bit integer, where NULL gives 0, and narrows it with the platform
// truncation instead of a plain cast.
int IntAt(const Statement& row, int column) { return platform::TruncateToInt(static_cast<double>(row.Int64(column))); }

std::string UpperAscii(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching std::toupper as negative
    // values, which it does not accept.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// clear() keeps each vector's capacity, so the reserved room survives for the copies that follow.
void ClearSeries(BarSeries& s) {
    s.open.clear();
    s.high.clear();
    s.low.clear();
    s.close.clear();
    s.volume.clear();
}

// Copies element-wise so the reserved room of the target is kept.
void CopySeries(const BarSeries& from, BarSeries& to) {
    to.open.assign(from.open.begin(), from.open.end());
    to.high.assign(from.high.begin(), from.high.end());
    to.low.assign(from.low.begin(), from.low.end());
    to.close.assign(from.close.begin(), from.close.end());
    to.volume.assign(from.volume.begin(), from.volume.end());
}

struct DailyRow {
    float open, high, low, close, volume;
    int date;
};

// The newest bars of a stock, newest first; nullopt when the query fails.
std::optional<std::vector<DailyRow>> ReadNewestBars(std::string_view code, std::string_view market) {
    // DESC picks the newest bars, and the LIMIT matches kMaxLoadedBars; LoadStock reverses the
    // rows to oldest first.
    Statement query(g_Database,
                    "SELECT DOPEN, DHIGH, DLOW, DCLOSE, VOLUME, DDATE FROM DAILY"
                    " WHERE MARKET = ? AND CODE = ? ORDER BY DDATE DESC LIMIT 1200");
    query.Bind(1, std::string(market)).Bind(2, std::string(code));
    if (!query.Ok()) return std::nullopt;
    std::vector<DailyRow> rows;
    rows.reserve(kMaxLoadedBars);
    while (query.Step()) {
        rows.push_back({FloatAt(query, 0), FloatAt(query, 1), FloatAt(query, 2), FloatAt(query, 3),
                        FloatAt(query, 4),  // a NULL volume counts as 0
                        IntAt(query, 5)});
    }
    // A step error ends the loop just as the last row does, so only Failed() tells a cut-short
    // read apart, and a partial stock is never returned.
    if (query.Failed()) return std::nullopt;
    return rows;
}

struct DividendEvent {
    int date;
    float songgu, zhuanzheng, paixi, peigu, ppeigu;
};

// Events come oldest first, and ApplyDividends relies on that order to compound each event onto
// the bars before it.
std::vector<DividendEvent> ReadDividends(const std::string& code, const std::string& market) {
    std::vector<DividendEvent> events;
    Statement query(g_Database,
                    "SELECT DDATE, SONGGU, ZHUANZHENG, PAIXI, PEIGU, PPEIGU FROM DIVIDEND"
                    " WHERE MARKET = ? AND CODE = ? ORDER BY DDATE ASC");
    query.Bind(1, market).Bind(2, code);
    if (!query.Ok()) return events;
    while (query.Step()) {
        events.push_back({IntAt(query, 0), FloatAt(query, 1), FloatAt(query, 2), FloatAt(query, 3), FloatAt(query, 4),
                          FloatAt(query, 5)});
    }
    // A failed read adjusts nothing rather than part of the events.
    if (query.Failed()) events.clear();
    return events;
}

}  // namespace

// kReservedBars is larger than the 1200 bars a load can bring, so the assign() calls in LoadStock
// stay within the capacity reserved here.
CDataCenter::CDataCenter() : generators_(CreateHubIndicatorGenerators()) {
    dates_.reserve(kReservedBars);
    for (auto* series : {&shown_.open, &shown_.high, &shown_.low, &shown_.close, &shown_.volume}) {
        series->reserve(kReservedBars);
    }
}

CDataCenter::~CDataCenter() = default;

void CDataCenter::LoadCodeList() {
    auto rows = g_Database.QueryText("SELECT MARKET, CODE, ABBR, PINYIN, PTYPE FROM STOCKCODE");
    if (!rows) return;
    for (const TextRow& row : *rows) {
        // Missing trailing columns and NULL values both become empty text, so a short or sparse
        // row still yields a record.
        auto text = [&row](std::size_t i) { return i < row.size() ? row[i].value_or(std::string()) : std::string(); };
        codeList_.push_back({text(0), text(1), text(2), text(3), platform::TextToInt(text(4))});
    }
}

bool CDataCenter::LoadStock(std::string_view code, std::string_view market) {
    // Read before taking the series lock: the database lock is the inner one.
    auto rows = ReadNewestBars(code, market);
    if (!rows) return false;

    // From here on all series change together, so a painter holding the lock never sees dates and
    // prices of different lengths or stocks.
    std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
    const std::size_t count = rows->size();
    dates_.assign(count, 0);
    ClearSeries(raw_);
    ClearSeries(adjusted_);
    for (auto* series : {&shown_.open, &shown_.high, &shown_.low, &shown_.close, &shown_.volume}) {
        series->assign(count, 0.0f);
    }
    // With three rows read newest first, k = 0 fills index 2 and k = 2 fills index 0, so dates_
    // ascends.
    for (std::size_t k = 0; k < count; ++k) {
        const DailyRow& row = (*rows)[k];
        const std::size_t i = count - 1 - k;  // oldest bar first
        shown_.open[i] = row.open;
        shown_.high[i] = row.high;
        shown_.low[i] = row.low;
        shown_.close[i] = row.close;
        shown_.volume[i] = row.volume;
        dates_[i] = row.date;
    }
    // raw_ and adjusted_ start as equal copies of the loaded prices, and only adjusted_ is
    // rewritten afterwards; shown_ stays raw until ToggleAdjusted.
    CopySeries(shown_, raw_);
    CopySeries(shown_, adjusted_);
    adjustedShown_ = false;

    // code_ and market_ must be set before ApplyDividends, which reads the dividends by them.
    // name_ gets the upper-cased fallback first and is replaced only when the code list has the
    // stock.
    code_ = std::string(code);
    market_ = std::string(market);
    name_ = UpperAscii(code_ + "." + market_);
    ApplyDividends();

    auto found = std::find_if(codeList_.begin(), codeList_.end(),
                              [this](const StockCodeRecord& r) { return r.code == code_ && r.market == market_; });
    if (found != codeList_.end()) {
        name_ = found->abbreviation;
        type_ = found->type;
    }
    RegenerateIndicators();
    return true;
}

void CDataCenter::ApplyDividends() {
    const std::size_t count = dates_.size();
    // Without bars there is nothing to adjust (and no newest bar to spare).
    if (count == 0) return;
    for (const DividendEvent& e : ReadDividends(code_, market_)) {
        const double s = e.songgu, z = e.zhuanzheng, x = e.paixi, r = e.peigu, p = e.ppeigu;
        // With s = 2, x = 1 and z = r = p = 0, the divisor is 1.2, so a close of 12.1 becomes
        // (12.1 - 0.1) / 1.2 = 10.0 and a volume of 1000 becomes 1200.
        const double divisor = 1 + s / 10 + z / 10 + r / 10;
        const double volumeFactor = 1 + (s + z + r) / 10;
        // The newest bar is never adjusted, whatever its date.
        for (std::size_t i = 0; i < count - 1 && dates_[i] < e.date; ++i) {
            // Only bars dated before the event get here. Because dates_ ascends, the loop ends at
            // the first bar on or after the event, and every bar before several events is scaled
            // once per event.
            for (auto* series : {&adjusted_.open, &adjusted_.high, &adjusted_.low, &adjusted_.close}) {
                float& price = (*series)[i];
                price = platform::NarrowToFloat((price - x / 10 + p * r / 10) / divisor);
            }
            adjusted_.volume[i] = platform::NarrowToFloat(adjusted_.volume[i] * volumeFactor);
        }
    }
}

void CDataCenter::ToggleAdjusted() {
    // Copies from raw_ when adjusted prices are on screen and from adjusted_ otherwise, then flips
    // the flag.
    CopySeries(adjustedShown_ ? raw_ : adjusted_, shown_);
    adjustedShown_ = !adjustedShown_;
    RegenerateIndicators();
}

void CDataCenter::RegenerateIndicators() {
    // The generators always read the adjusted prices, whatever is shown.
    const IndicatorInput input{adjusted_.high, adjusted_.low, adjusted_.close, adjusted_.volume};
    for (auto& generator : generators_) generator->Generate(input);
}

const CIndicatorDataGenerator* CDataCenter::FindGenerator(std::string_view name) const {
    for (const auto& generator : generators_) {
        if (generator->GetName() == name) return generator.get();
    }
    return nullptr;
}

std::vector<float> CDataCenter::GetIndicatorLine(std::string_view name, std::size_t index) const {
    const CIndicatorDataGenerator* generator = FindGenerator(name);
    if (generator == nullptr || index >= generator->GetLineCount()) return {};
    return generator->GetLine(index);
}

std::vector<float> CDataCenter::GetIndicatorParams(std::string_view name) const {
    const CIndicatorDataGenerator* generator = FindGenerator(name);
    return generator == nullptr ? std::vector<float>() : generator->GetParams();
}

std::vector<std::vector<float>> CDataCenter::GetAllIndicatorStates() const {
    std::vector<std::vector<float>> states;
    for (const auto& generator : generators_) {
        for (std::size_t j = 0; j < generator->GetStateCount(); ++j) states.push_back(generator->GetState(j));
    }
    return states;
}

bool CDataCenter::LoadStrategy(std::string* deferredMessage) {
    {
        // The chart may be painting the signals on the user-interface thread.
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        signals_.clear();
    }
    // The context is emptied before the query, so any false return leaves it with no genes and
    // zero counts.
    context_.trades.clear();
    context_.progress.clear();
    context_.versionNumbers.clear();
    context_.genes.clear();
    context_.storedReport.clear();
    context_.geneCount = 0;
    context_.geneLength = 0;

    int nums = 0;
    int leng = 0;
    std::string report;
    Blob blob;
    {
        Statement query(g_Database,
                        "SELECT NUMS, LENG, CRPT, GENE FROM SECRET WHERE MARKET = ? AND CODE = ? AND VRSN = ?");
        // Only the row stored under the running program's version number is read; a row from any
        // other version counts as no strategy.
        query.Bind(1, market_).Bind(2, code_).Bind(3, static_cast<std::int64_t>(data::GetVersionNumber()));
        if (!query.Ok() || !query.Step()) return false;  // no strategy stored: no message
        // NUMS and LENG are stored as text and converted here; CheckGeneShape then compares them
        // with the decoded symbol count.
        nums = platform::TextToInt(query.Text(0).value_or(std::string()));
        leng = platform::TextToInt(query.Text(1).value_or(std::string()));
        report = query.Text(2).value_or(std::string());
        blob = query.BlobValue(3);
    }

    std::vector<std::int16_t> symbols = DecodeGenes(blob);
    const auto shape = CheckGeneShape(nums, leng, symbols.size());
    // Symbols index the indicator states when replayed, so a stored value
    // outside the alphabet is as unreadable as a wrong count.
    const bool symbolsValid =
        std::all_of(symbols.begin(), symbols.end(), [](std::int16_t s) { return IsValidGeneSymbol(s); });
    if (!shape || !symbolsValid) {
        static constexpr const char* kReadFailure = "数据库读取异常，策略报告无法提取！";
        // With deferredMessage the caller gets the text to show later; without it the warning box
        // appears at once.
        if (deferredMessage != nullptr) {
            *deferredMessage = kReadFailure;
        } else {
            platform::ShowMessage(kReadFailure, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        }
        return false;
    }
    // Only a fully checked row reaches the context, and genes, report and shape are set together.
    context_.genes = std::move(symbols);
    context_.storedReport = std::move(report);
    context_.geneCount = shape->count;
    context_.geneLength = shape->length;
    return true;
}

std::string CDataCenter::GetGeneText() const {
    const auto& genes = context_.genes;
    if (genes.empty() || context_.geneCount == 0) return {};
    auto letters = GeneSymbolsToLetters(genes);
    // Genes come only from a checked load or the engine; anything else has no text form.
    if (!letters) return {};
    // Each gene gets an equal share: 40 symbols with geneCount 4 give 10 letters per gene, and
    // gene 2 is substr(20, 10).
    const std::size_t perGene = genes.size() / context_.geneCount;
    std::string text = "\r\n操盘密码";
    for (std::size_t g = 0; g < context_.geneCount; ++g) {
        text += "\r\n◎";
        text += letters->substr(g * perGene, perGene);
        text += "◎";
    }
    return text;
}

std::string CDataCenter::GetEngineVersionText() const {
    const auto& v = context_.versionNumbers;
    // Exactly four version numbers are needed; any other count gives empty text.
    if (v.size() != 4) return {};
    return platform::CFormat("引擎版本\r\n◎Velmora≡%d≡%d≡%d≡%d◎\r\n\r\n生成对象\r\n%s%s", v[0], v[1], v[2], v[3],
                             market_.c_str(), code_.c_str());
}

std::string CDataCenter::GetSignalText() const {
    const std::size_t n = signals_.size();
    // Needs at least two days to compare and one signal per loaded date; otherwise the result is
    // empty.
    if (n <= 1 || n != dates_.size()) return {};
    const int last = signals_[n - 1];
    const int previous = signals_[n - 2];
    // A change away from holding (previous non-zero) gives 卖出 and a change away from flat gives
    // 买入; an unchanged holding gives 持有 and an unchanged flat gives 观望.
    if (last != previous) return previous != 0 ? "卖出" : "买入";
    return previous != 0 ? "持有" : "观望";
}
