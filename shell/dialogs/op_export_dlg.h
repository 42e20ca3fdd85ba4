// The strategy export dialog (246): the stored strategies of this version
// with check boxes, written into a strategy file on the user-interface
// thread.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "exchange/dialogs/strategy_record.h"
#include "shell/dialogs/strategy_file_layout.h"

class COpExportDlg : public QDialog {
public:
    explicit COpExportDlg(QWidget* parent = nullptr);

    void OnInitDialog();
    void FillList();
    void OnBrowse();
    // The path a file dialog gave, with the extension rule applied.
    void UsePath(const std::string& chosen);
    void ExportSelected();
    void AppendLog(const std::string& text);

    const std::string& Log() const { return log_; }

private:
    std::string path_;
    std::string log_;
    std::vector<StrategyRecord> records_;  // record k belongs to list row k
    dialogs::StrategyFileControls controls_;
};
