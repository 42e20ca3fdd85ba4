/*
 * Sends worker reports synchronously to a target that may already be gone. SendReport locks the
 * weak reference and calls Deliver, which reports whether the handler ran. The headless target
 * owns one thread running Loop, which takes queued calls in order and runs each with the mutex
 * released. A sender on any other thread queues a Call through Post and sleeps on the shared
 * condition variable until Loop or Close marks it done. One mutex guards the queue, closing_ and
 * every Call's flags.
 */
#include "platform/report_channel.h"

namespace platform {

bool SendReport(const ReportWindow& window, unsigned message, WParam wParam, LParam lParam) {
    // Locking keeps the target alive until Deliver returns, even if its owner drops it meanwhile;
    // an expired reference gives false with no call.
    std::shared_ptr<ReportTarget> target = window.lock();
    return target && target->Deliver(message, wParam, lParam);
}

HeadlessReportTarget::HeadlessReportTarget(Handler handler) : handler_(std::move(handler)) {
    // Started in the body, so Loop begins only after every member is initialised.
    thread_ = std::thread([this] { Loop(); });
}

HeadlessReportTarget::~HeadlessReportTarget() {
    // Close must come before join, because Loop returns only once it sees closing_.
    Close();
    if (thread_.joinable()) thread_.join();
}

void HeadlessReportTarget::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        // Each queued call is marked done with ran left false, so its waiting Post wakes and
        // returns false; a call Loop has already popped is not in the queue and finishes normally.
        for (auto& call : queue_) call->done = true;
        queue_.clear();
    }
    wake_.notify_all();
}

bool HeadlessReportTarget::Deliver(unsigned message, WParam wParam, LParam lParam) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        // Sent from inside a handler: run it at once, as a window would.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closing_) return false;
        }
        handler_(message, wParam, lParam);
        return true;
    }
    return Post([this, message, wParam, lParam] { handler_(message, wParam, lParam); });
}

bool HeadlessReportTarget::RunOnTargetThread(const std::function<void()>& task) {
    if (std::this_thread::get_id() == thread_.get_id()) {
        task();
        return true;
    }
    return Post(task);
}

bool HeadlessReportTarget::WaitUntilQueued(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Post, Loop and Close all notify wake_, so the count is rechecked on every queue change; the
    // trailing test turns a wake caused by Close into false.
    return wake_.wait_for(lock, timeout, [&] { return closing_ || queue_.size() >= count; }) && !closing_;
}

bool HeadlessReportTarget::Post(const std::function<void()>& run) {
    auto call = std::make_shared<Call>();
    call->run = run;
    std::unique_lock<std::mutex> lock(mutex_);
    if (closing_) return false;
    queue_.push_back(call);
    wake_.notify_all();
    // The Call is shared so the sender can still read done and ran after Loop or Close has dropped
    // it from the queue.
    wake_.wait(lock, [&] { return call->done; });
    return call->ran;
}

void HeadlessReportTarget::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (closing_) return;
        std::shared_ptr<Call> call = queue_.front();
        queue_.pop_front();
        // Unlocked while the call runs, so other senders can queue behind it, and a handler
        // calling Deliver (run inline) can take the mutex.
        lock.unlock();
        call->run();
        lock.lock();
        call->done = true;
        call->ran = true;
        wake_.notify_all();
    }
}

}  // namespace platform
