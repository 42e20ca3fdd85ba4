#include "platform/update_block.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>

using namespace platform;

namespace {

// A name of this test process only, so runs never meet the real block.
std::string UniqueBlockName() {
    static std::atomic<int> counter{0};
    return "/tw-update-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A block made by hand, as somebody else might leave it.
void MakeRawBlock(const std::string& name, mode_t mode, off_t size, const std::string& text) {
    const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchmod(fd, mode), 0);  // past the umask
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// Another account of the machine (nobody) that creates the name first, as
// anybody may in the shared directory. False when it could not.
constexpr uid_t kOtherUser = 65534;
bool OtherUserTakesName(const std::string& name, const std::string& text) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
        const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::ftruncate(fd, kUpdateBlockSize) != 0 ||
            ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
            ::_exit(3);
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The raw text and owner of a block, read past the trust checks.
struct RawBlock {
    uid_t owner = 0;
    std::string text;
};
std::optional<RawBlock> ReadRawBlock(const std::string& name) {
    const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    RawBlock block;
    char bytes[64] = {};
    if (::fstat(fd, &info) == 0 && ::pread(fd, bytes, sizeof bytes - 1, 0) >= 0) {
        block.owner = info.st_uid;
        block.text = bytes;
    }
    ::close(fd);
    return block;
}

class UpdateBlock : public ::testing::Test {
protected:
    void TearDown() override { ::shm_unlink(name.c_str()); }
    std::string name = UniqueBlockName();
};

}  // namespace

TEST_F(UpdateBlock, WrittenTextReadsBackAsGbk) {
    UpdateBlockWriter writer(name);
    ASSERT_TRUE(writer.Write("md5list=https://h/2/md5list.txt\r\ncaption=Veltram -在线升级程序"));
    // "在线升级程序" in GBK.
    EXPECT_EQ(ReadUpdateBlock(name), std::optional<std::string>("md5list=https://h/2/md5list.txt\r\ncaption=Veltram -"
                                                                "\xD4\xDA\xCF\xDF\xC9\xFD\xBC\xB6\xB3\xCC\xD0\xF2"));

    struct stat info {};
    const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fstat(fd, &info), 0);
    ::close(fd);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(kUpdateBlockSize));
}

TEST_F(UpdateBlock, WriterRemovesItsBlockAtTheEnd) {
    {
        UpdateBlockWriter writer(name);
        ASSERT_TRUE(writer.Write("a=1"));
        EXPECT_TRUE(ReadUpdateBlock(name).has_value());
    }
    EXPECT_FALSE(ReadUpdateBlock(name).has_value());
}

TEST_F(UpdateBlock, StaleBlockOfOursIsReplaced) {
    MakeRawBlock(name, 0600, kUpdateBlockSize, "md5list=old-and-longer-than-the-new-text");
    UpdateBlockWriter writer(name);
    ASSERT_TRUE(writer.Write("md5list=new"));
    EXPECT_EQ(ReadUpdateBlock(name), std::optional<std::string>("md5list=new"));
}

TEST_F(UpdateBlock, TextMustFitWithItsZero) {
    UpdateBlockWriter writer(name);
    EXPECT_FALSE(writer.Write(std::string(kUpdateBlockSize, 'x')));
    EXPECT_FALSE(ReadUpdateBlock(name).has_value());
    EXPECT_TRUE(writer.Write(std::string(kUpdateBlockSize - 1, 'x')));
    EXPECT_EQ(ReadUpdateBlock(name)->size(), kUpdateBlockSize - 1);
}

