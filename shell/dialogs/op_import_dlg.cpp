/*
 * Reads a strategy file into check-box rows, then stores the ticked records through a background
 * worker whose progress comes back as messages on the dialog's report target. UsePath parses as
 * soon as a file is chosen. StartImport copies records_ into a request, disables the buttons and
 * sets running_. OnImportProgress clears running_ and sets imported_ on the final report. reject
 * refuses to close while running_ is set, and the destructor closes the target so later worker
 * reports find the window closed.
 */
#include "shell/dialogs/op_import_dlg.h"

#include <QFileDialog>

#include "exchange/dialogs/dialog_log.h"
#include "exchange/dialogs/opx_format.h"
#include "exchange/dialogs/strategy_export.h"
#include "exchange/dialogs/strategy_import.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/report_messages.h"
#include "platform/user_message.h"
#include "shell/common/qt_report_target.h"
#include "shell/dialogs/check_list.h"

namespace {

constexpr char kNotAStrategyFile[] = "不是操盘策略导出文件，打开文件失败。";
constexpr char kFileTooLarge[] = "文件大小超过64MB，不是操盘策略导出文件，打开文件失败。";
constexpr char kNothingChecked[] = "请先选择需要导入操盘策略的股票。";
constexpr char kStarting[] = "开始从文件中导入操盘策略...";
constexpr char kCloseRefused[] = "正在执行操盘策略导入操作，请在导入操作结束后再关闭窗口。";

}  // namespace

COpImportDlg::COpImportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("IDD_247");
    setWindowTitle(QString::fromUtf8("操盘策略导入"));
    controls_ = dialogs::MakeStrategyFileControls(this, "开始导入");
    connect(controls_.browse, &QPushButton::clicked, this, &COpImportDlg::OnBrowse);
    connect(controls_.buttons.start, &QPushButton::clicked, this, &COpImportDlg::StartImport);
    // The handler captures this; message kinds other than import progress are ignored.
    target_ = shell::QtReportTarget::Create(this, [this](unsigned message, platform::WParam w, platform::LParam l) {
        if (message == platform::WM_IMPORT_PROGRESS) OnImportProgress(w, l);
    });
}

COpImportDlg::~COpImportDlg() {
    if (target_) target_->Close();
}

void COpImportDlg::OnBrowse() {
    QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), QString(), dialogs::StrategyFileFilter());
    if (!chosen.isEmpty()) UsePath(chosen.toStdString());
}

void COpImportDlg::UsePath(const std::string& chosen) {
    path_ = opx::WithOpxExtension(chosen);
    controls_.path->setText(QString::fromStdString(path_));
    ParseFile();
}

void COpImportDlg::ParseFile() {
    opx::ReadFailure failure = opx::ReadFailure::None;
    auto records = opx::ReadFile(path_, &failure);
    if (!records) {
        // The earlier list stays.
        AppendLog(failure == opx::ReadFailure::TooLarge ? kFileTooLarge : kNotAStrategyFile);
        return;
    }
    records_ = std::move(*records);
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : records_) rows.push_back(opx::StrategyListRow(r));
    dialogs::FillCheckList(controls_.list, rows);
}

void COpImportDlg::StartImport() {
    const std::vector<bool> ticked = dialogs::TickedRows(controls_.list);
    int count = 0;
    for (std::size_t k = 0; k < records_.size(); ++k) {
        records_[k].checked = k < ticked.size() && ticked[k] ? 1 : 0;
        // checked is 0 or 1, so count ends as the number of ticked records, and zero ticks stop
        // before any worker is started.
        count += records_[k].checked;
    }
    if (count == 0) {
        AppendLog(kNothingChecked);
        return;
    }
    AppendLog(kStarting);
    auto request = std::make_unique<opx::ImportRequest>();
    request->records = records_;
    request->window = target_;
    EnableButtons(false);
    // running_ and the disabled buttons are set before the start attempt and are both rolled back
    // if the worker could not be started.
    running_ = true;
    if (!opx::StartImportWorker(std::move(request))) {
        running_ = false;
        EnableButtons(true);
        AppendLog(exchange::kWorkerNotStartedText);
    }
}

void COpImportDlg::OnImportProgress(platform::WParam final, platform::LParam text) {
    // final is 1 only on the last report; earlier reports just add their text to the log.
    // imported_ is set on the last report whatever its text and is never cleared, so it stays true
    // once any import has finished.
    if (final == 1) {
        running_ = false;
        EnableButtons(true);
        imported_ = true;
    }
    // The lParam is read as a C string and turned into a std::string by AppendLog before the
    // handler returns.
    AppendLog(reinterpret_cast<const char*>(text));
}

void COpImportDlg::AppendLog(const std::string& text) {
    log_ = PrependLogLine(text, log_);
    controls_.log->setPlainText(dialogs::LogText(log_));
}

void COpImportDlg::reject() {
    // While running_ is set the warning box is the only effect and the dialog stays open.
    if (running_) {
        platform::ShowMessage(kCloseRefused, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
    QDialog::reject();
}

void COpImportDlg::EnableButtons(bool enabled) { controls_.buttons.SetEnabled(enabled); }
