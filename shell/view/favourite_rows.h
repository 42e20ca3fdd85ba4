// The home list's writes: making a stock a favourite and deleting one.
#pragma once

#include <string>

class Database;

// Inserts the SECRET row (MARKET, CODE, VRSN); false when it fails, as it
// does when the row is already there.
bool AddFavourite(Database& db, const std::string& market, const std::string& code, int version);

// Deletes the stock's DAILY, SECRET (every version) and TRADELOG rows, one
// statement after the other; true when the TRADELOG statement succeeded.
bool DeleteStockRows(Database& db, const std::string& market, const std::string& code);
