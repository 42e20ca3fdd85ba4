#include "platform/signal_stack.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace platform {
namespace {

// Room for the crash reporter's handler and the unwinder it calls.
constexpr std::size_t kMinimumStack = 64 * 1024;

}  // namespace

ThreadSignalStack::ThreadSignalStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t stack = std::max<std::size_t>(kMinimumStack, SIGSTKSZ);
    const std::size_t size = page + (stack + page - 1) / page * page;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return;
    // A handler that overruns its stack faults on the guard instead of
    // writing over whatever lies below.
    ::mprotect(memory, page, PROT_NONE);
    stack_t ours{};
    ours.ss_sp = static_cast<char*>(memory) + page;
    ours.ss_size = size - page;
    if (::sigaltstack(&ours, nullptr) != 0) {
        ::munmap(memory, size);
        return;
    }
    memory_ = memory;
    size_ = size;
}

ThreadSignalStack::~ThreadSignalStack() {
    if (memory_ == nullptr) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    // Freed only once the thread no longer uses it.
    if (::sigaltstack(&off, nullptr) == 0) ::munmap(memory_, size_);
}

}  // namespace platform
