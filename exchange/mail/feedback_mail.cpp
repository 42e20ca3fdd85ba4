/*
 * Checks the feedback dialog's input, builds the mail, and on a worker sends it and reports the
 * result to the dialog window. CheckFeedbackInput rewrites its fields trimmed and picks the
 * message to show. LoadMailSettings lays the per-user config file over built-in defaults.
 * FeedbackMailThreadProc runs LoadMailSettings, BuildFeedbackMail and SendMail in that order, then
 * reports 1 or 0 with WM_FEEDBACK_RESULT.
 */
#include "exchange/mail/feedback_mail.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/c_numbers.h"
#include "platform/fixed_addresses.h"
#include "platform/private_file.h"
#include "platform/report_messages.h"

namespace mail {
namespace {

std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string VersionText(const std::optional<platform::VersionQuad>& v) {
    if (!v) return "";
    return platform::CFormat("%d.%d.%d.%d", (*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

std::filesystem::path MailConfigFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise HOME's .config is used, and when
    // neither is absolute the path is empty.
    if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "tarnwick" / "mail.conf";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    return std::filesystem::path(home) / ".config" / "tarnwick" / "mail.conf";
}

}  // namespace

FeedbackInput CheckFeedbackInput(std::string& text, std::string& email, std::string& number) {
    text = Trimmed(text);
    // Whitespace-only text returns here, before email and number are trimmed.
    if (text.empty()) return FeedbackInput::NoText;
    email = Trimmed(email);
    number = Trimmed(number);
    // Lengths in bytes of the entered text, as the dialog always counted them.
    if (email.size() + number.size() < 5) return FeedbackInput::NoContact;
    // The contact fields go into mail headers: no line breaks or controls.
    if (!IsSafeHeaderValue(email) || !IsSafeHeaderValue(number)) return FeedbackInput::BadContact;
    return FeedbackInput::Ok;
}

const char* FeedbackInputMessage(FeedbackInput input) {
    switch (input) {
        case FeedbackInput::NoText:
            return kNoTextMessage;
        case FeedbackInput::NoContact:
            return kNoContactMessage;
        case FeedbackInput::BadContact:
            return kBadContactMessage;
        case FeedbackInput::Ok:
            break;
    }
    return "";
}

bool EmailIsReplyAddress(const std::string& email) {
    // True when the first @ or point comes after the first byte: x@y and a.b pass, @y and abc do
    // not.
    const auto at = email.find_first_of("@.");
    return at != std::string::npos && at > 0;
}

std::string BuildFeedbackBody(const FeedbackJob& job, const platform::VersionSource& version) {
    std::string body;
    if (EmailIsReplyAddress(job.email)) body += "可直接回复至" + job.email + "\r\n";
    const auto product = version.ProductVersion();
    const auto file = version.FileVersion();
    body += "产品版本信息:";
    // Nothing follows the label unless both the product and the file versions are known.
    if (product && file) body += "产品版本 " + VersionText(product) + ", 文件版本 " + VersionText(file);
    body += "\r\n";
    body += "电子邮件地址:" + job.email + "\r\n";
    body += "QQ号或手机号:" + job.number + "\r\n";
    body += "咨询问题如下:\r\n\r\n" + job.text;
    return body;
}

std::optional<SmtpSettings> LoadMailSettings() {
    SmtpSettings settings;
    settings.host = platform::kMailServerHost;
    settings.port = platform::kMailServerPort;
    settings.senderAddress = platform::kMailSenderAddress;
    for (const char* r : platform::kFeedbackRecipients) settings.recipients.emplace_back(r);

    const auto path = MailConfigFile();
    // Without a config path there are no settings at all; the defaults above are not returned on
    // their own.
    if (path.empty()) return std::nullopt;
    // It holds the password: only a file that nobody else can read or change.
    const platform::PrivateFile file = platform::ReadPrivateFile(path);
    // Only a refused file is explained on stderr; any other status but Read returns silently.
    if (file.status == platform::PrivateFile::Status::Refused)
        std::fprintf(stderr, "tarnwick: mail settings %s not used: %s\n", path.c_str(), file.reason.c_str());
    if (file.status != platform::PrivateFile::Status::Read) return std::nullopt;
    std::istringstream in(file.content);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of a CR LF line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        // Comments and lines without = are skipped, unknown keys are ignored, and a later
        // duplicate key overrides an earlier one.
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        const std::string key = Trimmed(line.substr(0, eq));
        const std::string value = Trimmed(line.substr(eq + 1));
        if (key == "account")
            settings.account = value;
        else if (key == "password")
            settings.password = value;
        else if (key == "server")
            settings.host = value;
        else if (key == "sender")
            settings.senderAddress = value;
        else if (key == "ca_file")
            settings.caFile = value;
        else if (key == "port") {
            const auto port = platform::ParseStrictInt(value);
            // A port that does not parse or lies outside 1 to 65535 keeps the default.
            if (port && *port > 0 && *port < 65536) settings.port = static_cast<int>(*port);
        }
    }
    // Settings without both an account and a password give nullopt.
    if (settings.account.empty() || settings.password.empty()) return std::nullopt;
    return settings;
}

MailMessage BuildFeedbackMail(const FeedbackJob& job, const SmtpSettings& settings,
                              const platform::VersionSource& version) {
    MailMessage message;
    message.fromName = settings.account;
    message.fromAddress = settings.senderAddress;
    // An email that fails the reply test falls back to the sender address.
    message.replyTo = EmailIsReplyAddress(job.email) ? job.email : settings.senderAddress;
    message.to = settings.recipients;
    message.subject = kFeedbackSubject;
    message.body = BuildFeedbackBody(job, version);
    message.xMailer = platform::kMailerText;
    message.priority = 3;
    return message;
}

bool FeedbackMailThreadProc(const FeedbackJob& job) {
    bool sent = false;
    if (const auto settings = LoadMailSettings()) {
        sent = SendMail(*settings, BuildFeedbackMail(job, *settings, platform::BuiltInVersionSource()));
    }
    // The result is reported whether or not settings were found: 1 when sent, 0 otherwise, with no
    // lParam.
    platform::SendReport(job.window, platform::WM_FEEDBACK_RESULT, sent ? 1 : 0, 0);
    return sent;
}

}  // namespace mail
