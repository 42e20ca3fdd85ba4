// The Qt side of the report channel: a worker's report runs the window's
// handler on the window's own thread and the worker waits until it returned.
// Closing the target (the window going away, or the program shutting down)
// releases every waiting worker with "not delivered", so no worker can hang
// on a window that will never answer.
#pragma once

#include <QPointer>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "platform/report_channel.h"

class QObject;
class QThread;

namespace shell {

class QtReportTarget final : public platform::ReportTarget, public std::enable_shared_from_this<QtReportTarget> {
public:
    using Handler = std::function<void(unsigned message, platform::WParam wParam, platform::LParam lParam)>;

    // The receiver's thread runs the handler. The window keeps the returned
    // pointer and hands its workers a ReportWindow made from it; the target
    // closes itself when the receiver is destroyed.
    static std::shared_ptr<QtReportTarget> Create(QObject* receiver, Handler handler);
    ~QtReportTarget() override;

    // Called on the receiver's thread: runs the handler at once. From any
    // other thread: queues the call and waits. False when closed.
    bool Deliver(unsigned message, platform::WParam wParam, platform::LParam lParam) override;

    // Pending and later reports are not delivered. Call it on the receiver's
    // thread, e.g. when the window closes.
    void Close();
    bool IsClosed() const;

private:
    struct Call {
        bool running = false;  // the handler has begun: only its end finishes the call
        bool done = false;
        bool ran = false;
    };

    QtReportTarget(QObject* receiver, Handler handler);
    void RunQueued(const std::shared_ptr<Call>& call, unsigned message, platform::WParam wParam,
                   platform::LParam lParam);

    QPointer<QObject> receiver_;  // read on the receiver's thread only
    QThread* receiverThread_;
    // Queued calls go to this object of our own on the receiver's thread, so
    // a worker never touches the receiver, which its thread may be deleting.
    QObject* mailbox_;
    Handler handler_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::list<std::shared_ptr<Call>> pending_;
    bool closed_ = false;
};

// From now on no report is delivered to any window: closes every target.
// Exit calls it before it joins the workers.
void BeginReportShutdown();
bool ReportShutdownBegun();

}  // namespace shell
