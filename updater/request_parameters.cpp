/*
 * Turns the request block's GBK key=value lines into a UTF-8 map, converting each key and value
 * separately.
 */
#include "updater/request_parameters.h"

#include <optional>

#include "platform/text_encoding.h"

namespace updater {

ParameterMap ParseRequestBlock(std::string_view text) {
    ParameterMap params;
    std::size_t line_start = 0;
    std::size_t eq = text.find('=');
    while (eq != std::string_view::npos) {
        const std::string_view key = text.substr(line_start, eq - line_start);
        const std::size_t lf = text.find('\n', eq + 1);
        std::string_view value =
            text.substr(eq + 1, lf == std::string_view::npos ? std::string_view::npos : lf - eq - 1);
        // The CR is stripped only when an LF ends the value, so the last unterminated line keeps a
        // trailing CR.
        if (lf != std::string_view::npos && !value.empty() && value.back() == '\r') value.remove_suffix(1);

        const std::optional<std::string> utf8_key = platform::GbkToUtf8(key);
        const std::optional<std::string> utf8_value = platform::GbkToUtf8(value);
        // emplace keeps an existing key.
        if (utf8_key && utf8_value) params.emplace(*utf8_key, *utf8_value);

        if (lf == std::string_view::npos) break;
        line_start = lf + 1;
        // When no further '=' follows, the loop ends: "a=1\nb" yields only a=1.
        eq = text.find('=', line_start);
    }
    return params;
}

}  // namespace updater
