// The data clean dialog (245): the stocks with local bars, cleaned on a
// worker with a log; refuses to close while it runs.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "platform/report_channel.h"
#include "shell/dialogs/check_list.h"

class QPlainTextEdit;
class QTableWidget;
namespace shell {
class QtReportTarget;
}

class CDataCleanDlg : public QDialog {
public:
    explicit CDataCleanDlg(QWidget* parent = nullptr);
    ~CDataCleanDlg() override;

    void OnInitDialog();
    void FillList();
    void OnStartClean();
    void OnCleanProgress(platform::WParam final, platform::LParam text);
    // The close guard: Cancel, Escape and the close box.
    void reject() override;

    bool Running() const { return running_ != 0; }
    const std::string& Log() const { return log_; }

private:
    void EnableButtons(bool enabled);

    int running_ = 0;
    QTableWidget* list_ = nullptr;  // 1051
    std::string log_;
    QPlainTextEdit* logEdit_ = nullptr;  // 1052
    dialogs::CheckListButtons buttons_;
    std::shared_ptr<shell::QtReportTarget> target_;
};
