// Loading libquessa.so from the program directory and fetching a page
// through its GetHtml3.
#include "exchange/fetch/helper_library.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "exchange/fetch/program_directory.h"
#include "platform/user_message.h"

namespace fetch {
namespace {

using GetHtml3Function = int (*)(const char* url, char* buffer, int size);

// Set by start-up before any worker starts and cleared after they ended.
void* helperModule = nullptr;
GetHtml3Function getHtml3 = nullptr;

}  // namespace

bool LoadHelperLibrary() {
    FreeHelperLibrary();
    const std::string path = (ProgramDirectory() / kHelperLibraryFile).string();
    // An absolute path keeps the dynamic loader from searching anywhere else.
    void* module = path.front() == '/' ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (module == nullptr) {
        platform::ShowMessage(kHelperMissingText, platform::MessageButtons::Ok);
        return false;
    }
    auto function = reinterpret_cast<GetHtml3Function>(dlsym(module, kHelperFunctionName));
    if (function == nullptr) {
        dlclose(module);
        platform::ShowMessage(kHelperFunctionMissingText, platform::MessageButtons::Ok);
        return false;
    }
    helperModule = module;
    getHtml3 = function;
    return true;
}

void FreeHelperLibrary() {
    getHtml3 = nullptr;
    if (helperModule != nullptr) dlclose(helperModule);
    helperModule = nullptr;
}

std::string FetchPage(const std::string& url) {
    if (getHtml3 == nullptr) return "";
    std::vector<char> buffer(kPageBufferSize, '\0');
    if (getHtml3(url.c_str(), buffer.data(), kPageBufferSize) != 200) return "";
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

}  // namespace fetch
