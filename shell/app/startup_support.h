// Small pieces start-up shares with its tests and benchmark: the update
// block's name, the exit code, and the times at which start-up passed its
// steps.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The update block's name: platform::UpdateBlockName, which the updater
// reads too.
std::string UpdateBlockName();

// The code ExitInstance returns: the main loop's result, or what ended
// start-up early.
void SetExitCode(int code);

// Start-up's steps as they pass, measured from the first mark.
class StartupTimer {
public:
    using Mark_ = std::pair<std::string, std::chrono::steady_clock::duration>;
    static void Mark(const char* step);
    static std::vector<Mark_> Marks();
};

}  // namespace app
