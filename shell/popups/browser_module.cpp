// The module's one export: the factory of the browser popup.
#include "shell/popups/browser_module.h"

#include <memory>
#include <type_traits>

#include "shell/popups/html_view_dlg.h"

extern "C" __attribute__((visibility("default"))) QDialog* tarnwick_create_page_popup_1(QWidget* parent,
                                                                                        const char* url) {
    // The popup stays owned here until Create succeeds; after a failure it is destroyed on return,
    // and the caller gets null.
    auto popup = std::make_unique<CHtmlViewDlg>(parent);
    // A null address is passed on as the empty text.
    popup->SetUrl(url != nullptr ? url : "");
    if (!popup->Create()) return nullptr;
    return popup.release();
}

// The build fails if the exported signature and the type the loader casts to ever differ.
static_assert(std::is_same_v<decltype(&tarnwick_create_page_popup_1), popups::CreatePagePopupFunction>);
