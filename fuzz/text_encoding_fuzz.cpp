// GBK and UTF-8 conversion: a strict conversion either fails or is exact
// both ways; the lossy decoding always gives valid UTF-8 and equals the
// strict one where that succeeds.
#include "fuzz/fuzz_support.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in = fuzzsupport::AsText(data, size);

    const std::string lossy = platform::GbkToUtf8Lossy(in);
    FUZZ_CHECK(platform::IsValidUtf8(lossy));
    FUZZ_CHECK(platform::Utf8Length(lossy) <= in.size());
    if (const auto utf8 = platform::GbkToUtf8(in)) {
        FUZZ_CHECK(platform::IsValidUtf8(*utf8));
        FUZZ_CHECK(lossy == *utf8);
        const auto back = platform::Utf8ToGbk(*utf8);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(platform::GbkToUtf8(*back) == utf8);
    }

    if (const auto gbk = platform::Utf8ToGbk(in)) {
        FUZZ_CHECK(platform::IsValidUtf8(in));
        // Nothing lost: the GBK text reads back as the input.
        FUZZ_CHECK(platform::GbkToUtf8(*gbk) == std::optional<std::string>(std::string(in)));
    }
    const std::string prefix = platform::Utf8Prefix(in, 5);
    FUZZ_CHECK(in.substr(0, prefix.size()) == prefix);
    return 0;
}
