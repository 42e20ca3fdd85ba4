// The feedback mail: input checks, the reply-to rule, the body, and sending
// against a loopback SMTP server that requires STARTTLS.
#include "exchange/mail/feedback_mail.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/base64.h"
#include "platform/report_messages.h"
#include "platform/text_encoding.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

using mail::FeedbackInput;

class FixedVersion : public platform::VersionSource {
public:
    std::optional<platform::VersionQuad> ProductVersion() const override { return platform::VersionQuad{1, 1, 0, 6}; }
    std::optional<platform::VersionQuad> FileVersion() const override { return platform::VersionQuad{1, 1, 0, 5}; }
};

// Reports neither version, so the version line ends right after its label.
class NoVersion : public platform::VersionSource {
public:
    std::optional<platform::VersionQuad> ProductVersion() const override { return std::nullopt; }
    std::optional<platform::VersionQuad> FileVersion() const override { return std::nullopt; }
};

// Blank text gives NoText even when the contacts are fine. A line break or tab in either contact
// gives BadContact. A contact counts only after trimming: "12345" and the e-mail address pass,
// while the shorter trimmed values here give NoContact.
TEST(FeedbackInput, ChecksInTheDialogsOrder) {
    struct Case {
        const char* name;
        std::string text, email, number;
        FeedbackInput want;
    };
    const Case cases[] = {
        // name                 text        e-mail               number          expected
        {"no text", "  \r\n ", "a@b.cn", "12345", FeedbackInput::NoText},
        {"four characters", "问题", "a@b", "1", FeedbackInput::NoContact},
        {"five digits", "问题", "", "12345", FeedbackInput::Ok},
        {"trimmed to four", "问题", "  ab ", " 12 ", FeedbackInput::NoContact},
        {"address only", "问题", "me@example.cn", "", FeedbackInput::Ok},
        {"header injection", "问题", "a@b.cn\r\nBcc: x@y", "", FeedbackInput::BadContact},
        {"tab in number", "问题", "", "123\t45", FeedbackInput::BadContact},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mail::CheckFeedbackInput(c.text, c.email, c.number), c.want);
    }
    // Both texts are shown to the user as they stand, so a change to either one breaks this check.
    EXPECT_STREQ(mail::FeedbackInputMessage(FeedbackInput::NoContact),
                 "请至少输入一种联系方式，以便我们和您取得联系！");
    EXPECT_STREQ(mail::FeedbackInputMessage(FeedbackInput::NoText), "请先输入您的咨询问题或者反馈意见！");
}

// EmailIsReplyAddress is true when "@" or "." appears after the first character. So "me@..." and
// "a.b" qualify, while ".cn", "@example" and "" do not. Only a qualifying e-mail adds the leading
// reply line.
TEST(FeedbackBody, ReplyLineAndVersionLines) {
    struct Case {
        const char* name;
        std::string email;
        bool reply;
    };
    const Case cases[] = {
        // name              e-mail          reply-to is the field
        {"empty", "", false},
        {"at after first", "me@example.cn", true},
        {"dot at first", ".cn", false},
        {"at at first", "@example", false},
        {"dot after first", "a.b", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mail::EmailIsReplyAddress(c.email), c.reply);
        // The report target is left empty here, since building the body posts nothing.
        mail::FeedbackJob job{{}, "这是问题", c.email, "12345"};
        const std::string body = mail::BuildFeedbackBody(job, FixedVersion());
        // The lines are joined with CRLF, and the question text follows a blank line at the very
        // end.
        const std::string tail = "产品版本信息:产品版本 1.1.0.6, 文件版本 1.1.0.5\r\n电子邮件地址:" + c.email +
                                 "\r\nQQ号或手机号:12345\r\n咨询问题如下:\r\n\r\n这是问题";
        EXPECT_EQ(body, (c.reply ? "可直接回复至" + c.email + "\r\n" : std::string()) + tail);
    }
    mail::FeedbackJob job{{}, "t", "", "12345"};
    // With no versions the label is followed directly by CRLF. The label is six three-byte UTF-8
    // characters plus ":", 19 bytes, so 21 bytes covers it and the CRLF.
    EXPECT_EQ(mail::BuildFeedbackBody(job, NoVersion()).substr(0, 21), "产品版本信息:\r\n");
}

