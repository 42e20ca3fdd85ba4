/*
 * Builds the sample server's fixture so that every run produces the same data. Each stock's bars
 * and dividends come from a Mersenne Twister seeded by a hash of its market and code, over one
 * shared list of kSampleBarCount weekdays ending at kSampleLatestClose. SampleFixture walks
 * SampleStocks and files codes, daily bars and any dividends under the market-plus-code key. It
 * then adds four stock pools taken from the same list, each with its own offset and seed.
 */
#include "tools/sample_server/sample_data.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/c_numbers.h"

namespace sample {
namespace {

// A generator whose raw numbers are the same on every platform (the
// standard distributions are not), turned into [0, 1) by hand.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : engine_(seed) {}
    // engine_() yields a 32-bit value in [0, 2^32), so dividing by 2^32 gives [0, 1) and never
    // 1.0.
    double Unit() { return static_cast<double>(engine_()) / 4294967296.0; }
    // Roughly normal, mean 0, deviation 1.
    double Normal() {
        double sum = 0;
        // Twelve uniform draws have mean 6 and variance 12 × 1/12 = 1, so subtracting 6 centres
        // the sum; results stay within [-6, 6).
        for (int i = 0; i < 12; ++i) sum += Unit();
        return sum - 6.0;
    }

private:
    std::mt19937 engine_;
};

// Mixes the key byte by byte with xor and then multiply, modulo 2^32, so "SS000001" and "SZ000001"
// get different seeds and different series.
std::uint32_t SeedOf(const std::string& key) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : key) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Packs a day as year × 10000 + month × 100 + day, the integer form that kSampleLatestClose and
// the bars use.
int DateOf(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd{day};
    return int(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
           static_cast<int>(unsigned(ymd.day()));
}

// The last count weekdays up to the newest sample day, oldest first.
std::vector<int> TradingDays(int count) {
    using namespace std::chrono;
    // Unpacks kSampleLatestClose by the reverse of DateOf's arithmetic, then steps back one day at
    // a time and keeps only Monday to Friday; holidays are not skipped.
    sys_days day = year_month_day{year{kSampleLatestClose / 10000}, month{(kSampleLatestClose / 100) % 100},
                                  std::chrono::day{kSampleLatestClose % 100}};
    std::vector<int> days;
    while (static_cast<int>(days.size()) < count) {
        const weekday wd{day};
        if (wd != Saturday && wd != Sunday) days.push_back(DateOf(day));
        day -= std::chrono::days{1};
    }
    // Days are collected newest first; for 1000 days the oldest lies roughly four years back.
    std::reverse(days.begin(), days.end());
    return days;
}

// printf-style fixed decimals, e.g. Price(3.5) gives "3.50".
std::string Price(double value, int decimals = 2) { return platform::CFormat("%.*f", decimals, value); }

struct Series {
    std::vector<loopback::BarLine> bars;
    std::vector<loopback::Dividend> dividends;
};

Series MakeSeries(const SampleStock& stock, const std::vector<int>& days) {
    // The seed depends only on market and code, so a stock's series does not change with its place
    // in SampleStocks.
    Draws draws(SeedOf(std::string(stock.market) + stock.code));
    const bool index = stock.type == 0;
    // Indices start in [2800, 10800) and shares in [4, 124); squaring the draw pushes most shares
    // toward the low end.
    double close = index ? 2800.0 + draws.Unit() * 8000.0 : 4.0 + std::pow(draws.Unit(), 2.0) * 120.0;
    // Daily drift lies in [-0.00054, 0.00066), so it is slightly upward on average.
    const double drift = (draws.Unit() - 0.45) * 0.0012;
    const double volatility = index ? 0.011 : 0.016 + draws.Unit() * 0.012;
    const double baseVolume = index ? 2.0e8 : 2.0e5 + draws.Unit() * 3.0e6;
    Series series;
    int lastDividendYear = 0;
    for (int date : days) {
        // A yearly dividend on the first trading day from 20 June.
        const int year = date / 10000;
        // date % 10000 is month × 100 + day, so 620 is the cut-off, and lastDividendYear allows
        // one payout per calendar year.
        if (!index && date % 10000 >= 620 && year != lastDividendYear) {
            lastDividendYear = year;
            // Cash per 10 shares is 10% to 30% of the close, rounded to cents; e.g. close 50 and
            // draw 0.5 give 50 × 0.2 = 10.00.
            const double cash = std::round(close * (0.1 + draws.Unit() * 0.2) * 100.0) / 100.0;  // per 10 shares
            const int bonus = draws.Unit() < 0.2 ? 3 : 0;                                        // bonus shares per 10
            series.dividends.push_back({date, std::to_string(bonus), "0", Price(cash), "0", "0"});
            // Ex-dividend adjustment: per-share cash is cash / 10 and bonus shares dilute by 1 +
            // bonus / 10; e.g. close 50, cash 10.00 and bonus 3 give (50 − 1) / 1.3 ≈ 37.69.
            close = (close - cash / 10.0) / (1.0 + bonus / 10.0);
        }
        // The open gaps from the previous close by a third of the volatility; the close then moves
        // from the open by drift plus a full-volatility shock.
        const double open = close * (1.0 + draws.Normal() * volatility * 0.3);
        double next = open * (1.0 + drift + draws.Normal() * volatility);
        // Shares move at most 10% a day.
        if (!index) next = std::clamp(next, close * 0.9, close * 1.1);
        // The floor applies to indices as well, so a long decline never reaches zero.
        next = std::max(next, 1.0);
        // Both extensions are non-negative and below 1, so low ≤ min(open, close) and max(open,
        // close) ≤ high hold, and low stays positive.
        const double high = std::max(open, next) * (1.0 + draws.Unit() * volatility * 0.6);
        const double low = std::min(open, next) * (1.0 - draws.Unit() * volatility * 0.6);
        // The base volume is scaled by 0.5 to 1.5 and by 1 + 20 × |change|; e.g. a 5% move doubles
        // it.
        const double volume = baseVolume * (0.5 + draws.Unit()) * (1.0 + std::abs(next / close - 1.0) * 20.0);
        series.bars.push_back(
            {date, Price(open), Price(high), Price(low), Price(next), platform::CFormat("%.0f", volume)});
        // This close, already adjusted for any dividend, feeds the next day's dividend and open.
        close = next;
    }
    return series;
}

loopback::Pool MakePool(const char* caption, const std::vector<SampleStock>& stocks, std::size_t first,
                        std::uint32_t seed) {
    // A separate engine keeps pool numbers apart from the stock series.
    Draws draws(seed);
    loopback::Pool pool{caption, {}};
    int rank = 0;
    // Takes every third stock from first, up to 8 entries; with 32 stocks and first 2 it visits 2,
    // 5, …, 29 and keeps the first 8.
    for (std::size_t i = first; i < stocks.size() && rank < 8; i += 3) {
        const SampleStock& s = stocks[i];
        if (s.type == 0) continue;
        // Rank counts kept entries from 1, and every entry carries kSampleLatestClose as its date.
        pool.entries.push_back({std::to_string(++rank), std::to_string(kSampleLatestClose), s.code, s.abbr,
                                platform::CFormat("%.0f", 1.0e5 + draws.Unit() * 5.0e6),
                                Price(5.0 + draws.Unit() * 40.0), Price(0.6 + draws.Unit() * 6.0),
                                Price(draws.Unit() * 0.6), s.market});
    }
    return pool;
}

}  // namespace

