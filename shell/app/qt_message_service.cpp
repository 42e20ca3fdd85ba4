#include "shell/app/qt_message_service.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <memory>

#include "shell/app/process_objects.h"

namespace app {
namespace {

QMessageBox::Icon IconOf(platform::MessageIcon icon) {
    switch (icon) {
        case platform::MessageIcon::Information:
            return QMessageBox::Information;
        case platform::MessageIcon::Warning:
            return QMessageBox::Warning;
        case platform::MessageIcon::Error:
            return QMessageBox::Critical;
        case platform::MessageIcon::Question:
            return QMessageBox::Question;
        case platform::MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtMessageService::QtMessageService(QObject* uiThreadObject) : uiThreadObject_(uiThreadObject) {}

platform::MessageAnswer QtMessageService::ShowBox(const platform::UserMessage& message) {
    QMessageBox box(IconOf(message.icon), QString::fromStdString(g_ProductName), QString::fromStdString(message.text));
    // Texts may come from a server (news): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName("MessageBox");
    switch (message.buttons) {
        case platform::MessageButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case platform::MessageButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case platform::MessageButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return platform::MessageAnswer::Ok;
        case QMessageBox::Yes:
            return platform::MessageAnswer::Yes;
        case QMessageBox::No:
            return platform::MessageAnswer::No;
        case QMessageBox::Cancel:
            return platform::MessageAnswer::Cancel;
        default:
            break;
    }
    // Closed without a button: the cautious choice.
    return platform::CautiousAnswer(message.buttons);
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
    if (QThread::currentThread() == uiThreadObject_->thread()) return ShowBox(message);

    // The box runs on the user-interface thread; the worker waits for its
    // answer, or for shutdown, whichever comes first.
    struct Pending {
        platform::UserMessage message;
        platform::MessageAnswer answer;
        bool done = false;
    };
    auto pending = std::make_shared<Pending>(Pending{message, cautious});
    QMetaObject::invokeMethod(
        uiThreadObject_,
        [this, pending] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (shuttingDown_) return;
            }
            const platform::MessageAnswer answer = ShowBox(pending->message);
            std::lock_guard<std::mutex> lock(mutex_);
            pending->answer = answer;
            pending->done = true;
            answered_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait(lock, [&] { return pending->done || shuttingDown_; });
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
