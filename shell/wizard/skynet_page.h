// The wizard's second page: starts the evolution worker when first shown,
// stops and restarts it on the user's command, and draws after every
// generation the prices, the best rule's running result and its win ratio
// per generation. While a run is going on the wizard cannot move or close.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <future>
#include <memory>

#include "core/strategy/strategy_evolution.h"
#include "shell/wizard/wizard_frame.h"

class QLabel;
class QFrame;
class QPainter;
class QPushButton;
class CKCBusyProgressCtrl;
namespace shell {
class QtReportTarget;
}

class CTheSkynetPage : public CNewWizPage {
    Q_OBJECT
public:
    CTheSkynetPage();
    // Stops a run still going and waits for its worker.
    ~CTheSkynetPage() override;

    bool OnInitDialog() override;
    void OnStartStop();
    int OnWizardBack() override;
    int OnWizardNext() override;
    bool OnQueryCancel() override;

    void DrawProgress(QPainter& painter);
    QRect ChartRect() const;
    int GenerationSlots() const { return slots_; }
    // True once the last worker started has returned (or none was started).
    bool IsWorkerFinished() const;

Q_SIGNALS:
    // After the page handled a report (for tests and measurements).
    void EvolutionProgressed();
    void EvolutionDone();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnReport(unsigned message);
    void OnEvolutionProgress();
    void OnEvolutionDone();
    void ShowStatus();
    void Refresh();
    void WaitForWorker();

    QLabel* title_ = nullptr;
    QPushButton* startStop_ = nullptr;
    CKCBusyProgressCtrl* busy_ = nullptr;
    QLabel* status_ = nullptr;
    QFrame* chartFrame_ = nullptr;

    std::shared_ptr<shell::QtReportTarget> target_;
    std::future<void> worker_;
    // The run's results as copied while the worker waited for its report.
    EvolutionSnapshot snapshot_;
    int slots_ = 1;
    // A drawing for a new generation uses the slots from before that
    // generation's growth; any later repaint uses the grown ones.
    int newGenerationSlots_ = 0;
    // Generations can come faster than a screen refresh: the status and the
    // chart are refreshed at most once a frame, always from the newest copy.
    QTimer refreshTimer_;
    QElapsedTimer sinceRefresh_;
};
