// The feedback mail: the dialog's input checks, the mail it becomes, and the
// worker that sends it. Nothing here needs a window.
#pragma once

#include <optional>
#include <string>

#include "exchange/mail/smtp_sender.h"
#include "platform/report_channel.h"
#include "platform/version_info.h"

namespace mail {

inline constexpr char kFeedbackSubject[] = "用户咨询与反馈";
inline constexpr char kNoTextMessage[] = "请先输入您的咨询问题或者反馈意见！";
inline constexpr char kNoContactMessage[] = "请至少输入一种联系方式，以便我们和您取得联系！";
inline constexpr char kBadContactMessage[] = "联系方式中不能含有换行或控制字符，请重新输入！";
inline constexpr char kSentMessage[] = "信息已经成功投递，我们会尽快与您取得联系！";
inline constexpr char kNotSentMessage[] = "信息未能投递成功，请检查网络连接后重试，或者直接联系我们的在线客服。";

// What the worker sends: a copy of the dialog's texts, so the dialog may
// close or change them while the mail goes out.
struct FeedbackJob {
    platform::ReportWindow window;  // gets WM_FEEDBACK_RESULT, wParam 1 sent / 0 failed
    std::string text;
    std::string email;
    std::string number;  // QQ or mobile number
};

enum class FeedbackInput { Ok, NoText, NoContact, BadContact };

// Trims the three texts in place and checks them in the dialog's order.
FeedbackInput CheckFeedbackInput(std::string& text, std::string& email, std::string& number);
// The box text of a refusal; empty for Ok.
const char* FeedbackInputMessage(FeedbackInput input);

// The e-mail field is the reply-to address when its first '@' or '.' stands
// after its first character.
bool EmailIsReplyAddress(const std::string& email);

// The mail body, lines ending in CR LF.
std::string BuildFeedbackBody(const FeedbackJob& job, const platform::VersionSource& version);

// Where the mail goes and how to log in. Server, port and recipients are
// fixed by the build; the account and password come from the user's
// configuration file ($XDG_CONFIG_HOME/tarnwick/mail.conf, lines
// key=value: account, password, and for a private server server, port,
// sender, ca_file). Without an account and a password there is nothing
// to send with. The file holds the password: one that is a link, not this
// user's or open to group or others is refused with a line on stderr.
std::optional<SmtpSettings> LoadMailSettings();

MailMessage BuildFeedbackMail(const FeedbackJob& job, const SmtpSettings& settings,
                              const platform::VersionSource& version);

// The worker: sends the mail and reports WM_FEEDBACK_RESULT to the job's
// window. Returns whether the mail went out.
bool FeedbackMailThreadProc(const FeedbackJob& job);

}  // namespace mail
