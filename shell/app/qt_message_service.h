// The program's message boxes: shown on the user-interface thread, the
// calling worker blocked until the user answers. Once shutdown has begun
// every call answers at once with the cautious choice, so no worker can
// wait on a box that will never be shown.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/user_message.h"

class QObject;

namespace app {

class QtMessageService final : public platform::UserMessageService {
public:
    // The receiver lives on the user-interface thread (the application object).
    explicit QtMessageService(QObject* uiThreadObject);

    platform::MessageAnswer Show(const platform::UserMessage& message) override;

    // Later calls, and workers still waiting for a box not yet shown,
    // get the cautious answer.
    void BeginShutdown();

    // The box's title: the product name.
    static platform::MessageAnswer ShowBox(const platform::UserMessage& message);

private:
    QObject* uiThreadObject_;
    std::mutex mutex_;
    std::condition_variable answered_;
    bool shuttingDown_ = false;
};

// The program's one service: installed through the platform layer, shut
// down at exit (before the workers are joined) and then uninstalled.
void InstallQtMessageService(QObject* uiThreadObject);
void ShutdownQtMessageService();

}  // namespace app
