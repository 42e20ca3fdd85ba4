// The page fetch replaced for the fuzz targets: these definitions come
// before the fetch library on the link line, so the helper library's own
// object is never linked and every fetch answers with the fuzz input.
#include <string>

#include "exchange/fetch/helper_library.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string g_page;
}

namespace fuzzsupport {
void SetPage(std::string_view page) { g_page.assign(page.data(), page.size()); }
}  // namespace fuzzsupport

namespace fetch {
bool LoadHelperLibrary() { return true; }
void FreeHelperLibrary() {}
// As the real fetch: the page up to its first NUL.
std::string FetchPage(const std::string&) { return g_page.substr(0, g_page.find('\0')); }
}  // namespace fetch
