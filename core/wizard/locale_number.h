// Numbers in the user's number format for the trade lists: decimal and
// thousands separators, digit grouping, leading zero and the place of the
// minus sign.
#pragma once

#include <string>
#include <string_view>

namespace wizard {

struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
    bool leadingZero = true;  // "0.5" rather than ".5"
    int grouping = 3;         // digits per group left of the separator; 0 none
    // 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -"
    int negativeOrder = 1;
};

// The number format of the user's locale (LC_NUMERIC, else LANG, of the
// environment); the C locale's when it cannot be opened.
NumberFormat UserNumberFormat();

// number: a plain decimal text ("-1234.5"), as "%.2f" writes it. digits:
// decimals of the result, or -1 for as many as the text has after its '.'
// (the C formatting writes a full stop whatever the locale). A text that is
// not such a number comes back unchanged.
std::string FormatLocaleNumber(std::string_view number, int digits, const NumberFormat& format);
std::string FormatLocaleNumber(std::string_view number, int digits);

}  // namespace wizard