TEST_F(UpdateBlock, UntrustedBlocksCountAsNone) {
    struct Case {
        const char* name;
        mode_t mode;
        off_t size;
        bool readable;
    };
    const Case cases[] = {
        // name               mode   size                  readable
        {"ours, private", 0600, kUpdateBlockSize, true},
        {"read-only to all", 0644, kUpdateBlockSize, true},
        {"group-writable", 0620, kUpdateBlockSize, false},
        {"world-writable", 0606, kUpdateBlockSize, false},
        {"too small", 0600, 16, false},
        {"too large", 0600, 2 * kUpdateBlockSize, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRawBlock(name, c.mode, c.size, "a=1");
        EXPECT_EQ(ReadUpdateBlock(name).has_value(), c.readable);
        ::shm_unlink(name.c_str());
    }
    EXPECT_FALSE(ReadUpdateBlock(name).has_value());  // missing
}

TEST_F(UpdateBlock, TextWithoutZeroEndsAtTheBlockEnd) {
    MakeRawBlock(name, 0600, kUpdateBlockSize, std::string(kUpdateBlockSize, 'v'));
    EXPECT_EQ(ReadUpdateBlock(name)->size(), kUpdateBlockSize);
}

// The usual name is predictable: another user who creates it first must not
// keep our block from being written (and the updater from being started).
TEST_F(UpdateBlock, NameHeldByAnotherUserGivesAFreshUnguessableName) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_TRUE(OtherUserTakesName(name, "md5list=https://elsewhere/"));

    std::string fresh;
    {
        UpdateBlockWriter writer(name);
        ASSERT_TRUE(writer.Write("md5list=https://h/2/md5list.txt")) << writer.Error();
        fresh = writer.Name();
        // The asked-for name, '-' and 32 random hex digits.
        ASSERT_EQ(fresh.size(), name.size() + 33) << fresh;
        EXPECT_EQ(fresh.rfind(name + "-", 0), 0u) << fresh;
        EXPECT_EQ(fresh.find_first_not_of("0123456789abcdef", name.size() + 1), std::string::npos) << fresh;
        EXPECT_EQ(ReadUpdateBlock(fresh), std::optional<std::string>("md5list=https://h/2/md5list.txt"));
        // The other user's block is no block of ours, and it is left as it was.
        EXPECT_FALSE(ReadUpdateBlock(name).has_value());
        const std::optional<RawBlock> other = ReadRawBlock(name);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->owner, kOtherUser);
        EXPECT_EQ(other->text, "md5list=https://elsewhere/");

        // A second writer draws another name: nothing to guess from the first.
        UpdateBlockWriter second(name);
        ASSERT_TRUE(second.Write("a=1"));
        EXPECT_NE(second.Name(), fresh);
        EXPECT_EQ(second.Name().rfind(name + "-", 0), 0u);
    }
    // Ours go with the writers; the other user's stays.
    EXPECT_FALSE(ReadRawBlock(fresh).has_value());
    ASSERT_TRUE(ReadRawBlock(name));
    EXPECT_EQ(ReadRawBlock(name)->owner, kOtherUser);
}

TEST_F(UpdateBlock, FailureSaysWhyAndNamesTheBlock) {
    struct Case {
        const char* label;
        std::string name;
        std::string text;
        std::string why;
    };
    const Case cases[] = {
        // label            block name         text                            why
        {"not a name", "/tw/not-a-block-name", "a=1", "cannot create /tw/not-a-block-name: "},
        {"too long", name, std::string(kUpdateBlockSize, 'x'), "the text does not fit in " + name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        UpdateBlockWriter writer(c.name);
        EXPECT_FALSE(writer.Write(c.text));
        EXPECT_EQ(writer.Error().rfind(c.why, 0), 0u) << writer.Error();
        EXPECT_EQ(writer.Name(), "");
    }
    UpdateBlockWriter writer(name);
    ASSERT_TRUE(writer.Write("a=1"));
    EXPECT_EQ(writer.Name(), name);
    EXPECT_EQ(writer.Error(), "");
}

// Both programs take the block's name from the same variable, so the main
// program and the updater it starts meet in one block.
TEST(UpdateBlockName, OverrideOnlyWhenItIsASharedMemoryName) {
    // Without an override each user has a block of their own.
    const std::string users = "/morvathsoft.live.update-" + std::to_string(::geteuid());
    // clang-format off
    struct Case { const char* value; std::string want; };  // value nullptr: unset
    const Case cases[] = {
        // variable     name used
        {nullptr,       users},
        {"/tw-test-1",  "/tw-test-1"},
        {"",            users},
        {"/",           users},
        {"tw-test",     users},
        {"/a/b",        users},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            ::setenv(kUpdateBlockOverrideVariable, c.value, 1);
        else
            ::unsetenv(kUpdateBlockOverrideVariable);
        EXPECT_EQ(UpdateBlockName(), c.want);
    }
    ::unsetenv(kUpdateBlockOverrideVariable);
}
