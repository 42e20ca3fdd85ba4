// The update server's md5 list: every entry kept has a lower-case digest
// and a plain relative path that stays under the staging tree, and its
// address holds no byte an address may not hold.
#include <cctype>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "platform/text_encoding.h"
#include "updater/file_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzsupport::AsText(data, size);
    const updater::Md5Map files = updater::ParseMd5List(text);
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    FUZZ_CHECK(files.size() <= lines);

    const std::filesystem::path staging = "/tmp/fennlow-0/";
    for (const auto& [md5, path] : files) {
        FUZZ_CHECK(md5.size() == 32);
        for (char c : md5) FUZZ_CHECK(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c));
        FUZZ_CHECK(updater::IsSafeRelativePath(path));
        FUZZ_CHECK(platform::IsValidUtf8(path));
        FUZZ_CHECK(path.find('\\') == std::string::npos);
        const std::string target = (staging / path).lexically_normal().string();
        FUZZ_CHECK(target.rfind(staging.string(), 0) == 0 && target.size() > staging.string().size());
        const std::string url = updater::FileUrl("https://u.example/2/", platform::Utf8ToGbk(path).value_or(path));
        for (char c : url) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
    }
    return 0;
}
