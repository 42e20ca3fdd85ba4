/*
 * Fills the program database with rows parsed from short text, and reads query results back as
 * text. Each Add function turns its lines into rows of SqlValue and hands them to Insert, which
 * writes them through g_Database in one transaction. The bar generators return lines in the format
 * AddDailyBars reads, so their output can go straight into it.
 */
#include "tests/support/fixture_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <vector>

#include "core/data/program_data.h"
#include "platform/c_numbers.h"
#include "tools/loopback_server/bar_lines.h"

namespace testsupport {

namespace {

using loopback::ParseBarLines;
using loopback::SplitWords;

// "-" becomes NULL; any other word is read as a double.
SqlValue Number(const std::string& word) {
    if (word == "-") return nullptr;
    return platform::TextToDouble(word);
}

// A fatal gtest assertion returns only from this helper and marks the test failed; a failing row
// stops before Commit, and the calling test goes on.
void Insert(std::string_view sql, const std::vector<std::vector<SqlValue>>& rows) {
    TransactionGuard transaction(g_Database);
    ASSERT_TRUE(transaction.Begun());
    for (const auto& row : rows) ASSERT_TRUE(g_Database.Run(sql, row)) << g_Database.LastError();
    ASSERT_TRUE(transaction.Commit());
}

}  // namespace

bool OpenFixtureDatabase() { return data::OpenDatabase(); }

void AddDailyBars(const std::string& market, const std::string& code, std::string_view lines) {
    std::vector<std::vector<SqlValue>> rows;
    const auto bars = ParseBarLines(lines);
    ASSERT_TRUE(bars) << "a bar line needs date open high low close volume";
    for (const auto& b : *bars) {
        // Every number field goes through Number, so "-" in any price column, not just volume, is
        // stored as NULL.
        rows.push_back({market, code, static_cast<std::int64_t>(b.date), Number(b.open), Number(b.high), Number(b.low),
                        Number(b.close), Number(b.volume)});
    }
    Insert("INSERT INTO DAILY (MARKET, CODE, DDATE, DOPEN, DHIGH, DLOW, DCLOSE, VOLUME) VALUES (?,?,?,?,?,?,?,?)",
           rows);
}

void AddDividends(const std::string& market, const std::string& code, std::string_view lines) {
    std::vector<std::vector<SqlValue>> rows;
    for (const auto& w : SplitWords(lines)) {
        // Each line needs exactly six words: an integer date and five amounts read as doubles.
        ASSERT_EQ(w.size(), 6u) << "dividend line needs date songgu zhuanzheng paixi peigu ppeigu";
        rows.push_back({market, code, static_cast<std::int64_t>(platform::TextToInt(w[0])), Number(w[1]), Number(w[2]),
                        Number(w[3]), Number(w[4]), Number(w[5])});
    }
    Insert(
        "INSERT INTO DIVIDEND (MARKET, CODE, DDATE, SONGGU, ZHUANZHENG, PAIXI, PEIGU, PPEIGU)"
        " VALUES (?,?,?,?,?,?,?,?)",
        rows);
}

void AddStockCodes(std::string_view lines) {
    std::vector<std::vector<SqlValue>> rows;
    std::int64_t n = 0;
    for (const auto& w : SplitWords(lines)) {
        ASSERT_EQ(w.size(), 5u) << "code line needs market code abbreviation pinyin ptype";
        // DDATE is the running line count, so three lines get 1, 2 and 3, and a repeated market
        // and code stays apart.
        rows.push_back({++n, w[0], w[1], w[2], w[3], static_cast<std::int64_t>(platform::TextToInt(w[4]))});
    }
    Insert("INSERT INTO STOCKCODE (DDATE, MARKET, CODE, ABBR, PINYIN, PTYPE) VALUES (?,?,?,?,?,?)", rows);
}

void AddSecret(const SecretRow& row) {
    // An empty optional becomes NULL; a long long is converted to int64, and a Blob or string
    // passes as is.
    auto orNull = [](const auto& value) -> SqlValue {
        if (!value) return nullptr;
        using T = std::decay_t<decltype(*value)>;
        if constexpr (std::is_same_v<T, long long>) {
            return static_cast<std::int64_t>(*value);
        } else {
            return *value;
        }
    };
    Insert("INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, GENE, CRPT) VALUES (?,?,?,?,?,?,?)",
           {{row.market, row.code, static_cast<std::int64_t>(row.version), orNull(row.nums), orNull(row.leng),
             orNull(row.gene), orNull(row.report)}});
}

std::string MakeBarLines(int count, int firstDate) {
    using namespace std::chrono;
    // yyyymmdd is split by arithmetic: 20240102 gives year 2024, month 1, day 2. Counting in
    // sys_days rolls later dates over, so 20240131 is followed by 20240201.
    sys_days day = year_month_day{year{firstDate / 10000}, month{static_cast<unsigned>(firstDate / 100 % 100)},
                                  std::chrono::day{static_cast<unsigned>(firstDate % 100)}};
    std::string out;
    for (int i = 0; i < count; ++i, day += days{1}) {
        const year_month_day ymd{day};
        const int date = int(ymd.year()) * 10000 + static_cast<int>(unsigned(ymd.month())) * 100 +
                         static_cast<int>(unsigned(ymd.day()));
        // Closes climb by 0.1 from 10.0 to 13.9 and drop back every 40 bars; volumes cycle from
        // 10000 to 16000 every 7 bars.
        const double close = 10.0 + (i % 40) * 0.1;
        out += platform::CFormat("%d %.2f %.2f %.2f %.2f %d\n", date, close - 0.05, close + 0.2, close - 0.2, close,
                                 10000 + (i % 7) * 1000);
    }
    return out;
}

std::vector<std::string> QueryLines(Database& db, const std::string& sql) {
    std::vector<std::string> out;
    auto rows = db.QueryText(sql);
    // A failing query is recorded without stopping the test, and an empty list is returned. A row
    // (1, NULL) becomes "1|<null>".
    EXPECT_TRUE(rows) << sql;
    if (!rows) return out;
    for (const auto& row : *rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line += '|';
            line += row[i] ? *row[i] : "<null>";
        }
        out.push_back(line);
    }
    return out;
}

