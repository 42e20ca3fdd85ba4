/*
 * Builds the data-server URLs by printf-style formatting. Each builder first checks the host and
 * gives an empty string when it is refused. Text values go through PercentEncode, while numbers
 * are formatted directly. StockUrl holds the shared shape of the divid and daily requests.
 */
#include "exchange/fetch/server_requests.h"

#include "platform/c_numbers.h"

namespace fetch {
namespace {

// The format must take host, version, client, market, code, first and last in this order, as both
// stock formats do.
std::string StockUrl(const char* format, std::string_view host, int version, std::uint32_t client,
                     std::string_view market, std::string_view code, int first, int last) {
    if (!IsUsableHost(host)) return "";
    return platform::CFormat(format, std::string(host).c_str(), version, client, PercentEncode(market).c_str(),
                             PercentEncode(code).c_str(), first, last);
}

}  // namespace

bool IsUsableHost(std::string_view host) {
    // Beyond white space and controls: a path, query, fragment, user part or
    // backslash would make the request another page or carry credentials.
    for (unsigned char c : host)
        if (c <= 0x20 || c == 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    return true;
}

std::string PercentEncode(std::string_view value) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps bytes above 0x7f from going negative, so hex is indexed 0 to 15 only.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble comes first, then the low one: a space, 0x20, becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string LoginUrl(std::string_view host, int version, std::uint32_t client) {
    if (!IsUsableHost(host)) return "";
    // client prints with %u, so a 32-bit value above the int range stays positive.
    return platform::CFormat("http://%s/login.php?vrsn=%d&code=%u&from=1", std::string(host).c_str(), version, client);
}

std::string CodeUrl(std::string_view host, int version, std::uint32_t client, int newestCodeDate) {
    if (!IsUsableHost(host)) return "";
    return platform::CFormat("http://%s/code.php?vrsn=%d&code=%u&pdate=%d", std::string(host).c_str(), version, client,
                             newestCodeDate);
}

std::string DividUrl(std::string_view host, int version, std::uint32_t client, std::string_view market,
                     std::string_view code, int first, int last) {
    return StockUrl("http://%s/divid.php?vrsn=%d&code=%u&mrkt=%s&stck=%s&frst=%d&last=%d", host, version, client,
                    market, code, first, last);
}

std::string DailyUrl(std::string_view host, int version, std::uint32_t client, std::string_view market,
                     std::string_view code, int first, int last) {
    return StockUrl("http://%s/daily.php?vrsn=%d&code=%u&mrkt=%s&stck=%s&frst=%d&last=%d", host, version, client,
                    market, code, first, last);
}

std::string PoolUrl(std::string_view host, int version, std::uint32_t client, std::string_view kind) {
    if (!IsUsableHost(host)) return "";
    return platform::CFormat("http://%s/pool.php?vrsn=%d&code=%u&modl=%s", std::string(host).c_str(), version, client,
                             PercentEncode(kind).c_str());
}

}  // namespace fetch
