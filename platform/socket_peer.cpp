/*
 * Reads the peer's credentials through SO_PEERCRED on a connected local socket, and gives this
 * process's effective user id to compare against.
 */
#include "platform/socket_peer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform {

std::optional<uid_t> SocketPeerUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return std::nullopt;
    return peer.uid;
}

uid_t CurrentUser() { return ::geteuid(); }

}  // namespace platform
