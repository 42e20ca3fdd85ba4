// The strategy import dialog (247): a strategy file's records with check
// boxes, stored by the import worker; refuses to close while it runs.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "exchange/dialogs/strategy_record.h"
#include "platform/report_channel.h"
#include "shell/dialogs/strategy_file_layout.h"

namespace shell {
class QtReportTarget;
}

class COpImportDlg : public QDialog {
public:
    explicit COpImportDlg(QWidget* parent = nullptr);
    ~COpImportDlg() override;

    void OnBrowse();
    // The path a file dialog gave, with the extension rule applied; parses it.
    void UsePath(const std::string& chosen);
    void ParseFile();
    void StartImport();
    void OnImportProgress(platform::WParam final, platform::LParam text);
    void AppendLog(const std::string& text);
    // The close guard: Cancel, Escape and the close box.
    void reject() override;

    bool Imported() const { return imported_; }
    bool Running() const { return running_; }
    const std::string& Log() const { return log_; }

private:
    void EnableButtons(bool enabled);

    bool imported_ = false;
    std::string path_;
    std::string log_;
    std::vector<StrategyRecord> records_;
    bool running_ = false;
    dialogs::StrategyFileControls controls_;
    std::shared_ptr<shell::QtReportTarget> target_;
};
