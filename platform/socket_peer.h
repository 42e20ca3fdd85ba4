// Who is at the other end of a local socket.
#pragma once

#include <sys/types.h>

#include <optional>

namespace platform {

// The effective user id of the process at the other end of a connected
// local socket (the one that listened, seen from the connecting side);
// nullopt when the system does not tell.
std::optional<uid_t> SocketPeerUser(int socket);

// This process's effective user id.
uid_t CurrentUser();

}  // namespace platform
