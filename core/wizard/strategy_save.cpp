/*
 * Builds a save request from the data center's current stock and rule, then writes its trade log,
 * SECRET row and genes under one transaction guard. Each step returns false at its first failed
 * statement, so Commit runs only after all of them succeed. SaveStrategy marks the context saved
 * and recomputes the signals only after a successful write.
 */
#include "core/wizard/strategy_save.h"

#include <cmath>

#include "core/data/data_center.h"
#include "core/data/gene_codec.h"
#include "core/strategy/strategy_signals.h"
#include "core/wizard/wizard_version.h"
#include "platform/user_message.h"

namespace wizard {

double StoredPrice(float price, int type) {
    // Rounds half away from zero at the type's precision; for example, 12.3456 becomes 12.35 for
    // type 3 and 12.346 for type 12.
    const double scale = type >= 11 && type <= 14 ? 1000.0 : 100.0;
    return std::round(static_cast<double>(price) * scale) / scale;
}

namespace {

bool WriteTradeLog(Database& db, const StrategySaveRequest& r, const SqlValue& market, const SqlValue& code,
                   const SqlValue& version) {
    // Removes the old rows of this stock and version first, so a resave leaves only the new
    // trades.
    if (!db.Run("DELETE FROM TRADELOG WHERE MARKET = ? AND CODE = ? AND VRSN = ?", {market, code, version}))
        return false;
    Statement insert(
        db, "INSERT INTO TRADELOG (MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (!insert.Ok()) return false;
    for (const TradeRecord& t : r.trades) {
        // Reset lets the one prepared statement be bound and run again for each trade.
        insert.Reset();
        insert.BindAll({market, code, version, static_cast<std::int64_t>(t.date), std::int64_t{t.kind == 'S' ? 1 : 0},
                        StoredPrice(t.price, r.type),
                        std::round(static_cast<double>(t.profit) * 100.0 * 100.0) / 100.0});
        if (!insert.Run()) return false;
    }
    return true;
}

bool WriteSecret(Database& db, const StrategySaveRequest& r, const SqlValue& market, const SqlValue& code,
                 const SqlValue& version) {
    const std::vector<SqlValue> values = {std::int64_t{r.geneCount},
                                          std::int64_t{r.geneLength},
                                          r.report,
                                          std::int64_t{r.lastLoadedDay},
                                          r.signalText,
                                          std::int64_t{r.trainingFirstDay},
                                          std::int64_t{r.trainingLastDay}};
    std::vector<SqlValue> insert = {market, code, version};
    insert.insert(insert.end(), values.begin(), values.end());
    // A failed insert falls through to the update. An insert that runs but changes other than one
    // row fails without trying the update.
    if (db.Run("INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, CRPT, UDAY, INDI, DBGN, DEND) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               insert))
        return db.Changes() == 1;
    // The stock already has a row of this version (a favourite, or a save before).
    std::vector<SqlValue> update = values;
    // Binds the seven values first and the key last, matching the placeholder order of the SET and
    // WHERE clauses.
    update.insert(update.end(), {market, code, version});
    return db.Run(
               "UPDATE SECRET SET NUMS = ?, LENG = ?, CRPT = ?, UDAY = ?, INDI = ?, DBGN = ?, DEND = ? "
               "WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
               update) &&
           db.Changes() == 1;
}

}  // namespace

bool WriteStrategy(Database& db, const StrategySaveRequest& r) {
    TransactionGuard transaction(db);
    if (!transaction.Begun()) return false;
    const SqlValue market = r.market;
    const SqlValue code = r.code;
    const SqlValue version = std::int64_t{r.version};
    if (!WriteTradeLog(db, r, market, code, version) || !WriteSecret(db, r, market, code, version)) return false;
    // GENE is written by its own update, after the row is known to exist, from the encoded gene
    // values.
    if (!db.Run("UPDATE SECRET SET GENE = ? WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                {EncodeGenes(r.genes), market, code, version}) ||
        db.Changes() != 1)
        return false;
    return transaction.Commit();
}

bool SaveStrategy(const std::string& reportText, const std::string& strategyText) {
    StrategyContext& context = g_DataCenter.Context();
    StrategySaveRequest request;
    request.market = g_DataCenter.Market();
    request.code = g_DataCenter.Code();
    request.type = g_DataCenter.Type();
    request.version = CurrentVersionNumber();
    // Vector assignment copies the trades (and below, the genes) into the request, so the write
    // reads the request's own values.
    request.trades = context.trades;
    request.report = reportText + "\r\n\r\n\r\n" + strategyText;
    request.lastLoadedDay = g_DataCenter.Dates().empty() ? 0 : g_DataCenter.Dates().back();
    request.signalText = g_DataCenter.GetSignalText();
    request.trainingFirstDay = context.trainingFirstDay;
    request.trainingLastDay = context.trainingLastDay;
    request.genes = context.genes;
    request.geneCount = context.geneCount;
    request.geneLength = context.geneLength;

    if (!WriteStrategy(g_Database, request)) {
        platform::ShowMessage(kSaveFailedText, platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    context.storedReport = request.report;
    context.saved = 1;
    context.savedInWizard = 1;
    ComputeStrategySignals(0);
    return true;
}

}  // namespace wizard
