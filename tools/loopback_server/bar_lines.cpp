/*
 * Turns fixture text into rows of words split at white space, then into bars. The whole text is
 * rejected as soon as one non-blank line fails.
 */
#include "tools/loopback_server/bar_lines.h"

#include <sstream>

#include "platform/c_numbers.h"

namespace loopback {

std::vector<std::vector<std::string>> SplitWords(std::string_view lines) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in{std::string(lines)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        if (!row.empty()) out.push_back(std::move(row));
    }
    return out;
}

std::optional<std::vector<BarLine>> ParseBarLines(std::string_view lines) {
    std::vector<BarLine> bars;
    for (auto& w : SplitWords(lines)) {
        // Each line needs exactly six words: a date that passes ParseStrictInt, then five values
        // kept as text so "-" survives. A line of five or seven words rejects all the bars.
        if (w.size() != 6) return std::nullopt;
        const auto date = platform::ParseStrictInt(w[0]);
        if (!date) return std::nullopt;
        bars.push_back({static_cast<int>(*date), std::move(w[1]), std::move(w[2]), std::move(w[3]), std::move(w[4]),
                        std::move(w[5])});
    }
    return bars;
}

}  // namespace loopback
