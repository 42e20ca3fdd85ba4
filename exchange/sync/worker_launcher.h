// Starts worker threads and lets the program join them at exit, so no
// worker outlives the objects it uses. Join only after every report target
// has gone: a worker blocked in a send to a live window would never end.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace exchange {

// What a window shows when its worker could not be started.
inline constexpr char kWorkerNotStartedText[] = "无法启动后台任务，请重新启动程序。";

class WorkerLauncher {
public:
    // Makes the thread that runs a worker's body; throws std::system_error
    // (or std::bad_alloc) when none can be had, as std::thread does.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    WorkerLauncher() = default;
    ~WorkerLauncher() { JoinAll(); }
    WorkerLauncher(const WorkerLauncher&) = delete;
    WorkerLauncher& operator=(const WorkerLauncher&) = delete;

    // Runs the routine on a new thread; false once JoinAll has begun or
    // when no thread can be created, and then nothing of it is kept.
    bool Start(std::function<void()> routine);
    // Tests make thread creation fail through it; an empty starter restores
    // std::thread.
    void SetThreadStarter(ThreadStarter starter);
    // Waits for every worker started so far and refuses new ones.
    void JoinAll();
    // The same within a time limit; false when a worker was still running
    // at the end (it is left alone: the caller must not free what it uses).
    bool JoinAllFor(std::chrono::milliseconds limit);
    std::size_t RunningCount() const;

private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    void ReapFinishedLocked();

    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::list<Worker> workers_;
    bool joining_ = false;
    ThreadStarter starter_;
};

// The program's launcher; start-up's exit joins it.
WorkerLauncher& Workers();

}  // namespace exchange
