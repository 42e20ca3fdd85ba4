/*
 * ThreadSignalStack gives the calling thread an alternate signal stack of at least 64 KiB when it
 * has none, reports that through Installed, and takes the stack away when the object goes. A
 * thread that already has a stack keeps it, and Installed is then false.
 */
#include "platform/signal_stack.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

namespace {

// Reads the calling thread's alternate stack; SS_DISABLE in ss_flags means none is set.
stack_t Current() {
    stack_t stack{};
    ::sigaltstack(nullptr, &stack);
    return stack;
}

// A thread as it starts without a sanitizer, which gives every thread a
// stack of its own: none. The sanitizer's comes back at the end.
class WithoutStack {
public:
    WithoutStack() : previous_(Current()) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }
    ~WithoutStack() {
        if ((previous_.ss_flags & SS_DISABLE) == 0) ::sigaltstack(&previous_, nullptr);
    }

private:
    stack_t previous_;
};

TEST(ThreadSignalStack, EachThreadGetsItsOwnUntilTheObjectGoes) {
    std::thread([] {
        WithoutStack none;
        ASSERT_TRUE(Current().ss_flags & SS_DISABLE);
        void* first = nullptr;
        {
            platform::ThreadSignalStack stack;
            EXPECT_TRUE(stack.Installed());
            const stack_t now = Current();
            EXPECT_FALSE(now.ss_flags & SS_DISABLE);
            EXPECT_GE(now.ss_size, 64u * 1024u);
            first = now.ss_sp;
            // The inner thread makes its own object while the first is still alive, and gets a
            // different stack.
            std::thread([first] {
                WithoutStack none;
                platform::ThreadSignalStack other;
                EXPECT_NE(Current().ss_sp, first);
            }).join();
        }
        EXPECT_TRUE(Current().ss_flags & SS_DISABLE);
    }).join();
}

TEST(ThreadSignalStack, AThreadWithAStackKeepsIt) {
    std::thread([] {
        WithoutStack none;
        // Static storage keeps the buffer off the thread's own stack and alive past the block.
        alignas(16) static char own[64 * 1024];
        stack_t mine{};
        mine.ss_sp = own;
        mine.ss_size = sizeof own;
        ASSERT_EQ(::sigaltstack(&mine, nullptr), 0);
        {
            platform::ThreadSignalStack stack;
            EXPECT_FALSE(stack.Installed());
            EXPECT_EQ(Current().ss_sp, own);
        }
        EXPECT_EQ(Current().ss_sp, own);
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
    }).join();
}

}  // namespace
