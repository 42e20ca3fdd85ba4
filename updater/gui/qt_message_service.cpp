/*
 * Shows the updater's messages as Qt message boxes, always on the user-interface thread.
 */
#include "updater/gui/qt_message_service.h"

#include <QApplication>
#include <QThread>

#include "shell/common/message_box.h"

platform::MessageAnswer UpdaterMessageService::Show(const platform::UserMessage& message) {
    if (QThread::currentThread() == qApp->thread()) return ShowHere(message);
    // Returned unchanged if the queued call never runs; the caller blocks until it has run, so the
    // lambda may capture locals by reference.
    platform::MessageAnswer answer = platform::CautiousAnswer(message.buttons);
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ShowHere(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

platform::MessageAnswer UpdaterMessageService::ShowHere(const platform::UserMessage& message) {
    return shell::ShowMessageBox(message, owner_ ? owner_->windowTitle() : QStringLiteral("在线升级"), owner_);
}
