// The number parsers: the strict forms accept only decimal numbers that
// print and read back to the same value; the C-library forms are defined
// for every text.
#include <cmath>
#include <string>

#include "exchange/sync/data_sync_rows.h"
#include "fuzz/fuzz_support.h"
#include "platform/c_numbers.h"

// Cross-checks the number parsers on any input. A strict integer printed with %lld reads back the
// same. A strict double is finite, not hexadecimal, and reads back exactly from %.17g, and
// FitsFloat agrees with whether narrowing stays finite. ParseIntValue matches ParseStrictInt
// wherever it succeeds. TextToInt equals TextToInt64 clamped to int. Whatever TextToDouble yields
// is then passed through TruncateToInt and NarrowToFloat, only to run them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::AsText(data, size);

    if (const auto i = platform::ParseStrictInt(text)) {
        FUZZ_CHECK(platform::ParseStrictInt(platform::CFormat("%lld", static_cast<long long>(*i))) == i);
        FUZZ_CHECK(text.find_first_of("xX") == std::string_view::npos);
    }
    if (const auto d = platform::ParseStrictDouble(text)) {
        FUZZ_CHECK(std::isfinite(*d));
        FUZZ_CHECK(text.find_first_of("xX") == std::string_view::npos);
        FUZZ_CHECK(platform::ParseStrictDouble(platform::CFormat("%.17g", *d)) == d);
        const float f = platform::NarrowToFloat(*d);
        FUZZ_CHECK(platform::FitsFloat(*d) == std::isfinite(f));
    }
    if (const auto v = exchange::ParseIntValue(text)) FUZZ_CHECK(platform::ParseStrictInt(text) == v);

    const std::int64_t wide = platform::TextToInt64(text);
    const int narrow = platform::TextToInt(text);
    FUZZ_CHECK(narrow == (wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide)));
    const double value = platform::TextToDouble(text);
    platform::TruncateToInt(value);
    platform::NarrowToFloat(value);
    return 0;
}
