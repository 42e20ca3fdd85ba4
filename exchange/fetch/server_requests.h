// The five data-server requests. Values that are not numbers are
// percent-encoded, so an odd market, code or pool kind cannot change the
// query; ordinary values ("SS", "600000", "vpool") pass unchanged. A host
// holding white space, control characters or another URL part gives an
// empty URL, which no fetch can succeed on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fetch {

std::string LoginUrl(std::string_view host, int version, std::uint32_t client);
std::string CodeUrl(std::string_view host, int version, std::uint32_t client, int newestCodeDate);
std::string DividUrl(std::string_view host, int version, std::uint32_t client, std::string_view market,
                     std::string_view code, int first, int last);
std::string DailyUrl(std::string_view host, int version, std::uint32_t client, std::string_view market,
                     std::string_view code, int first, int last);
std::string PoolUrl(std::string_view host, int version, std::uint32_t client, std::string_view kind);

// Every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncode(std::string_view value);

// False for a host holding white space, control characters, a slash, a
// backslash, '?', '#' or '@' (a host is a name or address with an optional
// port, nothing more); an empty host passes (its fetch fails on its own).
bool IsUsableHost(std::string_view host);

}  // namespace fetch
