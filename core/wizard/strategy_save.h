// Storing the wizard's rule: the trade log, the strategy row and the genes
// of the shown stock, all in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/database.h"
#include "core/data/strategy_context.h"

namespace wizard {

struct StrategySaveRequest {
    std::string market;
    std::string code;
    int type = 0;  // PTYPE: 11 to 14 store prices with three decimals
    int version = 0;
    std::vector<TradeRecord> trades;
    std::string report;  // report text, three line ends, strategy text
    int lastLoadedDay = 0;
    std::string signalText;
    int trainingFirstDay = 0;
    int trainingLastDay = 0;
    std::vector<std::int16_t> genes;
    int geneCount = 0;
    int geneLength = 0;
};

// Replaces the stock's TRADELOG rows of the version, inserts or updates its
// SECRET row and writes GENE, committing only when every statement did its
// work (an update that changes no row is a failure). False leaves the
// database as it was.
bool WriteStrategy(Database& db, const StrategySaveRequest& request);

// The stored price: three decimals for types 11 to 14, else two.
double StoredPrice(float price, int type);

inline constexpr char kSaveFailedText[] = "数据库写入异常，破译报告无法保存！";

// The report page's save for g_DataCenter's stock and rule: writes, then on
// success keeps the report, marks the rule saved and replays it into the
// signal series (after the commit, so the series lock is never taken under
// the database lock); on failure shows the message once the transaction is
// over. True when stored.
bool SaveStrategy(const std::string& reportText, const std::string& strategyText);

}  // namespace wizard
