#include "shell/app/update_handover.h"

#include <cstdio>
#include <cstdlib>

#include "platform/fixed_addresses.h"
#include "platform/loopback_address.h"
#include "platform/process_launch.h"

namespace app {

std::string UpdateRequestText(const std::string& md5ListUrl, const std::string& failureUrl) {
    return "md5list=" + md5ListUrl + "\r\nfailure=" + failureUrl + "\r\ncaption=" + kUpdaterCaption;
}

std::string UpdateListAddress() {
    const char* value = std::getenv(platform::kUpdateListOverrideVariable);
    // Plain http only to this machine: the updater trusts every file the
    // list names by an MD5 that comes over the same channel.
    if (value != nullptr && platform::IsHttpsOrLoopbackAddress(value)) return value;
    return platform::kUpdateListUrl;
}

UpdateHandOver::UpdateHandOver(std::string blockName) : blockName_(std::move(blockName)) {}

bool UpdateHandOver::Run(const std::filesystem::path& programDirectory) {
    writer_ = std::make_unique<platform::UpdateBlockWriter>(blockName_);
    if (!writer_->Write(UpdateRequestText(UpdateListAddress(), platform::kFullInstallerUrl))) {
        // Without a block the updater would find nothing to do: it is not
        // started, and the user learns why it never runs.
        std::fprintf(stderr, "tarnwick: the updater is not started: %s\n", writer_->Error().c_str());
        writer_.reset();
        return false;
    }
    // Never through a search path or the working directory: only the
    // updater beside this program is started. The block's name goes with
    // it, since another user may hold the usual one.
    if (programDirectory.is_absolute())
        platform::LaunchChild(programDirectory / kUpdaterProgram, {}, {},
                              {{platform::kUpdateBlockOverrideVariable, writer_->Name()}});
    return true;
}

}  // namespace app
