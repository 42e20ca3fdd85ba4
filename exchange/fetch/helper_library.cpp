// CTarnwickApp's helper-library members: loading libquessa.so from the
// program directory and fetching a page through its GetHtml3.
#include "exchange/fetch/helper_library.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "core/data/tarnwick_app.h"
#include "exchange/fetch/program_directory.h"
#include "platform/user_message.h"

bool CTarnwickApp::LoadHelperLibrary() {
    FreeHelperLibrary();
    const std::string path = (fetch::ProgramDirectory() / fetch::kHelperLibraryFile).string();
    // An absolute path keeps the dynamic loader from searching anywhere else.
    void* module = path.front() == '/' ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (module == nullptr) {
        platform::ShowMessage(fetch::kHelperMissingText, platform::MessageButtons::Ok);
        return false;
    }
    auto function = reinterpret_cast<GetHtml3Function>(dlsym(module, fetch::kHelperFunctionName));
    if (function == nullptr) {
        dlclose(module);
        platform::ShowMessage(fetch::kHelperFunctionMissingText, platform::MessageButtons::Ok);
        return false;
    }
    helperModule_ = module;
    getHtml3_ = function;
    return true;
}

void CTarnwickApp::FreeHelperLibrary() {
    getHtml3_ = nullptr;
    if (helperModule_ != nullptr) dlclose(helperModule_);
    helperModule_ = nullptr;
}

std::string CTarnwickApp::FetchPage(const std::string& url) {
    if (getHtml3_ == nullptr) return "";
    std::vector<char> buffer(fetch::kPageBufferSize, '\0');
    if (getHtml3_(url.c_str(), buffer.data(), fetch::kPageBufferSize) != 200) return "";
    return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}
