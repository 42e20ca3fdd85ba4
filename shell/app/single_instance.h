// One running instance per user: the running instance listens on a local
// socket named after the product under $XDG_RUNTIME_DIR; a later start
// connects to it, asks it to raise its window, and ends. Only a socket that
// this user listens on counts: in a shared folder another user could take
// the name first.
#pragma once

#include <sys/types.h>

#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

namespace app {

// The socket's full path: $XDG_RUNTIME_DIR/<product>-<uid>.instance, or
// under /tmp with the user id when there is no runtime directory.
QString InstanceSocketPath(const QString& productName);

// Whether the process listening on the socket, of user `peer` (nullopt when
// unknown), is an instance of user `self`.
bool IsOwnInstance(std::optional<uid_t> peer, uid_t self);

// A connection to this user's running instance; nullptr when none answers
// or another user listens on the socket.
std::unique_ptr<QLocalSocket> ConnectToRunningInstance(const QString& socketPath);
// The same for the instance of the given user.
std::unique_ptr<QLocalSocket> ConnectToRunningInstanceOf(const QString& socketPath, uid_t user);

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
