// Showing a page in the browser popup, whose module is loaded on first use.
#pragma once

#include <string>

#include "shell/popups/browser_module.h"

namespace popups {

// The module's factory. The module is loaded by absolute path from the
// program directory on the first call and stays loaded; null when it cannot
// be loaded (the reason goes to standard error), and the next call tries
// again.
CreatePagePopupFunction LoadBrowserModule();

}  // namespace popups

// The frame's way to show a page: in a new popup that replaces the previous
// one. False when no popup can show it (no browser can start here, the
// module cannot be loaded, or the address is refused), and then `whyNot`,
// when given, says which; the caller then opens the page in the default
// browser.
bool ShowPageInPopup(QWidget* frame, QDialog*& popup, const std::string& url, std::string* whyNot = nullptr);
