/*
 * Decides whether a web address is https, or plain http whose host is this machine's loopback
 * host. Both checks first require IsOpenableWebAddress and then compare the scheme without regard
 * to case. The http check cuts the authority out of the address, splits it into a bracketed or
 * plain host and an optional port, and hands the host to IsLoopbackHost.
 */
#include "platform/loopback_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/process_launch.h"

namespace platform {
namespace {

bool HasSchemeNoCase(std::string_view address, std::string_view scheme) {
    return address.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char s, char a) { return s == std::tolower(static_cast<unsigned char>(a)); });
}

bool IsPortPart(std::string_view rest) {
    if (rest.empty()) return true;
    // Only a colon with 1 to 5 digits passes: ":8080" does, ":" and ":123456" do not.
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return false;
    return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    return ::inet_pton(AF_INET, std::string(host).c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

bool IsLoopbackHttpAddress(std::string_view address) {
    constexpr std::string_view scheme = "http://";
    if (!IsOpenableWebAddress(address) || !HasSchemeNoCase(address, scheme)) return false;
    std::string_view authority = address.substr(scheme.size());
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // A user part would make the host something else than it looks.
    if (authority.empty() || authority.find_first_of("@\\") != std::string_view::npos) return false;
    // For "[::1]:8080", find(']') is 4, so hostEnd is 5 and the port part is ":8080"; with no ':'
    // hostEnd is npos and the whole authority is the host, and an authority starting with ':'
    // gives 0 and is refused.
    const std::size_t hostEnd = authority.front() == '[' ? authority.find(']') + 1 : authority.find(':');
    if (hostEnd == 0) return false;  // '[' without ']'
    const std::string_view host = authority.substr(0, hostEnd);
    return IsPortPart(hostEnd >= authority.size() ? std::string_view() : authority.substr(hostEnd)) &&
           IsLoopbackHost(host);
}

bool IsHttpsAddress(std::string_view address) {
    return IsOpenableWebAddress(address) && HasSchemeNoCase(address, "https://");
}

bool IsHttpsOrLoopbackAddress(std::string_view address) {
    return IsHttpsAddress(address) || IsLoopbackHttpAddress(address);
}

}  // namespace platform
