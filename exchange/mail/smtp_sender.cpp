/*
 * Builds one plain-text mail and hands it to libcurl's SMTP upload. ComposeMessage refuses any
 * header value holding a control character, then writes the headers, encoding non-ASCII names and
 * subjects as encoded words. The body is converted to GBK when possible, otherwise left in UTF-8,
 * and written as wrapped Base64. SendMail checks the settings and composes the text with the
 * current UTC date. It then feeds that text to libcurl through ReadUpload, whose Upload counts the
 * bytes already handed over.
 */
#include "exchange/mail/smtp_sender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/base64.h"
#include "platform/text_encoding.h"

namespace mail {
namespace {

// RFC 2047 encoded word for a header text that is not plain ASCII.
std::string EncodedWord(const std::string& utf8) {
    // ASCII text passes unchanged; otherwise the converted GBK bytes are used when the conversion
    // succeeds, and the UTF-8 bytes when it fails.
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return utf8;
    if (auto gbk = platform::Utf8ToGbk(utf8)) return "=?GB2312?B?" + platform::Base64Encode(*gbk) + "?=";
    return "=?UTF-8?B?" + platform::Base64Encode(utf8) + "?=";
}

// An empty display name gives the bare address in angle brackets; the address itself is never
// encoded.
std::string Mailbox(const std::string& name, const std::string& address) {
    if (name.empty()) return "<" + address + ">";
    return EncodedWord(name) + " <" + address + ">";
}

// Base64 in lines of 76 characters, as mail transports expect.
std::string WrappedBase64(const std::string& bytes) {
    // Example: a 100-byte body encodes to 136 characters, written as a 76-character line and a
    // 60-character line, each ending CR LF; an empty body gives no lines at all.
    const std::string text = platform::Base64Encode(bytes);
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 76) out += text.substr(i, 76) + "\r\n";
    return out;
}

std::string RfcDate() {
    char buffer[64];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills tm in UTC, which is why the zone is written as +0000; the name tables are
    // indexed by tm_wday 0 to 6 and tm_mon 0 to 11.
    gmtime_r(&now, &tm);
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

struct Upload {
    std::string text;
    std::size_t sent = 0;
};

std::size_t ReadUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    // libcurl offers size*count bytes of room; at most what is left is copied, and once sent
    // reaches the text's size n is 0, which ends the upload.
    const std::size_t n = std::min(size * count, upload->text.size() - upload->sent);
    std::memcpy(buffer, upload->text.data() + upload->sent, n);
    upload->sent += n;
    return n;
}

struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

// Tab counts as a control character too, so a tab-holding header value is refused, as are CR and
// LF that would start a new header line.
bool IsSafeHeaderValue(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

std::string ComposeMessage(const MailMessage& message, const std::string& dateHeader) {
    std::vector<std::string> values = {message.fromName, message.fromAddress, message.replyTo,
                                       message.subject,  message.xMailer,     dateHeader};
    values.insert(values.end(), message.to.begin(), message.to.end());
    for (const auto& v : values) {
        // One unsafe value, including any recipient or the date, empties the whole result;
        // SendMail treats the empty string as the refusal.
        if (!IsSafeHeaderValue(v)) return "";
    }

    std::string to;
    for (const auto& address : message.to) to += (to.empty() ? "" : ", ") + ("<" + address + ">");
    std::string charset = "GB2312";
    std::string body;
    if (auto gbk = platform::Utf8ToGbk(message.body)) {
        body = *gbk;
    } else {
        charset = "UTF-8";
        body = message.body;
    }

    std::string out;
    out += "Date: " + dateHeader + "\r\n";
    out += "From: " + Mailbox(message.fromName, message.fromAddress) + "\r\n";
    out += "To: " + to + "\r\n";
    if (!message.replyTo.empty()) out += "Reply-To: <" + message.replyTo + ">\r\n";
    out += "Subject: " + EncodedWord(message.subject) + "\r\n";
    out += "X-Mailer: " + message.xMailer + "\r\n";
    out += "X-Priority: " + std::to_string(message.priority) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=\"" + charset + "\"\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    out += WrappedBase64(body);
    return out;
}

bool SendMail(const SmtpSettings& settings, const MailMessage& message) {
    if (settings.host.empty() || settings.account.empty() || settings.password.empty() || settings.recipients.empty() ||
        !IsSafeHeaderValue(settings.host) || !IsSafeHeaderValue(settings.senderAddress))
        return false;
    for (const auto& r : settings.recipients) {
        if (!IsSafeHeaderValue(r)) return false;
    }
    // libcurl reads the composed text through upload's address until curl_easy_perform returns, so
    // upload must stay in this scope.
    Upload upload{ComposeMessage(message, RfcDate())};
    if (upload.text.empty()) return false;

    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return false;
    CURL* h = curl.get();
    const std::string url = "smtp://" + settings.host + ":" + std::to_string(settings.port);
    std::unique_ptr<curl_slist, CurlListDeleter> recipients;
    for (const auto& r : settings.recipients) {
        curl_slist* grown = curl_slist_append(recipients.get(), ("<" + r + ">").c_str());
        if (grown == nullptr) return false;
        // curl_slist_append returns the list's head, which after the first append is the pointer
        // already owned; releasing first keeps reset from freeing the list it is about to hold
        // again. On a failed append the old list stays owned and is freed.
        recipients.release();
        recipients.reset(grown);
    }
    const std::string from = "<" + settings.senderAddress + ">";

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS is required before the login; verification stays on.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_USERNAME, settings.account.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, settings.password.c_str());
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    // NOSIGNAL keeps libcurl's timeouts from using signals, as a worker thread needs;
    // CONNECTTIMEOUT bounds only the connect, TIMEOUT the whole exchange.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, settings.timeoutSeconds);
    // Loopback hosts skip any proxy taken from the environment.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    return curl_easy_perform(h) == CURLE_OK;
}

}  // namespace mail
