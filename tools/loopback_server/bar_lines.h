// The one reader of fixture bar lines, "yyyymmdd open high low close volume"
// a bar per line, shared by the data server and the tests' fixture database.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loopback {

// A bar with its values as written ("-" for a missing volume).
struct BarLine {
    int date = 0;
    std::string open, high, low, close, volume;
};

// Every line of lines split at white space; blank lines are skipped.
std::vector<std::vector<std::string>> SplitWords(std::string_view lines);

// The bars of lines; nullopt when a line is not a date and five values.
std::optional<std::vector<BarLine>> ParseBarLines(std::string_view lines);

}  // namespace loopback
