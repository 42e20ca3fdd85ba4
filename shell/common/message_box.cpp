/*
 * Shows a platform::UserMessage in a modal QMessageBox. The message's icon and button set are
 * mapped to Qt's, the box runs with exec, and the pressed standard button is mapped back to a
 * platform::MessageAnswer.
 */
#include "shell/common/message_box.h"

#include <QMessageBox>

namespace shell {
namespace {

// Maps the platform icon to Qt's; None, and any value the switch does not name, gives no icon.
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

platform::MessageAnswer ShowMessageBox(const platform::UserMessage& message, const QString& title, QWidget* owner) {
    // Created with no buttons; the switch below adds the set the message asks for.
    QMessageBox box(BoxIcon(message.icon), title, QString::fromStdString(message.text), QMessageBox::NoButton, owner);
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
    // exec returns the standard button that ended the box; only the four offered kinds map to an
    // answer directly.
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
    // Any other result, such as the box closed without a button, gives the answer
    // platform::CautiousAnswer chooses for the buttons offered.
    return platform::CautiousAnswer(message.buttons);
}

}  // namespace shell
