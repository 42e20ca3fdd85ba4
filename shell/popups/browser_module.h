// The browser popup lives in a module of its own, libtarnwick_browser.so in
// the program directory, so that the program starts without the web
// engine's libraries. The program loads it when it shows its first page.
// The module exports one function with C linkage, which makes a popup.
#pragma once

class QDialog;
class QWidget;

namespace popups {

inline constexpr char kBrowserModuleFile[] = "libtarnwick_browser.so";

// The factory's name carries the version of this interface: a module built
// for another one lacks the name and is not used.
inline constexpr char kCreatePagePopupName[] = "tarnwick_create_page_popup_1";

// Makes the popup for one address as a hidden child of `parent` and starts
// loading the page; the popup shows itself once the page has loaded. Null
// when the address is no http or https address or no browser can run here.
// The caller owns the popup.
using CreatePagePopupFunction = QDialog* (*)(QWidget* parent, const char* url);

}  // namespace popups
