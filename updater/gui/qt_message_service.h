// The updater's message boxes: the texts the update check shows, as Qt boxes
// owned by the updater's dialog and titled like it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/user_message.h"

class UpdaterMessageService final : public platform::UserMessageService {
public:
    explicit UpdaterMessageService(QWidget* owner) : owner_(owner) {}

    // On the user-interface thread directly; from any other thread the
    // caller waits until the user has answered.
    platform::MessageAnswer Show(const platform::UserMessage& message) override;

private:
    platform::MessageAnswer ShowHere(const platform::UserMessage& message);

    QPointer<QWidget> owner_;
};
