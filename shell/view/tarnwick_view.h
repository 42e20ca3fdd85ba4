// The working area of the main window, in two modes: the home list of
// favourites (0) and the K-line chart of the stock in the data hub (1). It
// owns the chart panes, the home list and the floating signal window,
// turns keys, mouse and wheel into navigation, shows stocks with their
// synchronisation, and handles every menu, toolbar and context-menu command
// of the view.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report_channel.h"
#include "shell/common/frame_hooks.h"
#include "shell/panes/cross_pane.h"
#include "shell/panes/indicator_pane.h"
#include "shell/panes/main_pane.h"
#include "shell/popups/code_helper_dlg.h"
#include "shell/view/chart_picture.h"
#include "shell/view/command_rules.h"
#include "shell/view/home_list_rows.h"
#include "shell/view/tarnwick_doc.h"

class CHomeListCtrl;
class CIndicatorDlg;
class QMenu;
class SyncRunner;
namespace shell {
class QtReportTarget;
}

class CTarnwickView : public QWidget, public shell::ViewHooks, public CodeHelperHost {
    Q_OBJECT
public:
    CTarnwickView(shell::FrameHooks* frame, QWidget* parent = nullptr);
    ~CTarnwickView() override;

    // Fills the home list, creates the hidden pop-ups, shows 000001 of SS
    // (starting its synchronisation) and selects VOL and BS; stays in mode 0.
    void OnInitialUpdate();

    void SetViewMode(int mode) override;
    void KeepSignalWindowInside() override;

    // The quick-search popup's picks: a stock opens in the chart, an
    // indicator is toggled without a change of mode.
    void PickStock(const std::string& code, const std::string& market) override;
    void PickIndicator(const std::string& name) override;

    void ShowStock(const std::string& code, const std::string& market);
    void UpdateSignalWindow(bool withSignal);
    void PrevStock();
    void NextStock();
    void ZoomIn();
    void ZoomOut();
    void MoveLeft();
    void MoveRight();

    void RefreshHomeList();
    void OpenSelectedStock();
    void ShowListMenu();
    void DeleteSelectedStocks();

    // Runs a command's handler, then brings every action's enable and
    // check state up to date.
    void OnCommand(int id);
    // The enable and check rules applied to the frame's actions.
    void SyncCommandStates();
    ViewCommandState CommandState() const;

    int Mode() const { return mode_; }
    bool Syncing() const { return syncing_; }
    bool SyncRunnerIdle() const;
    CIndicatorPane& IndicatorPane() { return indicatorPane_; }
    CHomeListCtrl* HomeList() const { return homeList_; }
    CIndicatorDlg* SignalWindow() const { return signalWindow_; }
    CCodeHelperDlg* QuickSearch() const { return codeHelper_; }
    const std::vector<HomeListRow>& Rows() const { return rows_; }
    // The context menu as last built (tests look at its greying).
    QMenu* ListMenu() const { return listMenu_; }
    // Shows the context menu without running it (tests); ShowListMenu runs it.
    void PrepareListMenu();
    const QImage& LastChartImage() const { return picture_.Image(); }

Q_SIGNALS:
    // After each paint of the chart or the list background.
    void Painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnSyncProgress(platform::LParam lParam);
    void ChartOrRepaint();
    void ToggleTradeSignals();
    void ToggleAdjustedPrices();
    void LaunchStrategyWizard();
    void OpenReportViewer();
    void MakeShownStockFavourite();
    void OpenStockPool(const std::string& kind);
    void OpenImportDialog();
    void ApplyNavigation(void (*rule)(struct ChartWindow&, int));
    int LoadedBars() const;
    void PlaceSignalWindowFirstTime();
    // Sets the quick-search popup's first character and shows it, when the
    // popup is not shown yet.
    void OpenQuickSearch(char initial);

    shell::FrameHooks* frame_;
    CTarnwickDoc document_;
    int mode_ = 0;
    bool syncing_ = false;
    CMainPane mainPane_;
    CIndicatorPane indicatorPane_;
    CCrossPane crossPane_;
    CCodeHelperDlg* codeHelper_ = nullptr;
    CIndicatorDlg* signalWindow_ = nullptr;
    CHomeListCtrl* homeList_ = nullptr;
    std::vector<HomeListRow> rows_;
    QMenu* listMenu_ = nullptr;
    ChartPicture picture_;
    bool signalWindowPlaced_ = false;
    std::map<int, bool> appliedChecks_;
    std::shared_ptr<shell::QtReportTarget> reports_;
    std::unique_ptr<SyncRunner> runner_;
};
