#include "shell/common/qt_report_target.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <vector>

namespace shell {
namespace {

std::atomic<bool> g_ShutdownBegun{false};

// Every live target, so shutdown can release the workers waiting on them.
std::mutex g_TargetsMutex;
std::vector<std::weak_ptr<QtReportTarget>> g_Targets;

void Register(const std::shared_ptr<QtReportTarget>& target) {
    std::lock_guard<std::mutex> lock(g_TargetsMutex);
    std::erase_if(g_Targets, [](const auto& t) { return t.expired(); });
    g_Targets.push_back(target);
}

}  // namespace

QtReportTarget::QtReportTarget(QObject* receiver, Handler handler)
    : receiver_(receiver), receiverThread_(receiver->thread()), mailbox_(new QObject), handler_(std::move(handler)) {
    mailbox_->moveToThread(receiverThread_);
}

std::shared_ptr<QtReportTarget> QtReportTarget::Create(QObject* receiver, Handler handler) {
    std::shared_ptr<QtReportTarget> target(new QtReportTarget(receiver, std::move(handler)));
    std::weak_ptr<QtReportTarget> weak = target;
    // A destroyed receiver drops its queued calls: release their senders.
    QObject::connect(receiver, &QObject::destroyed, [weak] {
        if (auto t = weak.lock()) t->Close();
    });
    Register(target);
    if (g_ShutdownBegun) target->Close();
    return target;
}

QtReportTarget::~QtReportTarget() {
    Close();
    // The last holder may be a worker: the mailbox goes on its own thread.
    mailbox_->deleteLater();
}

bool QtReportTarget::IsClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

void QtReportTarget::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        // A handler that has begun (it may be what closes us) still finishes
        // its call; the others are released undelivered.
        std::erase_if(pending_, [](const std::shared_ptr<Call>& call) {
            if (call->running) return false;
            call->done = true;
            return true;
        });
    }
    finished_.notify_all();
}

bool QtReportTarget::Deliver(unsigned message, platform::WParam wParam, platform::LParam lParam) {
    if (QThread::currentThread() == receiverThread_) {
        // Sent on the window's own thread: run it at once, as a window would.
        if (IsClosed() || g_ShutdownBegun || receiver_.isNull()) return false;
        handler_(message, wParam, lParam);
        return true;
    }

    auto call = std::make_shared<Call>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_ || g_ShutdownBegun) return false;
        pending_.push_back(call);
    }
    std::weak_ptr<QtReportTarget> weak = weak_from_this();
    const bool queued = QMetaObject::invokeMethod(
        mailbox_,
        [weak, call, message, wParam, lParam] {
            if (auto self = weak.lock()) self->RunQueued(call, message, wParam, lParam);
        },
        Qt::QueuedConnection);

    std::unique_lock<std::mutex> lock(mutex_);
    if (!queued) {
        pending_.remove(call);
        return false;
    }
    finished_.wait(lock, [&] { return call->done; });
    return call->ran;
}

void QtReportTarget::RunQueued(const std::shared_ptr<Call>& call, unsigned message, platform::WParam wParam,
                               platform::LParam lParam) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (call->done || closed_ || g_ShutdownBegun) return;  // released already
        call->running = true;
    }
    handler_(message, wParam, lParam);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        call->done = true;
        call->ran = true;
        pending_.remove(call);
    }
    finished_.notify_all();
}

void BeginReportShutdown() {
    g_ShutdownBegun = true;
    std::vector<std::shared_ptr<QtReportTarget>> live;
    {
        std::lock_guard<std::mutex> lock(g_TargetsMutex);
        for (const auto& t : g_Targets) {
            if (auto target = t.lock()) live.push_back(std::move(target));
        }
        g_Targets.clear();
    }
    for (const auto& target : live) target->Close();
}

bool ReportShutdownBegun() { return g_ShutdownBegun; }

}  // namespace shell
