/*
 * Collects the user's question plus an email and a number, checks them, and hands them to a worker
 * thread that mails them. The worker's answer comes back as a WM_FEEDBACK_RESULT report through
 * reports_, and the constructor routes that report to OnFeedbackResult. OnSend copies the inputs
 * into the shared g_FeedbackRecord under its mutex and gives the worker its own FeedbackJob. It
 * then keeps Send disabled until a result arrives. A result of 1 shows the sent message and
 * accepts the dialog; any other result shows the not-sent warning and enables Send again.
 */
#include "shell/popups/feedback_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <mutex>

#include "exchange/mail/feedback_mail.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/report_messages.h"
#include "platform/user_message.h"
#include "shell/app/process_objects.h"
#include "shell/common/dialog_controls.h"
#include "shell/common/dialog_units.h"
#include "shell/common/labels.h"
#include "shell/common/qt_report_target.h"

using shell::Place;

CFeedbackDlg::CFeedbackDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("IDD_181");
    setWindowTitle(QString::fromUtf8("咨询与反馈"));
    setFont(shell::DialogFont());
    setFixedSize(shell::DluX(291), shell::DluY(186));

    Q_INIT_RESOURCE(popups);
    auto* picture = shell::PictureLabel(this, QPixmap(":/popups/184.png"));
    picture->setObjectName("IDC_184");
    picture->setGeometry(shell::DluX(7), shell::DluY(7), 140, 280);

    auto* textLabel = shell::TextLabel(this, QString::fromUtf8("咨询与反馈的内容:"));
    Place(textLabel, 104, 7, 180, 10);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("IDC_1033");
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setTabChangesFocus(true);
    Place(text_, 104, 19, 180, 112);

    auto* contactLabel = shell::TextLabel(this, QString::fromUtf8("输入您的联系方式:"));
    Place(contactLabel, 104, 136, 180, 10);
    email_ = new QLineEdit(this);
    email_->setObjectName("IDC_1031");
    email_->setPlaceholderText(QString::fromUtf8("<电子邮件地址>"));
    Place(email_, 104, 148, 88, 13);
    number_ = new QLineEdit(this);
    number_->setObjectName("IDC_1030");
    number_->setPlaceholderText(QString::fromUtf8("<QQ号或手机号>"));
    Place(number_, 196, 148, 88, 13);

    send_ = new QPushButton(QString::fromUtf8("发送信息"), this);
    send_->setObjectName("IDC_1032");
    // With auto-default off, Enter in a line edit does not press Send, and keyPressEvent keeps
    // Enter away from QDialog's default-button handling.
    send_->setAutoDefault(false);
    Place(send_, 224, 166, 60, 14);
    connect(send_, &QPushButton::clicked, this, [this] { OnSend(); });

    // The callback runs for each report addressed to this dialog; only WM_FEEDBACK_RESULT is acted
    // on, with its WParam as the sent flag and the LParam ignored.
    reports_ = shell::QtReportTarget::Create(this, [this](unsigned message, platform::WParam w, platform::LParam) {
        if (message == platform::WM_FEEDBACK_RESULT) OnFeedbackResult(w);
    });
}

CFeedbackDlg::~CFeedbackDlg() {
    // A mail still going out reports to nobody.
    reports_->Close();
}

void CFeedbackDlg::keyPressEvent(QKeyEvent* event) {
    // Enter neither sends nor closes; the text edit takes it as a new line.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    // Every other key, Escape included, keeps QDialog's handling, so Escape still rejects the
    // dialog.
    QDialog::keyPressEvent(event);
}

void CFeedbackDlg::OnSend() {
    std::string text = text_->toPlainText().toStdString();
    std::string email = email_->text().toStdString();
    std::string number = number_->text().toStdString();
    // CheckFeedbackInput judges all three fields at once; any result but Ok shows its warning,
    // sends nothing and leaves Send enabled.
    const mail::FeedbackInput input = mail::CheckFeedbackInput(text, email, number);
    if (input != mail::FeedbackInput::Ok) {
        platform::ShowMessage(mail::FeedbackInputMessage(input), platform::MessageButtons::Ok,
                              platform::MessageIcon::Warning);
        return;
    }
    mail::FeedbackJob job;
    {
        // The record is shared with the mailing thread, so it is written under its mutex, and the
        // job is copied out inside the same lock so the worker gets exactly the values just
        // stored.
        std::lock_guard<std::mutex> lock(g_FeedbackRecord.mutex);
        g_FeedbackRecord.window = reports_;
        g_FeedbackRecord.text = text;
        g_FeedbackRecord.email = email;
        g_FeedbackRecord.number = number;
        job = {g_FeedbackRecord.window, g_FeedbackRecord.text, g_FeedbackRecord.email, g_FeedbackRecord.number};
    }
    // Disabled before the worker starts, so a second click cannot queue a second mail; only the
    // failure path enables it again.
    send_->setEnabled(false);
    // The job is captured by value in the lambda. If no worker can start, the failure path runs at
    // once with 0, as if the mail had not gone out.
    if (!exchange::Workers().Start([job] { mail::FeedbackMailThreadProc(job); })) OnFeedbackResult(0);
}

void CFeedbackDlg::OnFeedbackResult(platform::WParam sent) {
    // Only the value 1 counts as sent; 0 or any other value takes the warning path.
    if (sent == 1) {
        platform::ShowMessage(mail::kSentMessage, platform::MessageButtons::Ok, platform::MessageIcon::Information);
        accept();
        return;
    }
    platform::ShowMessage(mail::kNotSentMessage, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    send_->setEnabled(true);
}
