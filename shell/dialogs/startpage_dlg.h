// The start page: the modal dialog shown before the main window. One second
// after it opens it checks the server; then it offers to start, to
// synchronise the favourites' data, to switch servers, or to quit.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/dialogs/startpage_logic.h"
#include "platform/report_channel.h"

class QLabel;
class QMenu;
class QPushButton;

namespace shell {
class QtReportTarget;
}

class CStartpageDlg : public QDialog {
public:
    explicit CStartpageDlg(QWidget* parent = nullptr);
    ~CStartpageDlg() override;

    // Worker reports (the block is the lParam).
    void OnServerCheckReport(platform::WParam wParam, platform::LParam lParam);
    void OnCodeSyncReport(platform::WParam wParam, platform::LParam lParam);
    void OnDataSyncReport(platform::WParam wParam, platform::LParam lParam);

    void OnSync();
    void ShowServerMenu();
    void SelectServer(int entry);

    void StartServerCheck();
    void StartCodeSync();
    void StartDataSync();

    void SetBusy(bool busy);
    void SetStatusText(const std::string& text);

    // Closing the page in any way ends the reports of a worker still running.
    void done(int result) override;

    const std::vector<exchange::HostRecord>& servers() const { return servers_; }

    // How the page starts its workers: the program's launcher unless a test
    // gives another. The starter returns false when it ran nothing.
    using WorkerStarter = std::function<bool(std::function<void()>)>;
    void SetWorkerStarter(WorkerStarter starter) { startWorker_ = std::move(starter); }
    // The one-shot timer that starts the first server check.
    const QTimer& StartTimer() const { return startTimer_; }

private:
    void OnInitDialog();
    void OnTimer();
    void ApplyButtons();
    // Starts the worker with its block; false when it could not start (the
    // block is freed then).
    bool StartWorker(exchange::ThreadReport* block, unsigned (*proc)(exchange::ThreadReport*));
    void OnWorkerNotStarted(void (exchange::StartPageState::*failedReport)(int));

    exchange::StartPageState state_;
    std::vector<exchange::HostRecord> servers_;
    std::shared_ptr<shell::QtReportTarget> target_;
    WorkerStarter startWorker_;
    QTimer startTimer_;
    QLabel* status_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* sync_ = nullptr;
    QPushButton* server_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
