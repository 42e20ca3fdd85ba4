// The feedback dialog and the About box, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "exchange/mail/feedback_mail.h"
#include "platform/user_message.h"
#include "shell/popups/about_dlg.h"
#include "shell/popups/feedback_dlg.h"
#include "shell/popups/ripple_picture.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/temp_dir.h"

namespace {

// A missing child is recorded as a failure under its object name. The function then returns
// nullptr, so callers still go on.
template <class T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Messages shown to the user go to a recorder, not to a dialog. The config directory points at a
// fresh temporary folder, so mail settings come only from WriteMailConfig.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallUserMessageService(&messages_);
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    }
    void TearDown() override { platform::InstallUserMessageService(nullptr); }
    // An empty caFile is written as an empty value, as in the failure test.
    void WriteMailConfig(int port, const std::string& caFile) {
        std::filesystem::create_directories(config_.path() / "tarnwick");
        std::ofstream(config_.path() / "tarnwick" / "mail.conf")
            << "account=veltram\npassword=s3cret\nserver=127.0.0.1\nport=" << port << "\nca_file=" << caFile << "\n";
        // It holds the password: the program reads it only when it is private.
        std::filesystem::permissions(config_.path() / "tarnwick" / "mail.conf",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    platform::RecordingMessageService messages_;
    testsupport::TempDir config_;
};

// Three clicks give three messages in turn: no text at all, then text with the number 1234, then a
// number with a tab. Send stays enabled because nothing was sent.
TEST_F(PopupTest, FeedbackRefusesMissingOrUnsafeInputAndEnterDoesNothing) {
    CFeedbackDlg dialog(nullptr);
    dialog.show();
    auto* text = Child<QPlainTextEdit>(&dialog, "IDC_1033");
    auto* email = Child<QLineEdit>(&dialog, "IDC_1031");
    auto* number = Child<QLineEdit>(&dialog, "IDC_1030");
    auto* send = Child<QPushButton>(&dialog, "IDC_1032");
    // Written to the working directory for inspection; the test does not check it.
    dialog.grab().save("feedback_dlg.png");
    EXPECT_EQ(email->placeholderText().toStdString(), "<电子邮件地址>");
    EXPECT_EQ(number->placeholderText().toStdString(), "<QQ号或手机号>");

    QTest::mouseClick(send, Qt::LeftButton);
    text->setPlainText(QString::fromUtf8("怎么同步数据？"));
    number->setText("1234");
    QTest::mouseClick(send, Qt::LeftButton);
    number->setText("12345\t6");
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(messages_.ShownTexts(),
              (std::vector<std::string>{mail::kNoTextMessage, mail::kNoContactMessage, mail::kBadContactMessage}));
    EXPECT_TRUE(send->isEnabled());

    // Enter in a contact field neither sends nor closes; in the text it is a new line.
    email->setFocus();
    QTest::keyClick(email, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_TRUE(text->toPlainText().endsWith('\n'));
    // Pressing Enter in either field added no message, so the count stays at three.
    EXPECT_EQ(messages_.ShownTexts().size(), 3u);
}

// While a send is running the button is disabled, and it comes back when the attempt ends.
TEST_F(PopupTest, FeedbackFailureKeepsTheInputAndSuccessCloses) {
    // Nobody listens on the first port: the send fails, the input stays.
    int closedPort = 0;
    {
        testsupport::SmtpTestServer gone;
        closedPort = gone.Port();
    }
    // The config points at a closed port, so the send must fail.
    WriteMailConfig(closedPort, "");
    CFeedbackDlg dialog(nullptr);
    dialog.show();
    Child<QPlainTextEdit>(&dialog, "IDC_1033")->setPlainText(QString::fromUtf8("问题"));
    Child<QLineEdit>(&dialog, "IDC_1031")->setText("me@example.cn");
    auto* send = Child<QPushButton>(&dialog, "IDC_1032");
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_FALSE(send->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return send->isEnabled(); }, 30000));
    EXPECT_EQ(messages_.ShownTexts(), std::vector<std::string>{mail::kNotSentMessage});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "IDC_1031")->text().toStdString(), "me@example.cn");

    // The second attempt uses a live server and its own certificate. The cleared recorder must
    // then hold only the success message, and the server exactly one mail.
    testsupport::SmtpTestServer server;
    WriteMailConfig(server.Port(), server.CertificateFile().string());
    messages_.Clear();
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000));
    // Success closes the dialog as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages_.ShownTexts(), std::vector<std::string>{mail::kSentMessage});
    EXPECT_EQ(server.Messages().size(), 1u);
}

// Waits for more than three drawn frames as proof that the picture keeps animating after show.
TEST_F(PopupTest, AboutShowsItsNameAndAnimates) {
    CAboutDlg about;
    about.show();
    EXPECT_EQ(about.windowTitle().toStdString(), "关于 Veltram");
    EXPECT_EQ(Child<QLabel>(&about, "IDC_1060")->text().toStdString(), "Veltram策略大师 2");
    EXPECT_TRUE(Child<QPlainTextEdit>(&about, "IDC_1005")->isReadOnly());
    ASSERT_TRUE(QTest::qWaitFor([&] { return about.Picture()->FramesDrawn() > 3; }, 5000));
    QImage shot = about.grab().toImage();
    shot.save("about_dlg.png");
}

}  // namespace

// The 0 in setenv keeps any platform already chosen in the environment.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
