/*
 * Converts between text and numbers in the C locale, whatever the process locale is. The lenient
 * forms take the leading number and ignore what follows. The strict forms trim white space and
 * refuse text that does not convert whole. CFormat prints with the C locale, and the narrowing
 * helpers clamp a double to float or int.
 */
#include "platform/c_numbers.h"

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace platform {
namespace {

locale_t CLocale() {
    // Created on the first call and kept for the process, so a decimal comma in the process locale
    // never changes a result.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The C conversions stop at a NUL, a string_view need not have one.
std::string Terminated(std::string_view text) { return std::string(text); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsSpace(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
    return t;
}

bool HasDigit(std::string_view t) {
    for (char c : t)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// strtod also reads hexadecimal ("0x1p3"); numbers from outside are decimal.
bool IsHexadecimal(std::string_view t) {
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    return t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
}

}  // namespace

std::int64_t TextToInt64(std::string_view text) {
    const std::string s = Terminated(text);
    errno = 0;
    // No end pointer is taken, so trailing text is ignored: "12abc" gives 12 and "abc" gives 0.
    long long v = strtoll_l(s.c_str(), nullptr, 10, CLocale());
    return static_cast<std::int64_t>(v);  // strtoll saturates on overflow
}

int TextToInt(std::string_view text) {
    std::int64_t v = TextToInt64(text);
    // For example, "3000000000" gives INT_MAX.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double TextToDouble(std::string_view text) {
    const std::string s = Terminated(text);
    return strtod_l(s.c_str(), nullptr, CLocale());
}

std::optional<std::int64_t> ParseStrictInt(std::string_view text) {
    std::string_view t = Trim(text);
    // At least one digit is required, so a lone sign or a word is refused before any conversion.
    if (t.empty() || !HasDigit(t)) return std::nullopt;
    const std::string s = Terminated(t);
    char* end = nullptr;
    errno = 0;
    long long v = strtoll_l(s.c_str(), &end, 10, CLocale());
    // The conversion must reach the end of the trimmed text: " 42 " gives 42, "42x" gives nullopt,
    // and a value beyond int64 gives nullopt through ERANGE.
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<double> ParseStrictDouble(std::string_view text) {
    std::string_view t = Trim(text);
    // Hexadecimal is refused: "0x10" and "-0X1p3" give nullopt.
    if (t.empty() || !HasDigit(t) || IsHexadecimal(t)) return std::nullopt;
    const std::string s = Terminated(t);
    char* end = nullptr;
    errno = 0;
    double v = strtod_l(s.c_str(), &end, CLocale());
    // Overflow such as "1e999" yields infinity and is refused. ERANGE is not checked, so an
    // underflow like "1e-999" is accepted as its tiny or zero result.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string CFormat(const char* format, ...) {
    locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first call with a null buffer only measures the length. It uses a copy because a va_list
    // cannot be read twice.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // An empty result or a format error (n <= 0) gives an empty string. The buffer holds n + 1
    // bytes for the terminating NUL.
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    // Restores the thread's locale, so the switch to the C locale lasts only for this call.
    uselocale(previous);
    return out;
}

float NarrowToFloat(double value) {
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    // Out-of-range values become infinity explicitly: 1e39 gives +inf.
    if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// NaN fails this test, since the comparison with NaN is false.
bool FitsFloat(double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

int TruncateToInt(double value) {
    if (std::isnan(value)) return 0;
    // NaN gives 0 and values outside int are clamped. Inside the range the value truncates toward
    // zero: -3.9 gives -3.
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace platform
