// Addresses of this machine. Plain http is trusted only there: nothing on
// the way between us and a loopback server can change what it sends.
#pragma once

#include <string_view>

namespace platform {

// "localhost", an IPv4 address in 127.0.0.0/8 or "[::1]", as a URL parser
// gives the host.
bool IsLoopbackHost(std::string_view host);

// An openable http address with no user part whose host is loopback.
bool IsLoopbackHttpAddress(std::string_view address);

// An openable https address.
bool IsHttpsAddress(std::string_view address);

// An openable https address, or a loopback http address.
bool IsHttpsOrLoopbackAddress(std::string_view address);

}  // namespace platform