const std::vector<SampleStock>& SampleStocks() {
    // Built on the first call and kept for the program's life, so the repeated calls in
    // SampleFixture return the same list.
    static const std::vector<SampleStock> stocks = {
        {"SS", "000001", "上证指数", "szzs", 0}, {"SZ", "399001", "深证成指", "szcz", 0},
        {"SS", "600000", "浦发银行", "pfyh", 1}, {"SS", "600036", "招商银行", "zsyh", 1},
        {"SS", "600519", "贵州茅台", "gzmt", 1}, {"SS", "601318", "中国平安", "zgpa", 1},
        {"SS", "600030", "中信证券", "zxzq", 1}, {"SS", "600887", "伊利股份", "ylgf", 1},
        {"SS", "601398", "工商银行", "gsyh", 1}, {"SS", "601857", "中国石油", "zgsy", 1},
        {"SS", "600900", "长江电力", "cjdl", 1}, {"SS", "601088", "中国神华", "zgsh", 1},
        {"SS", "600276", "恒瑞医药", "hryy", 1}, {"SS", "600309", "万华化学", "whhx", 1},
        {"SS", "601166", "兴业银行", "xyyh", 1}, {"SS", "600104", "上汽集团", "sqjt", 1},
        {"SS", "601012", "隆基绿能", "ljln", 1}, {"SZ", "000001", "平安银行", "payh", 1},
        {"SZ", "000002", "万科Ａ", "wka", 1},    {"SZ", "000333", "美的集团", "mdjt", 1},
        {"SZ", "000651", "格力电器", "gldq", 1}, {"SZ", "000858", "五粮液", "wly", 1},
        {"SZ", "002415", "海康威视", "hkws", 1}, {"SZ", "000725", "京东方Ａ", "jdfa", 1},
        {"SZ", "002594", "比亚迪", "byd", 1},    {"SZ", "300750", "宁德时代", "ndsd", 1},
        {"SZ", "000063", "中兴通讯", "zxtx", 1}, {"SZ", "002304", "洋河股份", "yhgf", 1},
        {"SZ", "000568", "泸州老窖", "lzlj", 1}, {"SZ", "300059", "东方财富", "dfcf", 1},
        {"SZ", "002475", "立讯精密", "lxjm", 1}, {"SZ", "000100", "TCL科技", "tclkj", 1},
    };
    return stocks;
}

loopback::DataFixture SampleFixture(const std::string& host) {
    loopback::DataFixture f;
    f.latestClose = kSampleLatestClose;
    f.cleanTo = 20261130;
    f.news = {
        {0, 1, "示例数据服务器：行情为程序生成的模拟数据", "", ""},
        {0, 2, "模拟行情不构成任何投资建议", "", ""},
        {0, 9999, "报告说明", "本报告基于示例数据，仅供演示。", ""},
    };
    f.hosts = {{1, host, "本机示例服务器"}};
    // days.front(), the oldest bar date, fills the first field of every code row.
    const std::vector<int> days = TradingDays(kSampleBarCount);
    for (const SampleStock& s : SampleStocks()) {
        f.codes.push_back({days.front(), s.market, s.code, s.abbr, s.pinyin, std::to_string(s.type)});
        Series series = MakeSeries(s, days);
        const std::string key = std::string(s.market) + s.code;
        f.daily[key] = std::move(series.bars);
        // Stocks without dividends, indices included, get no dividends entry at all rather than an
        // empty one.
        if (!series.dividends.empty()) f.dividends[key] = std::move(series.dividends);
    }
    // Offsets 2 and 5 both step by 3, so vpool and gpick share most of their stocks.
    f.pools["vpool"] = MakePool("价值模型股票池", SampleStocks(), 2, 11u);
    f.pools["vpick"] = MakePool("价值模型精选", SampleStocks(), 3, 12u);
    f.pools["gpool"] = MakePool("成长模型股票池", SampleStocks(), 4, 13u);
    f.pools["gpick"] = MakePool("成长模型精选", SampleStocks(), 5, 14u);
    return f;
}

}  // namespace sample
