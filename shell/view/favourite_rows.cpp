/*
 * Writes a stock's home-list rows through Database::Run, passing market, code and version as bound
 * parameters rather than as text in the SQL.
 */
#include "shell/view/favourite_rows.h"

#include <cstdint>

#include "core/data/database.h"

bool AddFavourite(Database& db, const std::string& market, const std::string& code, int version) {
    return db.Run("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES (?, ?, ?)",
                  {market, code, static_cast<std::int64_t>(version)});
}

bool DeleteStockRows(Database& db, const std::string& market, const std::string& code) {
    // Each delete runs whatever the one before returned.
    db.Run("DELETE FROM DAILY WHERE MARKET = ? AND CODE = ?", {market, code});
    db.Run("DELETE FROM SECRET WHERE MARKET = ? AND CODE = ?", {market, code});
    return db.Run("DELETE FROM TRADELOG WHERE MARKET = ? AND CODE = ?", {market, code});
}
