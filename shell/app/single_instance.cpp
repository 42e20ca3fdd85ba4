/*
 * Finds, or becomes, this user's running instance over a local socket. A starting process connects
 * with a two-second wait and keeps the connection only when the peer's user id matches its own; it
 * then writes the raise request and disconnects. The running instance listens on the socket and
 * removes a leftover socket file only when no instance of this user answers on it. It calls the
 * raise callback for incoming data that contains the word.
 */
#include "shell/app/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/socket_peer.h"

namespace app {
namespace {

constexpr char kRaiseRequest[] = "raise\n";
constexpr int kConnectTimeoutMs = 2000;

}  // namespace

QString InstanceSocketPath(const QString& productName) {
    // For a product named Foo and user id 1000, the name is Foo-1000.instance.
    const QString name = QString("%1-%2.instance").arg(productName).arg(::getuid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // An unset or relative runtime directory is ignored, and Qt's temp folder is used instead.
    const QString directory = runtime.startsWith('/') ? QString::fromLocal8Bit(runtime) : QDir::tempPath();
    return QDir(directory).filePath(name);
}

// An unknown peer counts as foreign, so a connection whose owner cannot be read is dropped.
bool IsOwnInstance(std::optional<uid_t> peer, uid_t self) { return peer.has_value() && *peer == self; }

std::unique_ptr<QLocalSocket> ConnectToRunningInstance(const QString& socketPath) {
    return ConnectToRunningInstanceOf(socketPath, platform::CurrentUser());
}

std::unique_ptr<QLocalSocket> ConnectToRunningInstanceOf(const QString& socketPath, uid_t user) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    if (!socket->waitForConnected(kConnectTimeoutMs)) return nullptr;
    if (!IsOwnInstance(platform::SocketPeerUser(static_cast<int>(socket->socketDescriptor())), user)) return nullptr;
    return socket;
}

void AskToRaise(QLocalSocket& instance) {
    instance.write(kRaiseRequest);
    // The write is waited for before disconnecting so that the request actually leaves; no reply
    // is read.
    instance.waitForBytesWritten(kConnectTimeoutMs);
    instance.disconnectFromServer();
}

InstanceMark::InstanceMark(QObject* parent) : QObject(parent) {}

InstanceMark::~InstanceMark() = default;

bool InstanceMark::Listen(const QString& socketPath, std::function<void()> raise) {
    raise_ = std::move(raise);
    server_ = std::make_unique<QLocalServer>();
    // Only this user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Listening fails while the path exists. The start is refused only if this user's instance
    // answers; otherwise the file is removed and listening is tried once more.
    if (!server_->listen(socketPath)) {
        // A socket left by an instance that did not exit cleanly.
        if (ConnectToRunningInstance(socketPath)) return false;
        QLocalServer::removeServer(socketPath);
        if (!server_->listen(socketPath)) return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // All pending connections are drained, since one newConnection signal can stand for
        // several.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Each readyRead checks only the bytes read in that call, and the callback runs
                // once for every read that contains the word.
                if (socket->readAll().contains("raise") && raise_) raise_();
            });
            // The socket deletes itself after disconnecting, and the lambdas bound to it as
            // context go with it.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

}  // namespace app
