// The hand-over to the updater at every start: the update request block,
// written once and kept for the life of the process, and the updater
// started from the program directory as our direct child.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/update_block.h"

namespace app {

inline constexpr char kUpdaterProgram[] = "fennlow";
inline constexpr char kUpdaterCaption[] = "Veltram -在线升级程序";

// The block's three lines, md5list, failure and caption, joined by CR LF
// with none after the last (UTF-8; the writer stores it as GBK).
std::string UpdateRequestText(const std::string& md5ListUrl, const std::string& failureUrl);

// The md5 list's address: the build's, unless the override variable holds
// an https address or an http address of this machine (loopback). Nothing
// else, no setting and no server answer, chooses it.
std::string UpdateListAddress();

class UpdateHandOver {
public:
    explicit UpdateHandOver(std::string blockName = platform::UpdateBlockName());

    // Writes the block and, when that worked, starts the updater by its
    // absolute path in the program directory, with the block's name in its
    // environment. The start's result is ignored: a missing updater goes
    // unnoticed. True when the block was written; otherwise one line on
    // standard error says why.
    bool Run(const std::filesystem::path& programDirectory);

    // Removes the block (at exit).
    void Release() { writer_.reset(); }

private:
    std::string blockName_;
    std::unique_ptr<platform::UpdateBlockWriter> writer_;
};

}  // namespace app
