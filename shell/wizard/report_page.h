// The wizard's last page: the report, the trade list and the strategy text
// of the rule the search page found, rebuilt each time the page becomes
// active, and the save of that rule.
#pragma once

#include <string>

#include "shell/wizard/wizard_frame.h"

class QLabel;
class QPushButton;
class QPlainTextEdit;
class QTableWidget;
class CHyperEdit;
class ReportTabs;

class CTheReportPage : public CNewWizPage {
    Q_OBJECT
public:
    // reportNote: the frame's note, appended to the shown strategy text.
    explicit CTheReportPage(std::string reportNote = {});

    bool OnInitDialog() override;
    void OnSetActive() override;
    bool OnQueryCancel() override;
    bool OnWizardFinish() override;

    void BuildReport();
    void FillTradeList();
    void BuildStrategyText();
    void SaveStrategy();

    const std::string& ReportText() const { return reportText_; }
    const std::string& StrategyText() const { return strategyText_; }

private:
    void OnSave();
    void EnableSave();

    std::string reportNote_;
    std::string reportText_;
    std::string strategyText_;
    QLabel* title_ = nullptr;
    QPushButton* save_ = nullptr;
    QPlainTextEdit* report_ = nullptr;
    QTableWidget* trades_ = nullptr;
    CHyperEdit* strategy_ = nullptr;
    ReportTabs* tabs_ = nullptr;
};
