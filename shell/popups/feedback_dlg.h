// The feedback dialog: the user's question and a way to reach them, sent as
// one mail by a worker. Enter does not send; the dialog closes with Cancel,
// Escape, the close box, or after a mail went out.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/report_channel.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace shell {
class QtReportTarget;
}

class CFeedbackDlg : public QDialog {
public:
    explicit CFeedbackDlg(QWidget* parent);
    ~CFeedbackDlg() override;

    void OnSend();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnFeedbackResult(platform::WParam sent);

    QPlainTextEdit* text_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* number_ = nullptr;
    QPushButton* send_ = nullptr;
    std::shared_ptr<shell::QtReportTarget> reports_;
};
