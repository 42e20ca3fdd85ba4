// The update request block: every parameter read is valid UTF-8, no value
// runs past its line, and there are no more parameters than lines.
#include "fuzz/fuzz_support.h"
#include "platform/text_encoding.h"
#include "updater/request_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::AsText(data, size);
    const updater::ParameterMap params = updater::ParseRequestBlock(text);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(params.size() <= lines);
    for (const auto& [key, value] : params) {
        FUZZ_CHECK(platform::IsValidUtf8(key) && platform::IsValidUtf8(value));
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        FUZZ_CHECK(key.find('=') == std::string::npos);
    }
    return 0;
}
