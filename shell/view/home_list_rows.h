// The home list's content: the favourites of the current program version
// with quotes from each one's two newest bars, as the thirteen column texts
// of a line, and beside each line the row the commands read.
#pragma once

#include <array>
#include <string>
#include <vector>

class Database;

// One favourite as listed: market, code and its stored report (CRPT).
struct HomeListRow {
    std::string market;
    std::string code;
    std::string report;
};

enum class ColumnAlign { Left, Centre, Right };

struct HomeListColumn {
    const char* header;
    ColumnAlign align;
    int width;
};

inline constexpr int kHomeListColumnCount = 13;

// Columns by logical index; the user may drag them into another order.
enum HomeListColumnIndex {
    kColumnNumber = 0,
    kColumnCode = 1,
    kColumnName = 2,
    kColumnChange = 3,
    kColumnClose = 4,
    kColumnSignal = 5,
    kColumnPreviousClose = 6,
    kColumnOpen = 7,
    kColumnHigh = 8,
    kColumnLow = 9,
    kColumnVolume = 10,
    kColumnAmplitude = 11,
    kColumnMarket = 12,
};

extern const std::array<HomeListColumn, kHomeListColumnCount> kHomeListColumns;

using HomeListLine = std::array<std::string, kHomeListColumnCount>;

struct HomeListContent {
    std::vector<HomeListLine> lines;
    std::vector<HomeListRow> rows;  // index-parallel to lines
};

// Reads the favourites of the given version in the list's order. A failed
// query gives an empty list, a failed bar query a line of zeros.
HomeListContent QueryHomeList(Database& db, int version);

// "%.2f", or "%.3f" for the fund and bond types 11 to 14.
std::string PriceText(double price, int type);
bool HasThreeDecimalPrices(int type);

// The favourites' lines as text, "cell|cell|...", one line a string (tests).
std::vector<std::string> LinesAsText(const HomeListContent& content);
