// The update request block: a small shared-memory text through which the
// main program tells the updater where the md5 list lies. The text is
// key=value lines joined by CR LF, NUL-terminated, GBK inside the block.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The block's name is this with the user id after a '-': each user of the
// machine has a block of their own. The name can be guessed, so another user
// may create it first; the writer then takes a fresh name that cannot be
// guessed and the main program hands that name to the updater.
inline constexpr char kUpdateBlockName[] = "/morvathsoft.live.update";
inline constexpr std::size_t kUpdateBlockSize = 4096;

// Names another block in place of the user's. Both programs read it (the
// updater inherits it from the main program), so a test's pair meets in a
// block of its own beside a real instance.
inline constexpr char kUpdateBlockOverrideVariable[] = "TARNWICK_UPDATE_BLOCK";

// kUpdateBlockName + "-" + the user id, unless the override variable holds
// a valid shared-memory name: one leading slash and no other.
std::string UpdateBlockName();

// Creates the block for the life of this object (the main program keeps it
// until it exits) and removes it again on destruction.
class UpdateBlockWriter {
public:
    explicit UpdateBlockWriter(std::string name = UpdateBlockName());
    ~UpdateBlockWriter();
    UpdateBlockWriter(const UpdateBlockWriter&) = delete;
    UpdateBlockWriter& operator=(const UpdateBlockWriter&) = delete;

    // Creates the block readable and writable by the user only, after
    // removing a stale block of the same user, and writes the UTF-8 text as
    // GBK with its terminating zero. When another user holds the name, the
    // block goes under the name, a '-' and 32 random hex digits instead.
    // False when the block cannot be created, or the text has no GBK form or
    // does not fit; nothing is left behind then, and Error() says why.
    bool Write(std::string_view utf8_text);

    // The name the block was written under; empty while there is none.
    const std::string& Name() const { return written_; }

    // Why the last Write failed, naming the block; empty after a success.
    const std::string& Error() const { return error_; }

private:
    void Remove();
    int CreateBlock();

    std::string name_;
    std::string written_;
    std::string error_;
    int fd_ = -1;
};

// The block's text up to its terminating zero (GBK, as stored), or nullopt
// when there is no block we can trust: missing, not owned by the current
// user, writable by anybody else, or not of the block's size.
std::optional<std::string> ReadUpdateBlock(const std::string& name = UpdateBlockName());

}  // namespace platform
