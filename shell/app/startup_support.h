// Small pieces start-up shares with its tests and benchmark: the update
// block's name, the exit code, the embedded browser's start flags, and the
// times at which start-up passed its steps.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// The update block's name: platform::UpdateBlockName, which the updater
// reads too.
std::string UpdateBlockName();

// The code ExitInstance returns: the main loop's result, or what ended
// start-up early.
void SetExitCode(int code);

// The embedded browser's engine would put its own handlers on the fault
// signals the first time a page opens, and a later crash would leave no
// report. `existing` with the flag that stops it appended (once).
std::string BrowserFlagsKeepingFaultHandlers(std::string_view existing);

// Applies that to the browser's flag variable; before the application
// object and any browser exist.
void KeepFaultHandlersFromBrowser();

// Start-up's steps as they pass, measured from the first mark.
class StartupTimer {
public:
    using Mark_ = std::pair<std::string, std::chrono::steady_clock::duration>;
    static void Mark(const char* step);
    static std::vector<Mark_> Marks();
};

}  // namespace app