std::string RandomWalkBarLines(int count, int firstDate, unsigned seed) {
    // The draws come in a fixed order (step, high range, low range, volume), so reordering them
    // changes every later bar for a seed.
    std::mt19937 random(seed);
    std::normal_distribution<double> step(0.0, 0.015);
    std::uniform_real_distribution<double> range(0.0, 0.02);
    std::uniform_int_distribution<int> volume(5000, 50000);
    std::string out;
    double close = 10.0;
    for (int i = 0; i < count; ++i) {
        const double open = close;
        close = open * (1.0 + step(random));
        const double high = std::max(open, close) * (1.0 + range(random));
        const double low = std::min(open, close) * (1.0 - range(random));
        // %.17g writes each double with enough digits to read back exactly. Dates are plain
        // integer sums: 20240130 with count 3 gives 20240130, 20240131 and 20240132.
        out +=
            platform::CFormat("%d %.17g %.17g %.17g %.17g %d\n", firstDate + i, open, high, low, close, volume(random));
    }
    return out;
}

std::string DriftingSawToothBarLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const double close = 10.0 + (i % 40) * 0.1 + i * 0.002;
        // Twenty days a month and twelve months a year: i = 19 gives 20200120, i = 20 gives
        // 20200201 and i = 240 gives 20210101.
        const int date = 20200101 + (i / 20) % 12 * 100 + (i / 240) * 10000 + i % 20;
        // By i % 3, the open is 0.05 above the close, equal to it, or 0.05 below it.
        lines += platform::CFormat("%d %.17g %.17g %.17g %.17g %d\n", date, close - (i % 3 - 1) * 0.05, close + 0.2,
                                   close - 0.2, close, 10000 + (i % 7) * 1000);
    }
    return lines;
}

}  // namespace testsupport
