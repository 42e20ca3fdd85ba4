#include "shell/app/startup_support.h"

#include <mutex>

#include "platform/update_block.h"

namespace app {
namespace {

std::mutex g_MarksMutex;
std::vector<StartupTimer::Mark_> g_Marks;
std::chrono::steady_clock::time_point g_FirstMark;

}  // namespace

std::string UpdateBlockName() { return platform::UpdateBlockName(); }

void StartupTimer::Mark(const char* step) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(g_MarksMutex);
    if (g_Marks.empty()) g_FirstMark = now;
    g_Marks.emplace_back(step, now - g_FirstMark);
}

std::vector<StartupTimer::Mark_> StartupTimer::Marks() {
    std::lock_guard<std::mutex> lock(g_MarksMutex);
    return g_Marks;
}

}  // namespace app
