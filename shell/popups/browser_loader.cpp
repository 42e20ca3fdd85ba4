#include "shell/popups/browser_loader.h"

#include <dlfcn.h>

#include <QDialog>
#include <cstdio>

#include "exchange/fetch/program_directory.h"
#include "platform/process_launch.h"
#include "shell/popups/browser_sandbox.h"

namespace popups {

CreatePagePopupFunction LoadBrowserModule() {
    // User-interface thread only.
    static CreatePagePopupFunction create = nullptr;
    if (create != nullptr) return create;
    const std::string path = (fetch::ProgramDirectory() / kBrowserModuleFile).string();
    // An absolute path keeps the dynamic loader from searching anywhere else.
    void* module = path.front() == '/' ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (module == nullptr) {
        const char* error = dlerror();
        std::fprintf(stderr, "tarnwick: no browser popup: %s\n", error != nullptr ? error : path.c_str());
        return nullptr;
    }
    create = reinterpret_cast<CreatePagePopupFunction>(dlsym(module, kCreatePagePopupName));
    // A loaded module is never closed, not even one without the factory: the
    // web engine it brought in keeps process-wide state until exit.
    if (create == nullptr)
        std::fprintf(stderr, "tarnwick: no browser popup: %s lacks %s\n", path.c_str(), kCreatePagePopupName);
    return create;
}

}  // namespace popups

bool ShowPageInPopup(QWidget* frame, QDialog*& popup, const std::string& url, std::string* whyNot) {
    delete popup;  // the next page replaces the previous popup
    popup = nullptr;
    const char* why = nullptr;
    popups::CreatePagePopupFunction create = nullptr;
    if (!platform::IsOpenableWebAddress(url))
        why = platform::kNotOpenableAddressReason;
    else if (!EmbeddedBrowserCanStart())
        why = "the embedded browser cannot start as root";
    else if ((create = popups::LoadBrowserModule()) == nullptr)
        why = "the embedded browser's module cannot be loaded";
    else if ((popup = create(frame, url.c_str())) == nullptr)
        why = "the browser popup cannot be created";
    if (why != nullptr && whyNot != nullptr) *whyNot = why;
    return why == nullptr;
}
