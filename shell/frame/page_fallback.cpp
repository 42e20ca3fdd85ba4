#include "shell/frame/page_fallback.h"

#include <algorithm>
#include <cstdio>

namespace frame {
namespace {

// A server's address may hold anything; the note stays one line.
std::string OneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return line;
}

}  // namespace

bool ShowPageSomeWay(const std::string& url, const std::vector<PageShower>& ways) {
    std::vector<std::string> reasons;
    for (const PageShower& way : ways) {
        if (!way) continue;
        std::string why;
        if (way(url, &why)) return true;
        // Both ways refuse an address that is no web address: say it once.
        if (!why.empty() && std::find(reasons.begin(), reasons.end(), why) == reasons.end()) reasons.push_back(why);
    }
    std::string line = "tarnwick: cannot show " + OneLine(url) + ": ";
    if (reasons.empty()) line += "nothing here can show a web page";
    for (std::size_t i = 0; i < reasons.size(); ++i) line += (i == 0 ? "" : " and ") + reasons[i];
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

}  // namespace frame
