// HTTP transfers of the updater on curlpp. Downloaded files are checked only
// against an MD5 that comes over the same channel, so the channel itself must
// be trusted: https with peer and host verification, no redirects; plain http
// only to a loopback address.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace updater {

struct TransferLimits {
    long connectTimeoutSeconds = 20;
    // A transfer slower than this many bytes per second for that many
    // seconds is cut off and counts as a transfer error.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 30;
    // However steadily it trickles, a whole transfer ends after this long.
    long totalTimeoutSeconds = 15 * 60;
    std::size_t maxListBytes = 4 * 1024 * 1024;
    std::size_t maxFileBytes = 512 * 1024 * 1024;
};

// True for https addresses, and for http to 127.0.0.0/8, ::1 or localhost.
bool IsAllowedTransferUrl(const std::string& url);

// Both throw curlpp::RuntimeError (libcurl's error text) for failed
// transfers, time-outs and a list or file over its size cap, and curlpp::LogicError
// for an address they refuse. They return the HTTP status.
long DownloadToString(const std::string& url, const TransferLimits& limits, std::string& body);
long DownloadToFile(const std::string& url, const TransferLimits& limits, const std::filesystem::path& target);

}  // namespace updater
