/*
 * Reformats the full-stop decimal text that printf-style formatting writes into the user's number
 * conventions. It works on digit strings rather than on a double, so no binary rounding enters.
 * UserNumberFormat reads the separators and grouping from the POSIX locale. FormatLocaleNumber
 * parses the text into sign, whole and fraction digits, rounds on those digits, groups the whole
 * part and places the sign by negativeOrder. leadingZero and negativeOrder are never read from the
 * locale and keep their defaults.
 */
#include "core/wizard/locale_number.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace wizard {

NumberFormat UserNumberFormat() {
    NumberFormat format;
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    // Falls back to the C locale, and to the struct's defaults if even that cannot be opened.
    if (locale == static_cast<locale_t>(0)) locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return format;
    format.decimalSeparator = nl_langinfo_l(RADIXCHAR, locale);
    format.thousandsSeparator = nl_langinfo_l(THOUSEP, locale);
    // The grouping is read as one integer: 3;3 gives 3.
    const char* grouping = nl_langinfo_l(GROUPING, locale);
    // In POSIX a first group of CHAR_MAX or a non-positive value means no grouping, which becomes
    // 0 here.
    format.grouping = grouping != nullptr && grouping[0] > 0 && grouping[0] != CHAR_MAX ? grouping[0] : 0;
    if (format.decimalSeparator.empty()) format.decimalSeparator = ".";
    // Assigning to std::string copied the langinfo strings before the locale that owns them is
    // freed.
    freelocale(locale);
    return format;
}

namespace {

struct Digits {
    bool negative = false;
    std::string whole;     // no leading zeros beyond one
    std::string fraction;  // as written
};

// Accepts an optional '-', digits, and an optional '.' with digits; "5." and ".5" pass, while
// "+1", "1e5", " 1", "-" and "." alone fail.
bool Parse(std::string_view text, Digits& out) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) out.whole += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) out.fraction += text[i++];
    }
    if (i != text.size() || (out.whole.empty() && out.fraction.empty())) return false;
    const std::size_t firstNonZero = out.whole.find_first_not_of('0');
    // "007" becomes "7" and "000" becomes empty, so zero has no whole digits and leadingZero
    // decides whether a "0" is shown.
    out.whole = firstNonZero == std::string::npos ? std::string() : out.whole.substr(firstNonZero);
    return true;
}

// Rounds half away from zero to `digits` decimals on the digit text.
void Round(Digits& d, std::size_t digits) {
    if (d.fraction.size() <= digits) {
        d.fraction.append(digits - d.fraction.size(), '0');
        return;
    }
    // Carry example: whole "9", fraction "96", digits 1 rounds up; "99" becomes "00", a '1' is
    // prepended, giving whole "10" and fraction "0". With digits 0, a text of ".5" rounds to whole
    // "1".
    const bool up = d.fraction[digits] >= '5';
    d.fraction.resize(digits);
    if (!up) return;
    std::string all = d.whole + d.fraction;
    int k = static_cast<int>(all.size()) - 1;
    for (; k >= 0; --k) {
        if (all[k] == '9') {
            all[k] = '0';
        } else {
            ++all[k];
            break;
        }
    }
    if (k < 0) all.insert(all.begin(), '1');
    d.whole = all.substr(0, all.size() - digits);
    d.fraction = all.substr(all.size() - digits);
}

std::string Group(const std::string& whole, const NumberFormat& format) {
    if (format.grouping <= 0) return whole;
    std::string out;
    const std::size_t g = static_cast<std::size_t>(format.grouping);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that has a multiple of g digits to its right:
        // "1234567" with 3 and ',' gives "1,234,567".
        if (i > 0 && (whole.size() - i) % g == 0) out += format.thousandsSeparator;
        out += whole[i];
    }
    return out;
}

}  // namespace

std::string FormatLocaleNumber(std::string_view number, int digits, const NumberFormat& format) {
    Digits d;
    if (digits < -1 || !Parse(number, d)) return std::string(number);
    if (digits == -1) {
        const std::size_t point = number.find('.');
        // -1 keeps the text's own decimals, so "12.50" stays at 2 and "7" at 0.
        digits = point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
    }
    Round(d, static_cast<std::size_t>(digits));

    std::string body = Group(d.whole, format);
    // The body is empty for a zero or pure-fraction whole part; with leadingZero false, 0.5 shows
    // as ".5".
    if (body.empty() && format.leadingZero) body = "0";
    if (digits > 0) body += format.decimalSeparator + d.fraction;
    // A value that rounds to zero carries no sign.
    const bool negative = d.negative && (d.whole.find_first_not_of('0') != std::string::npos ||
                                         d.fraction.find_first_not_of('0') != std::string::npos);
    if (!negative) return body;
    // "-1234.5" with digits 2 and order 3 gives "1,234.50-"; orders outside 0 to 4 use the plain
    // leading minus.
    switch (format.negativeOrder) {
        case 0:
            return "(" + body + ")";
        case 2:
            return "- " + body;
        case 3:
            return body + "-";
        case 4:
            return body + " -";
        default:
            return "-" + body;
    }
}

std::string FormatLocaleNumber(std::string_view number, int digits) {
    return FormatLocaleNumber(number, digits, UserNumberFormat());
}

}  // namespace wizard
