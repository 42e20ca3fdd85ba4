/*
 * Holds start-up's timestamp log and the browser flag edit. Marks are appended under one mutex:
 * the first mark fixes the zero point, and each later mark stores its offset from it. Marks
 * returns a copy of the log. The flag edit appends the no-stack-traces flag unless the flag is
 * already present as a whole word.
 */
#include "shell/app/startup_support.h"

#include <cstdlib>
#include <mutex>

#include "platform/update_block.h"

namespace app {
namespace {

std::mutex g_MarksMutex;
std::vector<StartupTimer::Mark_> g_Marks;
std::chrono::steady_clock::time_point g_FirstMark;

constexpr char kBrowserFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr std::string_view kNoFaultHandlersFlag = "--disable-in-process-stack-traces";

bool HasFlag(std::string_view flags, std::string_view flag) {
    for (std::size_t at = flags.find(flag); at != std::string_view::npos; at = flags.find(flag, at + 1)) {
        const std::size_t end = at + flag.size();
        // Only a whole space-separated word counts. In "--disable-in-process-stack-traces-x" the
        // match is followed by '-', so the search goes on from at + 1.
        if ((at == 0 || flags[at - 1] == ' ') && (end == flags.size() || flags[end] == ' ')) return true;
    }
    return false;
}

}  // namespace

std::string UpdateBlockName() { return platform::UpdateBlockName(); }

std::string BrowserFlagsKeepingFaultHandlers(std::string_view existing) {
    std::string flags(existing);
    if (HasFlag(existing, kNoFaultHandlersFlag)) return flags;
    // A separating space is added after an existing value: "--a" becomes "--a
    // --disable-in-process-stack-traces". An empty value gets the flag alone.
    if (!flags.empty() && flags.back() != ' ') flags += ' ';
    flags += kNoFaultHandlersFlag;
    return flags;
}

void KeepFaultHandlersFromBrowser() {
    const char* existing = std::getenv(kBrowserFlagsVariable);
    ::setenv(kBrowserFlagsVariable, BrowserFlagsKeepingFaultHandlers(existing ? existing : "").c_str(), 1);
}

void StartupTimer::Mark(const char* step) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(g_MarksMutex);
    // The first mark therefore records an offset of zero.
    if (g_Marks.empty()) g_FirstMark = now;
    g_Marks.emplace_back(step, now - g_FirstMark);
}

std::vector<StartupTimer::Mark_> StartupTimer::Marks() {
    std::lock_guard<std::mutex> lock(g_MarksMutex);
    return g_Marks;
}

}  // namespace app
