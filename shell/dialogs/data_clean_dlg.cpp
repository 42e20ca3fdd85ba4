/*
 * Implements the clean dialog. The constructor lays out the list, log and buttons in dialog units,
 * creates a report target whose handler sends WM_CLEAN_PROGRESS reports to OnCleanProgress on the
 * dialog's thread, and fills the list. OnStartClean turns the ticked rows into a request, marks
 * the dialog running and starts the worker with the target; the worker's reports add log lines,
 * and the final one clears the running state, enables the buttons and refills the list. While
 * running_ is set, reject refuses to close.
 */
#include "shell/dialogs/data_clean_dlg.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "exchange/dialogs/data_clean.h"
#include "exchange/dialogs/dialog_log.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/report_messages.h"
#include "platform/user_message.h"
#include "shell/common/dialog_units.h"
#include "shell/common/qt_report_target.h"
#include "shell/dialogs/check_list.h"

namespace {

constexpr char kNotice[] =
    "注意：\r\n在发现本地数据有误的情况下执行日线数据清理操作。清理后所选择股票的最近几个交易日的本地日线数据将被删除。"
    "通过程序启动界面的数据同步功能可以重新补全数据。";
constexpr char kCloseRefused[] = "正在执行日线数据清理操作，请在数据清理操作结束后再关闭窗口。";

}  // namespace

CDataCleanDlg::CDataCleanDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("IDD_245");
    setWindowTitle(QString::fromUtf8("日线数据清理"));
    setFont(shell::DialogFont());
    // 175 by 222 dialog units is 263 by 361 pixels.
    setFixedSize(shell::DluX(175), shell::DluY(222));
    list_ = dialogs::MakeCheckList(this, "IDC_1051",
                                   {{"代码", 60, Qt::AlignHCenter},
                                    {"名称", 60, Qt::AlignHCenter},
                                    {"最新数据", 60, Qt::AlignRight},
                                    {"市场", 40, Qt::AlignHCenter}});
    list_->setGeometry(shell::DluRect(7, 7, 161, 118));
    logEdit_ = new QPlainTextEdit(this);
    logEdit_->setObjectName("IDC_1052");
    logEdit_->setReadOnly(true);
    logEdit_->setGeometry(shell::DluRect(7, 130, 161, 64));
    buttons_ = dialogs::MakeCheckListButtons(this, list_, "开始清理", shell::DluRect(7, 201, 40, 14),
                                             shell::DluRect(51, 201, 40, 14), shell::DluRect(118, 201, 50, 14));
    connect(buttons_.start, &QPushButton::clicked, this, &CDataCleanDlg::OnStartClean);
    // Any other report message is ignored.
    target_ = shell::QtReportTarget::Create(this, [this](unsigned message, platform::WParam w, platform::LParam l) {
        if (message == platform::WM_CLEAN_PROGRESS) OnCleanProgress(w, l);
    });
    // Runs after the target exists, so the dialog is complete before the first query.
    OnInitDialog();
}

CDataCleanDlg::~CDataCleanDlg() {
    // Releases any worker still waiting on a report, so none waits on a dialog that is gone.
    if (target_) target_->Close();
}

void CDataCleanDlg::OnInitDialog() {
    FillList();
    log_ = kNotice;
    logEdit_->setPlainText(dialogs::LogText(log_));
}

void CDataCleanDlg::FillList() {
    // A failed query leaves the list as it was; no rows empties it.
    if (auto rows = clean::QueryCleanList()) dialogs::FillCheckList(list_, *rows);
}

void CDataCleanDlg::OnStartClean() {
    const std::vector<bool> ticked = dialogs::TickedRows(list_);
    auto request = std::make_unique<clean::CleanRequest>();
    // Each item takes columns 3, 0 and 1, in that order.
    for (int row = 0; row < static_cast<int>(ticked.size()); ++row)
        if (ticked[row])
            request->items.push_back(
                {dialogs::CellText(list_, row, 3), dialogs::CellText(list_, row, 0), dialogs::CellText(list_, row, 1)});
    // With nothing ticked no worker starts and the log is unchanged.
    if (request->items.empty()) return;
    request->window = target_;
    // Set before the start, so the close guard and the disabled buttons cover the whole run.
    running_ = 1;
    EnableButtons(false);
    // When the worker does not start, the dialog returns to idle and the log says so.
    if (!clean::StartCleanWorker(std::move(request))) {
        running_ = 0;
        EnableButtons(true);
        log_ = PrependLogLine(exchange::kWorkerNotStartedText, log_);
        logEdit_->setPlainText(dialogs::LogText(log_));
    }
}

void CDataCleanDlg::OnCleanProgress(platform::WParam final, platform::LParam text) {
    // A final value of 1 ends the run; the list is then queried again.
    if (final == 1) {
        running_ = 0;
        EnableButtons(true);
        FillList();
    }
    // The worker waits in Deliver until this handler returns, so the text pointer stays valid
    // while it is copied into the log here.
    log_ = PrependLogLine(reinterpret_cast<const char*>(text), log_);
    logEdit_->setPlainText(dialogs::LogText(log_));
}

void CDataCleanDlg::reject() {
    // Closing during a run only shows the warning; the dialog stays open.
    if (running_ != 0) {
        platform::ShowMessage(kCloseRefused, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
    QDialog::reject();
}

void CDataCleanDlg::EnableButtons(bool enabled) { buttons_.SetEnabled(enabled); }
