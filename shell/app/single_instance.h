// One running instance per user: the running instance listens on a local
// socket named after the product under $XDG_RUNTIME_DIR; a later start
// connects to it, asks it to raise its window, and ends.
#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace app {

// The socket's full path: $XDG_RUNTIME_DIR/<product>-<uid>.instance, or
// under /tmp with the user id when there is no runtime directory.
QString InstanceSocketPath(const QString& productName);

// A connection to the running instance; nullptr when none answers.
std::unique_ptr<QLocalSocket> ConnectToRunningInstance(const QString& socketPath);

// Asks the instance at the other end to restore and raise its window.
void AskToRaise(QLocalSocket& instance);

// The mark of the running instance: raise() runs on every later start.
class InstanceMark : public QObject {
public:
    explicit InstanceMark(QObject* parent = nullptr);
    ~InstanceMark() override;

    // Listens on the socket, replacing a stale one that nobody answers on.
    bool Listen(const QString& socketPath, std::function<void()> raise);

private:
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> raise_;
};

}  // namespace app
