// The strategy report viewer: a stored strategy's report, its stored trades
// and its strategy part in three tabs.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QTableWidget;
class CHyperEdit;
class ReportTabs;

class CReportDlg : public QDialog {
    Q_OBJECT
public:
    // reportNote: the frame's note, appended to the strategy part.
    explicit CReportDlg(QWidget* parent = nullptr, std::string reportNote = {});

    // Called before the dialog runs.
    void SetReport(const std::string& market, const std::string& code, const std::string& report);
    const std::string& StrategyPart() const { return strategyPart_; }

    void LoadTrades();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OnInitDialog();

    std::string reportNote_;
    std::string market_;
    std::string code_;
    std::string report_;
    std::string strategyPart_;
    bool initialised_ = false;
    ReportTabs* tabs_ = nullptr;
    QTableWidget* trades_ = nullptr;
    QPlainTextEdit* reportEdit_ = nullptr;
    CHyperEdit* strategyEdit_ = nullptr;
};
