// One message box of either program, modal on the calling (user-interface)
// thread. The text is shown as plain text: some texts come from a server.
#pragma once

#include <QString>

#include "platform/user_message.h"

class QWidget;

namespace shell {

// The answer of the button pressed; closing the box without a button gives
// the cautious answer.
platform::MessageAnswer ShowMessageBox(const platform::UserMessage& message, const QString& title,
                                       QWidget* owner = nullptr);

}  // namespace shell
