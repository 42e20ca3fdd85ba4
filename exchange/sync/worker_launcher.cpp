/*
 * Keeps every started worker thread in one list under one mutex, so the program can join them all
 * at exit. Start wraps each routine in a body that marks its list entry finished and wakes waiters
 * once the routine ends. Start also joins and drops entries that have already finished before it
 * adds a new one. Both join calls move the list out under the lock and join outside it, and once
 * either has set joining_, Start refuses new work.
 */
#include "exchange/sync/worker_launcher.h"

#include <exception>

#include "platform/signal_stack.h"

namespace exchange {

bool WorkerLauncher::Start(std::function<void()> routine) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (joining_) return false;
    ReapFinishedLocked();
    // std::list keeps each Worker at a fixed address through later insertions, erasures of other
    // entries and splices, so the body may keep this pointer until it ends.
    workers_.emplace_back();
    Worker* worker = &workers_.back();
    std::function<void()> body = [this, worker, routine = std::move(routine)] {
        {
            // The crash reporter's handler needs it when the worker's own
            // stack overflows.
            platform::ThreadSignalStack signalStack;
            routine();
        }
        // The flag is set under the mutex, so the predicate in JoinAllFor and RunningCount read it
        // consistently; the signal stack is already gone by then.
        std::lock_guard<std::mutex> done(mutex_);
        worker->finished = true;
        finished_.notify_all();
    };
    try {
        worker->thread = starter_ ? starter_(std::move(body)) : std::thread(std::move(body));
    } catch (const std::exception&) {  // std::system_error, std::bad_alloc
        workers_.pop_back();           // never ran: nobody will mark it finished
        return false;
    }
    return true;
}

void WorkerLauncher::SetThreadStarter(ThreadStarter starter) {
    std::lock_guard<std::mutex> lock(mutex_);
    starter_ = std::move(starter);
}

void WorkerLauncher::JoinAll() {
    std::list<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        joining_ = true;
        // Joining happens after the lock is released, because each finishing worker needs the
        // mutex to mark itself finished; joining while holding it would deadlock.
        workers.splice(workers.end(), workers_);
    }
    for (auto& worker : workers)
        if (worker.thread.joinable()) worker.thread.join();
}

bool WorkerLauncher::JoinAllFor(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    joining_ = true;
    // The predicate is checked under the lock on every wake-up and holds at once for an empty
    // list.
    const bool allEnded = finished_.wait_for(lock, limit, [this] {
        for (const auto& worker : workers_)
            if (!worker.finished) return false;
        return true;
    });
    // On timeout the workers stay in the list and joining_ stays set, so Start keeps refusing and
    // a later JoinAll can still join them.
    if (!allEnded) return false;
    std::list<Worker> workers;
    workers.splice(workers.end(), workers_);
    lock.unlock();
    for (auto& worker : workers)
        if (worker.thread.joinable()) worker.thread.join();
    return true;
}

std::size_t WorkerLauncher::RunningCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t running = 0;
    for (const auto& worker : workers_) running += worker.finished ? 0 : 1;
    return running;
}

void WorkerLauncher::ReapFinishedLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join();  // already past its last statement
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

WorkerLauncher& Workers() {
    // A function-local static is built once, thread-safely, on first call; its destructor joins at
    // static destruction.
    static WorkerLauncher launcher;
    return launcher;
}

}  // namespace exchange
