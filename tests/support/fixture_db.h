// Fills the database of the current working directory from short text that a
// reader can check by eye. The database is created through
// data::OpenDatabase(), so it has the program's own schema.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"

namespace testsupport {

// Opens (creating) the database in the working directory; false on failure.
bool OpenFixtureDatabase();

// DAILY rows, a bar per line: "yyyymmdd open high low close volume";
// a volume of "-" is stored as NULL. Blank lines are skipped.
void AddDailyBars(const std::string& market, const std::string& code, std::string_view lines);

// DIVIDEND rows, an event per line: "yyyymmdd songgu zhuanzheng paixi peigu ppeigu".
void AddDividends(const std::string& market, const std::string& code, std::string_view lines);

// STOCKCODE rows, a stock per line: "market code abbreviation pinyin ptype"
// (DDATE is stored as 0 plus the line number, keeping repeated codes apart).
void AddStockCodes(std::string_view lines);

// One SECRET row; unset values are stored as NULL.
struct SecretRow {
    std::string market;
    std::string code;
    int version = 0;
    std::optional<long long> nums;
    std::optional<long long> leng;
    std::optional<Blob> gene;
    std::optional<std::string> report;
};
void AddSecret(const SecretRow& row);

// Every row of a query, values joined by '|', NULL as "<null>"; a failing
// query fails the test and gives no rows.
std::vector<std::string> QueryLines(Database& db, const std::string& sql);

// count bars on consecutive calendar days from firstDate, as AddDailyBars
// lines; prices move in a slow saw-tooth so indicators have something to do.
std::string MakeBarLines(int count, int firstDate);

// count bars of a random walk with a fixed seed (steps of 1.5% spread), the
// dates firstDate + i, every value written so that it reads back exactly;
// AddDailyBars lines for benchmarks whose figures need a market that moves.
std::string RandomWalkBarLines(int count, int firstDate, unsigned seed);

// count bars of a saw-tooth with a slow drift from 2020-01-01, crossing month
// and year ends; AddDailyBars lines for the chart benchmarks.
std::string DriftingSawToothBarLines(int count);

}  // namespace testsupport
