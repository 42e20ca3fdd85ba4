// The status logs of the export, import and clean dialogs: the newest line
// stands on top.
#pragma once

#include <string>

inline std::string PrependLogLine(const std::string& line, const std::string& log) { return line + "\r\n" + log; }
