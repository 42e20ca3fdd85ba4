// Synchronous reports from a worker to a window, in the manner of a window
// message: the send returns only after the target's handler has returned,
// so the handler may read the whole report block without a lock. A handler
// must never wait for a worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// The receiving end of a window. The GUI implements it over its window
// object; HeadlessReportTarget serves tests and non-GUI runs.
class ReportTarget {
public:
    virtual ~ReportTarget() = default;
    // Runs the handler on the target's own thread (directly when called
    // there) and returns after it has returned; false when the target is gone
    // or closing and the handler did not run.
    virtual bool Deliver(unsigned message, WParam wParam, LParam lParam) = 0;
};

// What a report block names as its window: a weak reference, so a closed
// window makes every later send a no-op.
using ReportWindow = std::weak_ptr<ReportTarget>;

// True when the target's handler ran.
bool SendReport(const ReportWindow& window, unsigned message, WParam wParam, LParam lParam);

// A target with its own thread standing in for the user-interface thread.
// Destroying it fails the pending sends and every later one.
class HeadlessReportTarget final : public ReportTarget {
public:
    using Handler = std::function<void(unsigned message, WParam wParam, LParam lParam)>;

    explicit HeadlessReportTarget(Handler handler);
    ~HeadlessReportTarget() override;

    bool Deliver(unsigned message, WParam wParam, LParam lParam) override;

    // Stops taking messages; pending and later sends return false.
    void Close();
    // Runs a task on the target's thread and waits for it (test set-up).
    bool RunOnTargetThread(const std::function<void()>& task);
    // Waits until at least count sends are queued behind the one being
    // handled (test set-up); false at the time-out or once closing.
    bool WaitUntilQueued(std::size_t count, std::chrono::milliseconds timeout);

private:
    struct Call {
        std::function<void()> run;
        bool done = false;
        bool ran = false;
    };
    bool Post(const std::function<void()>& run);
    void Loop();

    Handler handler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Call>> queue_;
    bool closing_ = false;
    std::thread thread_;
};

}  // namespace platform
