// The strategy export: the stored strategies of this version that can be
// written, and the writing of the checked ones into a strategy file. Runs on
// the user-interface thread; every message goes to the dialog's log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/dialogs/strategy_record.h"

namespace opx {

// The SECRET rows of the version with a training end after 19700101 and a
// STOCKCODE row, by market and code, that hold gene letters; each as a
// record of that version, unchecked. Empty when the query fails.
std::vector<StrategyRecord> ReadStoredStrategies(int version);

// The four list columns of a record: code, name, training end, market.
std::vector<std::string> StrategyListRow(const StrategyRecord& record);

using LogLine = std::function<void(const std::string& line)>;

// Writes every checked record with its trade log into a new file at the
// path (replacing one there) and logs each step. A record whose texts have
// no GBK form is logged and left out; when that leaves no strategy, no file
// is written and the log says why. A write or close that fails removes the
// file and logs the failure. True when the file was written whole.
bool ExportStrategies(const std::vector<StrategyRecord>& records, const std::string& path, const LogLine& log);

}  // namespace opx
