// Number conversions with the C library's semantics ("12abc" reads as 12,
// "abc" as 0), independent of the process locale that the GUI toolkit sets,
// and without undefined behaviour on overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// atoi-like: leading white space, optional sign, digits; stops at the first
// other character. Out-of-range values saturate at INT_MIN / INT_MAX.
int TextToInt(std::string_view text);
std::int64_t TextToInt64(std::string_view text);

// atof-like (strtod in the "C" locale): the longest valid prefix, 0 when none.
double TextToDouble(std::string_view text);

// Strict forms for values from outside: the whole text (surrounding white
// space trimmed) must be a decimal number with at least one digit. NaN,
// infinities, hexadecimal forms and integers that do not fit are not numbers.
std::optional<std::int64_t> ParseStrictInt(std::string_view text);
std::optional<double> ParseStrictDouble(std::string_view text);

// printf-style formatting in the "C" locale (a full stop as decimal point).
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A double as float without undefined behaviour: values beyond float's
// range become infinities of their sign (what the hardware gives), NaN stays.
float NarrowToFloat(double value);
// True when the value is finite and within float's range.
bool FitsFloat(double value);

// A finite double converted to int with truncation; NaN gives 0 and
// out-of-range values saturate, where a plain cast is undefined.
int TruncateToInt(double value);

}  // namespace platform
