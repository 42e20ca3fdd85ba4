/*
 * Carries a user message to a box on the user-interface thread and the answer back to the calling
 * thread. Show runs the box directly when called on the receiver's thread. From any other thread
 * it queues a closure onto the receiver and blocks on the condition variable until the closure
 * stores the answer or BeginShutdown sets the flag. One mutex guards the flag and each pending
 * answer. The installed service is a single file-level instance that stays alive after shutdown,
 * so late callers still get the cautious answer.
 */
#include "shell/app/qt_message_service.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <memory>

#include "shell/app/process_objects.h"
#include "shell/common/message_box.h"

namespace app {

QtMessageService::QtMessageService(QObject* uiThreadObject) : uiThreadObject_(uiThreadObject) {}

platform::MessageAnswer QtMessageService::ShowBox(const platform::UserMessage& message) {
    return shell::ShowMessageBox(message, QString::fromStdString(g_ProductName));
}

void QtMessageService::BeginShutdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    shuttingDown_ = true;
    answered_.notify_all();
}

platform::MessageAnswer QtMessageService::Show(const platform::UserMessage& message) {
    const platform::MessageAnswer cautious = platform::CautiousAnswer(message.buttons);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shuttingDown_) return cautious;
    }
    // On the receiver's own thread the box runs inline, because queueing the closure and then
    // waiting would block the very thread that must run it.
    if (QThread::currentThread() == uiThreadObject_->thread()) return ShowBox(message);

    // The box runs on the user-interface thread; the worker waits for its
    // answer, or for shutdown, whichever comes first.
    struct Pending {
        platform::UserMessage message;
        platform::MessageAnswer answer;
        bool done = false;
    };
    // The record is shared so that a worker released by shutdown can return while the queued
    // closure still holds it and writes to it.
    auto pending = std::make_shared<Pending>(Pending{message, cautious});
    QMetaObject::invokeMethod(
        uiThreadObject_,
        [this, pending] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Shutdown began before the closure ran, so no box is shown; BeginShutdown has
                // already woken the waiting worker.
                if (shuttingDown_) return;
            }
            // The box is shown without the lock held: its own event loop may run other closures
            // and Show calls that lock mutex_.
            const platform::MessageAnswer answer = ShowBox(pending->message);
            std::lock_guard<std::mutex> lock(mutex_);
            pending->answer = answer;
            pending->done = true;
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait(lock, [&] { return pending->done || shuttingDown_; });
    // An answer stored before shutdown began still wins over the cautious one.
    return pending->done ? pending->answer : cautious;
}

namespace {
std::unique_ptr<QtMessageService> g_Service;
}  // namespace

void InstallQtMessageService(QObject* uiThreadObject) {
    g_Service = std::make_unique<QtMessageService>(uiThreadObject);
    platform::InstallUserMessageService(g_Service.get());
}

void ShutdownQtMessageService() {
    // Stays installed: a worker still running gets its cautious answer from it.
    if (g_Service) g_Service->BeginShutdown();
}

}  // namespace app
