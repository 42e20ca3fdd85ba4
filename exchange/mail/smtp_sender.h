// One mail sent through SMTP with libcurl. The connection is upgraded with
// STARTTLS before anything else is said and the server's certificate is
// verified, so the login never travels in the clear; a server that offers no
// TLS is refused.
#pragma once

#include <string>
#include <vector>

namespace mail {

struct SmtpSettings {
    std::string host;
    int port = 25;
    std::string account;   // login name, also the sender's display name
    std::string password;  // never logged
    std::string senderAddress;
    std::vector<std::string> recipients;
    std::string caFile;        // empty: the system's trusted certificates
    long timeoutSeconds = 60;  // the whole exchange
};

struct MailMessage {
    std::string fromName;
    std::string fromAddress;
    std::string replyTo;
    std::vector<std::string> to;
    std::string subject;  // UTF-8
    std::string body;     // UTF-8, lines ending in CR LF
    std::string xMailer;
    int priority = 3;
};

// The message as it goes over the wire: headers, then the body as a GB2312
// text part in Base64 (UTF-8 when the text holds characters GBK lacks).
// Header values holding CR, LF or another control character are refused:
// the result is empty.
std::string ComposeMessage(const MailMessage& message, const std::string& dateHeader);

// True when the server accepted the message for delivery.
bool SendMail(const SmtpSettings& settings, const MailMessage& message);

// True when the text holds no control character (CR, LF, tab, DEL...).
bool IsSafeHeaderValue(const std::string& text);

}  // namespace mail
