/*
 * Builds the home list's lines from the database: one query for a version's favourites, joined to
 * STOCKCODE for name and price type, then one query per favourite for its two newest DAILY bars.
 * QueryHomeList turns each quote into thirteen formatted column texts and keeps market, code and
 * stored report in a parallel row, so line i and row i describe the same stock. The column table
 * fixes headers, alignments and widths by logical index.
 */
#include "shell/view/home_list_rows.h"

#include <cstdint>

#include "core/data/database.h"
#include "platform/c_numbers.h"

// Entry i is logical column i, in the order of HomeListColumnIndex; widths are in pixels.
const std::array<HomeListColumn, kHomeListColumnCount> kHomeListColumns = {{
    {"序号", ColumnAlign::Left, 50},
    {"代码", ColumnAlign::Centre, 100},
    {"名称", ColumnAlign::Centre, 100},
    {"涨幅%", ColumnAlign::Right, 80},
    {"收盘", ColumnAlign::Right, 100},
    {"操盘信号", ColumnAlign::Centre, 100},
    {"昨收", ColumnAlign::Right, 100},
    {"开盘", ColumnAlign::Right, 100},
    {"最高", ColumnAlign::Right, 100},
    {"最低", ColumnAlign::Right, 100},
    {"成交量(万)", ColumnAlign::Right, 125},
    {"振幅%", ColumnAlign::Right, 90},
    {"市场", ColumnAlign::Right, 50},
}};

namespace {

// The join leaves out favourites with no STOCKCODE entry; sorting by PTYPE then code groups the
// list by price type.
constexpr char kFavouritesQuery[] =
    "SELECT A.MARKET, A.CODE, B.ABBR, A.INDI, A.CRPT, B.PTYPE FROM SECRET A, STOCKCODE B "
    "WHERE A.MARKET = B.MARKET AND A.CODE = B.CODE AND VRSN = ? ORDER BY B.PTYPE ASC, B.CODE ASC";

constexpr char kNewestBarsQuery[] =
    "SELECT DDATE, DOPEN, DHIGH, DLOW, DCLOSE, VOLUME FROM DAILY WHERE MARKET = ? AND CODE = ? "
    "ORDER BY DDATE DESC LIMIT 2";

std::string TextOf(const TextRow& row, std::size_t column) {
    // Short rows and NULL values read as an empty string.
    return column < row.size() && row[column] ? *row[column] : std::string();
}

// Values as the list keeps them: single precision, read with the C library.
float NumberOf(const TextRow& row, std::size_t column) {
    return static_cast<float>(platform::TextToDouble(TextOf(row, column)));
}

struct NewestQuote {
    float open = 0, high = 0, low = 0, close = 0, volume = 0, previousClose = 0;
};

NewestQuote ReadNewestQuote(Database& db, const std::string& market, const std::string& code) {
    NewestQuote q;
    auto bars = db.QueryText(kNewestBarsQuery, {market, code});
    // No bars, or a failed query, leaves every field 0.
    if (!bars || bars->empty()) return q;
    const TextRow& newest = (*bars)[0];
    q.open = NumberOf(newest, 1);
    q.high = NumberOf(newest, 2);
    q.low = NumberOf(newest, 3);
    q.close = NumberOf(newest, 4);
    q.volume = NumberOf(newest, 5);
    // With a single bar previousClose stays 0, which sends QueryHomeList to the open-based branch.
    if (bars->size() > 1) q.previousClose = NumberOf((*bars)[1], 4);
    return q;
}

}  // namespace

bool HasThreeDecimalPrices(int type) { return type >= 11 && type <= 14; }

std::string PriceText(double price, int type) {
    return platform::CFormat(HasThreeDecimalPrices(type) ? "%.3f" : "%.2f", price);
}

HomeListContent QueryHomeList(Database& db, int version) {
    HomeListContent content;
    auto favourites = db.QueryText(kFavouritesQuery, {static_cast<std::int64_t>(version)});
    if (!favourites) return content;
    for (const TextRow& f : *favourites) {
        const std::string market = TextOf(f, 0);
        const std::string code = TextOf(f, 1);
        // PTYPE decides whether prices show two or three decimals.
        const int type = platform::TextToInt(TextOf(f, 5));
        const NewestQuote q = ReadNewestQuote(db, market, code);

        // Against the previous close, or with one bar against its own open.
        float change = 0, amplitude = 0;
        // Example: close 10.5, previous close 10.0, high 10.8, low 9.9 give change 0.05 and
        // amplitude 0.09, shown as 5.00 and 9.00. With neither value above 0 both stay 0.
        if (q.previousClose > 0) {
            change = (q.close - q.previousClose) / q.previousClose;
            amplitude = (q.high - q.low) / q.previousClose;
        } else if (q.open > 0) {
            change = (q.close - q.open) / q.open;
            amplitude = (q.high - q.low) / q.open;
        }

        HomeListLine line;
        // The 1-based position in the list, counted before this line is pushed.
        line[kColumnNumber] = platform::CFormat("%d", static_cast<int>(content.lines.size()) + 1);
        line[kColumnCode] = code;
        line[kColumnName] = TextOf(f, 2);
        line[kColumnChange] = platform::CFormat("%.2f", change * 100);
        line[kColumnClose] = PriceText(q.close, type);
        line[kColumnSignal] = TextOf(f, 3);
        line[kColumnPreviousClose] = PriceText(q.previousClose, type);
        line[kColumnOpen] = PriceText(q.open, type);
        line[kColumnHigh] = PriceText(q.high, type);
        line[kColumnLow] = PriceText(q.low, type);
        // Shown in units of ten thousand: a volume of 1234567 gives 123.46.
        line[kColumnVolume] = platform::CFormat("%.2f", q.volume / 10000);
        line[kColumnAmplitude] = platform::CFormat("%.2f", amplitude * 100);
        line[kColumnMarket] = market;
        content.lines.push_back(std::move(line));
        // Pushed together with the line so both vectors stay index-parallel.
        content.rows.push_back({market, code, TextOf(f, 4)});
    }
    return content;
}

std::vector<std::string> LinesAsText(const HomeListContent& content) {
    std::vector<std::string> out;
    for (const HomeListLine& line : content.lines) {
        std::string text;
        // No separator before the first cell, so thirteen cells are joined by twelve bars.
        for (std::size_t i = 0; i < line.size(); ++i) text += (i ? "|" : "") + line[i];
        out.push_back(std::move(text));
    }
    return out;
}
