// An alternate signal stack for one thread, so that a fault handler still
// runs when the thread has used up its own stack. Every thread needs one of
// its own: a new thread starts without.
#pragma once

#include <cstddef>

namespace platform {

// Installs a fresh stack for the calling thread and takes it down again when
// it goes, which must happen on the same thread. A thread that already has
// one keeps it.
class ThreadSignalStack {
public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

    // True when this object installed the thread's stack.
    bool Installed() const { return memory_ != nullptr; }

private:
    void* memory_ = nullptr;  // guard page, then the stack
    std::size_t size_ = 0;
};

}  // namespace platform
