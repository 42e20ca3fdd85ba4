/*
 * Lists the strategies stored for the current data version with check boxes, lets the user pick a
 * target file, and writes the ticked records into it synchronously. FillList loads records_ from
 * the constructor, and the list rows stay index-aligned with records_ so ExportSelected can copy
 * tick states back by position. OnBrowse repeats the save dialog until a name is settled, UsePath
 * stores the extension-adjusted path, and ExportSelected hands records_ and path_ to the exporter,
 * whose log lines are prepended to log_ and shown.
 */
#include "shell/dialogs/op_export_dlg.h"

#include <QApplication>
#include <QFileDialog>
#include <filesystem>

#include "core/data/program_data.h"
#include "exchange/dialogs/dialog_log.h"
#include "exchange/dialogs/opx_format.h"
#include "exchange/dialogs/strategy_export.h"
#include "platform/user_message.h"
#include "shell/dialogs/check_list.h"

COpExportDlg::COpExportDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("IDD_246");
    setWindowTitle(QString::fromUtf8("操盘策略导出"));
    controls_ = dialogs::MakeStrategyFileControls(this, "开始导出");
    connect(controls_.browse, &QPushButton::clicked, this, &COpExportDlg::OnBrowse);
    connect(controls_.buttons.start, &QPushButton::clicked, this, &COpExportDlg::ExportSelected);
    OnInitDialog();
}

void COpExportDlg::OnInitDialog() { FillList(); }

void COpExportDlg::FillList() {
    records_ = opx::ReadStoredStrategies(data::GetVersionNumber());
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : records_) rows.push_back(opx::StrategyListRow(r));
    dialogs::FillCheckList(controls_.list, rows);
}

void COpExportDlg::OnBrowse() {
    QString offered;
    for (;;) {
        QFileDialog files(this, windowTitle(), QString(), dialogs::StrategyFileFilter());
        files.setAcceptMode(QFileDialog::AcceptSave);
        files.setDefaultSuffix(QStringLiteral("opx"));
        // The extension rule may still change the name, so the question about
        // replacing a file is asked here, about the file the export writes.
        files.setOption(QFileDialog::DontConfirmOverwrite);
        if (!offered.isEmpty()) files.selectFile(offered);
        // Cancel or an empty selection leaves the loop without touching path_.
        if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
        offered = files.selectedFiles().constFirst();
        const std::string chosen = offered.toStdString();
        // The existence check and the question use the adjusted path, which may differ from the
        // name the dialog returned.
        const std::string path = opx::WithOpxExtension(chosen);
        // The error from exists is discarded, so a path whose state cannot be read counts as
        // absent and is used without asking.
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored) ||
            platform::ShowMessage(path + " 已存在。\n要替换它吗？", platform::MessageButtons::YesNo,
                                  platform::MessageIcon::Warning) == platform::MessageAnswer::Yes) {
            UsePath(chosen);
            return;
        }
        // "No": back to the file dialog for another name.
    }
}

void COpExportDlg::UsePath(const std::string& chosen) {
    path_ = opx::WithOpxExtension(chosen);
    controls_.path->setText(QString::fromStdString(path_));
}

void COpExportDlg::ExportSelected() {
    const std::vector<bool> ticked = dialogs::TickedRows(controls_.list);
    // Rows past the end of ticked count as unticked, so with an empty list every record gets 0.
    for (std::size_t k = 0; k < records_.size(); ++k) records_[k].checked = k < ticked.size() && ticked[k] ? 1 : 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    controls_.buttons.SetEnabled(false);
    // The export blocks the user-interface thread; the buttons and the wait cursor are changed
    // only around this call.
    opx::ExportStrategies(records_, path_, [this](const std::string& line) { AppendLog(line); });
    controls_.buttons.SetEnabled(true);
    QApplication::restoreOverrideCursor();
}

void COpExportDlg::AppendLog(const std::string& text) {
    log_ = PrependLogLine(text, log_);
    controls_.log->setPlainText(dialogs::LogText(log_));
}
