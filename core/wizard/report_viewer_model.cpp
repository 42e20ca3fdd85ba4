/*
 * Turns a stock's stored TRADELOG rows for one version into display rows. The stock's PTYPE picks
 * the price precision, each stored date is cut into year-month-day, and BS chooses the direction
 * and whether a profit is shown.
 */
#include "core/wizard/report_viewer_model.h"

#include "platform/c_numbers.h"

namespace wizard {

std::string CutStoredDate(const std::string& text) {
    const std::string year = text.substr(0, 4);
    const std::string month = text.size() > 4 ? text.substr(4, 2) : std::string();
    // The day is the last two characters, so "20090105" gives "2009", "01" and "05". A
    // one-character text is kept whole as the day.
    const std::string day = text.size() >= 2 ? text.substr(text.size() - 2) : text;
    return year + "-" + month + "-" + day;
}

std::vector<ViewerTradeRow> LoadViewerTrades(Database& db, const std::string& market, const std::string& code,
                                             int version) {
    // Stays 0 when the STOCKCODE lookup fails or returns no row, which selects the two-decimal
    // price format.
    int type = 0;
    if (auto rows = db.QueryText("SELECT PTYPE FROM STOCKCODE WHERE MARKET = ? AND CODE = ?", {market, code});
        rows && !rows->empty() && !rows->front().empty())
        type = platform::TextToInt(rows->front()[0].value_or(std::string()));

    std::vector<ViewerTradeRow> out;
    const auto rows =
        db.QueryText("SELECT DDATE, BS, PRICE, PROFIT FROM TRADELOG WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                     {market, code, std::int64_t{version}});
    if (!rows) return out;
    const char* priceFormat = type >= 11 && type <= 14 ? "%.3f" : "%.2f";
    for (const TextRow& row : *rows) {
        auto column = [&](std::size_t i) { return i < row.size() ? row[i].value_or(std::string()) : std::string(); };
        ViewerTradeRow r;
        r.date = CutStoredDate(column(0));
        const bool sell = platform::TextToInt(column(1)) != 0;
        r.direction = sell ? "卖" : "买";
        r.price =
            platform::CFormat(priceFormat, static_cast<double>(static_cast<float>(platform::TextToDouble(column(2)))));
        if (sell)
            r.profit =
                platform::CFormat("%.2f", static_cast<double>(static_cast<float>(platform::TextToDouble(column(3)))));
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace wizard
