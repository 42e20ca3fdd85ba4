/*
 * Downloads through curlpp under an address policy. SplitUrl parses with libcurl's URL API,
 * IsAllowedTransferUrl accepts https or http to a loopback host, and Prepare enforces that policy
 * and sets the shared options on each handle before a download runs. The two downloads differ only
 * in where the write callback puts the bytes and how it applies the size cap. Each performs the
 * transfer, lets curlpp's exceptions through and returns the response code.
 */
#include "updater/transfer.h"

#include <curl/curl.h>

#include <curlpp/Easy.hpp>
#include <curlpp/Exception.hpp>
#include <curlpp/Infos.hpp>
#include <curlpp/Options.hpp>
#include <fstream>
#include <memory>

#include "platform/loopback_address.h"

namespace updater {
namespace {

using ProtocolsOption = curlpp::OptionTrait<std::string, CURLOPT_PROTOCOLS_STR>;

struct UrlParts {
    std::string scheme;
    std::string host;
};

bool SplitUrl(const std::string& url, UrlParts& parts) {
    // The URL handle is released by the unique_ptr on every return path.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* scheme = nullptr;
    char* host = nullptr;
    const bool ok = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                    curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        parts.scheme = scheme;
        parts.host = host;
    }
    // The strings libcurl handed out are freed whether or not both lookups succeeded; libcurl's
    // curl_free does nothing on a null pointer.
    curl_free(scheme);
    curl_free(host);
    return ok;
}

// Sets what every transfer shares: the address (refused unless allowed),
// only its own scheme, certificate checks, no redirects and the time-outs.
void Prepare(curlpp::Easy& easy, const std::string& url, const TransferLimits& limits) {
    UrlParts parts;
    // A LogicError, not a RuntimeError, so callers can tell a refused address from a failed
    // transfer.
    if (!SplitUrl(url, parts) || !IsAllowedTransferUrl(url)) throw curlpp::LogicError("address refused: " + url);
    easy.setOpt(curlpp::options::Url(url));
    // Limits libcurl to the scheme of this address, so the transfer cannot move to another
    // protocol.
    easy.setOpt(ProtocolsOption(parts.scheme));
    easy.setOpt(curlpp::options::FollowLocation(false));
    easy.setOpt(curlpp::options::SslVerifyPeer(true));
    // Value 2 requires the certificate's name to match the host.
    easy.setOpt(curlpp::options::SslVerifyHost(2L));
    easy.setOpt(curlpp::options::NoSignal(true));
    easy.setOpt(curlpp::options::ConnectTimeout(limits.connectTimeoutSeconds));
    easy.setOpt(curlpp::options::LowSpeedLimit(limits.lowSpeedBytesPerSecond));
    easy.setOpt(curlpp::options::LowSpeedTime(limits.lowSpeedSeconds));
    easy.setOpt(curlpp::options::Timeout(limits.totalTimeoutSeconds));
}

// The HTTP status of the last response, which both downloads return.
long ResponseCode(curlpp::Easy& easy) { return curlpp::infos::ResponseCode::get(easy); }

}  // namespace

bool IsAllowedTransferUrl(const std::string& url) {
    UrlParts parts;
    if (!SplitUrl(url, parts)) return false;
    if (parts.scheme == "https") return true;
    return parts.scheme == "http" && platform::IsLoopbackHost(parts.host);
}

long DownloadToString(const std::string& url, const TransferLimits& limits, std::string& body) {
    body.clear();
    curlpp::Easy easy;
    Prepare(easy, url, limits);
    // Returning less than offered makes libcurl end the transfer with an error.
    easy.setOpt(curlpp::options::WriteFunction([&body, &limits](char* data, size_t size, size_t count) -> size_t {
        const size_t bytes = size * count;
        // The cap is checked before appending. With a cap of 4,194,304 bytes, a body of 4,194,000
        // and a 500-byte chunk gives 4,194,500, so the callback returns 0 and the transfer fails.
        // body keeps what arrived before that chunk.
        if (body.size() + bytes > limits.maxListBytes) return 0;
        body.append(data, bytes);
        return bytes;
    }));
    easy.perform();
    return ResponseCode(easy);
}

long DownloadToFile(const std::string& url, const TransferLimits& limits, const std::filesystem::path& target) {
    curlpp::Easy easy;
    Prepare(easy, url, limits);
    // Opened only after Prepare has accepted the address, so a refused address never creates or
    // truncates the target. A failed transfer leaves a partial file for the caller to remove.
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    if (!file) throw curlpp::LogicError("cannot write " + target.string());
    // A length the server announces is refused up front; one it does not is
    // cut off by the callback.
    easy.setOpt(curlpp::options::MaxFileSizeLarge(static_cast<curl_off_t>(limits.maxFileBytes)));
    std::size_t written = 0;
    easy.setOpt(curlpp::options::WriteFunction([&](char* data, size_t size, size_t count) -> size_t {
        const size_t bytes = size * count;
        // A write error on the stream ends the transfer the same way the size cap does.
        if (written + bytes > limits.maxFileBytes || !file.write(data, static_cast<std::streamsize>(bytes))) return 0;
        written += bytes;
        return bytes;
    }));
    easy.perform();
    return ResponseCode(easy);
}

}  // namespace updater