// A private configuration pointing at the loopback server.
class FeedbackSendTest : public ::testing::Test {
protected:
    // Points XDG_CONFIG_HOME at a temporary directory so the settings are read from
    // tarnwick/mail.conf inside it. TearDown restores the earlier value, and an empty earlier
    // value is treated as unset.
    void SetUp() override {
        previous_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    }
    void TearDown() override {
        if (previous_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
    }
    std::filesystem::path ConfigFile() const { return config_.path() / "tarnwick" / "mail.conf"; }
    // The old file is removed first so that a symbolic link or re-owned file left by an earlier
    // case is replaced by a fresh regular file. The mode is then set to 0600, which the loader
    // accepts.
    void WriteConfig(const std::string& text) {
        std::filesystem::create_directories(config_.path() / "tarnwick");
        std::filesystem::remove(ConfigFile());
        std::ofstream(ConfigFile()) << text;
        std::filesystem::permissions(ConfigFile(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // Fills in every setting the sender needs: account, password, the loopback address and port,
    // and the test server's certificate file as ca_file.
    void PointAt(const testsupport::SmtpTestServer& server) {
        WriteConfig("account=veltram\npassword=s3cret\nserver=127.0.0.1\nport=" + std::to_string(server.Port()) +
                    "\nca_file=" + server.CertificateFile().string() + "\n");
    }
    // The body starts after the first blank line. Its base64 lines are joined with CR dropped,
    // then decoded, then converted from GBK to UTF-8. A failure at any step yields "", so the
    // comparison fails instead of throwing.
    static std::string DecodedBody(const std::string& message) {
        const auto start = message.find("\r\n\r\n");
        std::string b64;
        std::istringstream lines(message.substr(start + 4));
        for (std::string line; std::getline(lines, line);) b64 += line.substr(0, line.find('\r'));
        const auto gbk = platform::Base64Decode(b64);
        return gbk ? platform::GbkToUtf8(*gbk).value_or("") : "";
    }

    testsupport::TempDir config_;
    std::string previous_;
};

// A qualifying e-mail becomes the Reply-To address. An empty e-mail falls back to the fixed
// feedback address. On success the report target receives WM_FEEDBACK_RESULT with a wParam of 1.
TEST_F(FeedbackSendTest, OneMailOverTlsWithSubjectReplyToAndBody) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        // e-mail field       expected Reply-To
        {"me@example.cn", "me@example.cn"},
        {"", "feedback@morvathsoft.example"},
    };
    for (const auto& [email, replyTo] : cases) {
        SCOPED_TRACE(email);
        testsupport::SmtpTestServer server;
        PointAt(server);
        int result = -1;
        auto window = std::make_shared<platform::HeadlessReportTarget>(
            [&](unsigned message, platform::WParam w, platform::LParam) {
                if (message == platform::WM_FEEDBACK_RESULT) result = static_cast<int>(w);
            });
        mail::FeedbackJob job{window, "软件很好用\r\n第二行", email, "12345678"};
        EXPECT_TRUE(mail::FeedbackMailThreadProc(job));
        EXPECT_EQ(result, 1);

        const auto messages = server.Messages();
        ASSERT_EQ(messages.size(), 1u);
        const std::string& m = messages[0];
        // The subject is an encoded word: the GBK bytes in base64 under a GB2312 label.
        const std::string subject =
            "Subject: =?GB2312?B?" + platform::Base64Encode(*platform::Utf8ToGbk("用户咨询与反馈")) + "?=";
        EXPECT_NE(m.find(subject), std::string::npos) << m;
        EXPECT_NE(m.find("Reply-To: <" + replyTo + ">\r\n"), std::string::npos) << m;
        EXPECT_NE(m.find("Content-Type: text/plain; charset=\"GB2312\""), std::string::npos);
        // The body sent must equal what BuildFeedbackBody gives with the built-in version source.
        EXPECT_EQ(DecodedBody(m), mail::BuildFeedbackBody(job, platform::BuiltInVersionSource()));

        // STARTTLS first; the login and the mail only inside TLS.
        const auto commands = server.Commands();
        bool sawStartTls = false;
        // rfind at position 0 is a prefix test. Every command starting with AUTH or MAIL must be
        // marked as sent over TLS.
        for (const auto& c : commands) {
            if (c.line == "STARTTLS") sawStartTls = true;
            if (c.line.rfind("AUTH", 0) == 0 || c.line.rfind("MAIL", 0) == 0) {
                EXPECT_TRUE(c.overTls) << c.line;
            }
        }
        EXPECT_TRUE(sawStartTls);
    }
}

// In each case the thread procedure returns false, posts 0, the server stores no message and no
// AUTH command is sent, so the credentials never go over a plain connection.
TEST_F(FeedbackSendTest, FailuresSendNothing) {
    struct Case {
        const char* name;
        bool serverUp, offerTls, account;
    };
    const Case cases[] = {
        // name                 server up  STARTTLS  account set
        {"no TLS offered", true, false, true},
        {"server down", false, true, true},
        {"no account", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SmtpTestOptions options;
        options.offerStartTls = c.offerTls;
        auto server = std::make_unique<testsupport::SmtpTestServer>(options);
        PointAt(*server);
        // Rewrites the configuration with only a server and port, leaving no account or password.
        if (!c.account) WriteConfig("server=127.0.0.1\nport=" + std::to_string(server->Port()) + "\n");
        // Destroying the server after PointAt leaves the configuration pointing at a port with no
        // listener.
        if (!c.serverUp) server.reset();
        int result = -1;
        auto window = std::make_shared<platform::HeadlessReportTarget>(
            [&](unsigned, platform::WParam w, platform::LParam) { result = static_cast<int>(w); });
        mail::FeedbackJob job{window, "问题", "me@example.cn", ""};
        EXPECT_FALSE(mail::FeedbackMailThreadProc(job));
        EXPECT_EQ(result, 0);
        if (server) {
            EXPECT_TRUE(server->Messages().empty());
            for (const auto& cmd : server->Commands()) {
                EXPECT_NE(cmd.line.rfind("AUTH", 0), 0u) << cmd.line;
            }
        }
    }
}

// A file others can reach is refused, and stderr names the file and the reason. The mode is
// printed in octal: owner read-write plus group read is 0640.
TEST_F(FeedbackSendTest, ConfigurationOthersCanReachIsRefusedWithAReason) {
    namespace fs = std::filesystem;
    enum class Make { Mode, Link, OtherOwner };
    struct Case {
        const char* name;
        Make make;
        fs::perms mode;
        const char* reason;  // on stderr; nullptr: accepted
    };
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    const Case cases[] = {
        // name              how          mode                               reason on stderr
        {"private", Make::Mode, rw, nullptr},
        {"owner read only", Make::Mode, fs::perms::owner_read, nullptr},
        {"group readable", Make::Mode, rw | fs::perms::group_read, "mode 0640"},
        {"world readable", Make::Mode, rw | fs::perms::others_read, "mode 0604"},
        {"group writable", Make::Mode, rw | fs::perms::group_write, "mode 0620"},
        {"link to a private file", Make::Link, rw, "symbolic link"},
        {"another user's", Make::OtherOwner, rw, "another user"},
    };
    testsupport::SmtpTestServer server;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointAt(server);
        // The real file is moved aside and the configured path becomes a link to it. The link is
        // refused even though its target is private; permissions() follows the link and sets the
        // target's mode.
        if (c.make == Make::Link) {
            fs::rename(ConfigFile(), config_.path() / "real.conf");
            fs::create_symlink(config_.path() / "real.conf", ConfigFile());
        }
        // Giving the file to another owner needs privileges. Where chown fails, the case is
        // skipped rather than failed.
        if (c.make == Make::OtherOwner && ::chown(ConfigFile().c_str(), 65534, 65534) != 0) {
            std::cout << "skipped: cannot give the file away here\n";
            continue;
        }
        fs::permissions(ConfigFile(), c.mode);
        ::testing::internal::CaptureStderr();
        const auto settings = mail::LoadMailSettings();
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.reason == nullptr) {
            EXPECT_TRUE(settings.has_value());
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_FALSE(settings.has_value());
        EXPECT_NE(said.find(ConfigFile().string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }

    // The user sees the ordinary failure; nothing reaches the server.
    PointAt(server);
    fs::permissions(ConfigFile(), rw | fs::perms::others_read);
    int result = -1;
    auto window = std::make_shared<platform::HeadlessReportTarget>(
        [&](unsigned, platform::WParam w, platform::LParam) { result = static_cast<int>(w); });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mail::FeedbackMailThreadProc(mail::FeedbackJob{window, "问题", "me@example.cn", ""}));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(server.Commands().empty());
}

// ComposeMessage returns "" when a header value holds CRLF, and a non-empty message once the value
// is plain. The date text is passed in so the output does not depend on the clock.
TEST(MailMessage, HeaderValuesWithLineBreaksAreRefused) {
    mail::MailMessage m;
    m.fromAddress = "a@b.cn";
    m.to = {"c@d.cn"};
    m.replyTo = "x@y.cn\r\nBcc: evil@z.cn";
    EXPECT_EQ(mail::ComposeMessage(m, "Mon, 1 Jan 2026 00:00:00 +0000"), "");
    m.replyTo = "x@y.cn";
    EXPECT_NE(mail::ComposeMessage(m, "Mon, 1 Jan 2026 00:00:00 +0000"), "");
}

}  // namespace
