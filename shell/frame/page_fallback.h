// Showing a web page from the frame: in the browser popup where one can
// start, else through the desktop's opener. A page that neither can show
// would otherwise open nothing without a word, so that case is written to
// standard error, here and nowhere else.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace frame {

// One way to show a page: true when it did; otherwise `whyNot` says why.
using PageShower = std::function<bool(const std::string& url, std::string* whyNot)>;

// Tries the ways in turn (an empty one is passed over) until one shows the
// page. When none does, one line on standard error names the address and
// each reason: "tarnwick: cannot show URL: WHY and WHY". True when shown.
bool ShowPageSomeWay(const std::string& url, const std::vector<PageShower>& ways);

}  // namespace frame
