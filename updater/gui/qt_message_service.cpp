#include "updater/gui/qt_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

QMessageBox::Icon BoxIcon(platform::MessageIcon icon) {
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

platform::MessageAnswer UpdaterMessageService::Show(const platform::UserMessage& message) {
    if (QThread::currentThread() == qApp->thread()) return ShowHere(message);
    platform::MessageAnswer answer = platform::CautiousAnswer(message.buttons);
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ShowHere(message); }, Qt::BlockingQueuedConnection);
    return answer;
}

platform::MessageAnswer UpdaterMessageService::ShowHere(const platform::UserMessage& message) {
    QMessageBox box(BoxIcon(message.icon), owner_ ? owner_->windowTitle() : QStringLiteral("在线升级"),
                    QString::fromStdString(message.text), QMessageBox::NoButton, owner_);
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
            return platform::CautiousAnswer(message.buttons);
    }
}
