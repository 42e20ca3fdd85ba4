// The one top-level window of the main program: menu bar, main toolbar,
// status bar with busy animation and news and share buttons, the two mode
// tabs below the view, the news ticker and the boss key Ctrl+Alt+H.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "shell/common/frame_hooks.h"
#include "shell/frame/boss_key_plan.h"
#include "shell/frame/news_ticker.h"

class QDialog;
class QLabel;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class X11HotKey;

class CMainFrame : public QMainWindow, public shell::FrameHooks {
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds menu, toolbar, status bar, tabs, hot key and ticker; false when
    // a part cannot be made (the program then does not start).
    bool LoadFrame();
    // The view becomes the working area above the mode tabs.
    void SetView(QWidget* view, shell::ViewHooks* hooks);
    // Restores the saved frame, toolbar and band state, then shows the frame.
    void ShowWithSavedState();

    // shell::FrameHooks
    void SelectModeTab(int mode) override;
    void StartBusyAnimation() override;
    void StopBusyAnimation() override;  // the done state
    std::string GetReportNote() const override;
    QAction* CommandAction(int commandId) override;

    // Frame 1 (idle) when ok, frame 0 (failed) otherwise.
    void StopBusyAnimation(bool ok) override;
    int BusyFrame() const { return busyFrame_; }

    // Customising the toolbar: a button taken off it or put back.
    void SetToolbarButtonShown(int commandId, bool shown);
    bool IsToolbarButtonShown(int commandId) const;
    // The band's menu: the toolbar's own entry and a check per button.
    QMenu* createPopupMenu() override;

    // Opens a page in the browser popup, or in the default browser when no
    // popup can show it.
    virtual void ShowHtmlPopup(const std::string& url);

    void OnNewsTimer();
    void OnNewsClicked();
    void OnShareClicked();
    void OnQuickStart();
    void OnHelpInfo();
    // The boss key: hides the program's windows, or shows those it hid.
    void OnHotKey();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateActions();
    void CreateMenuBar();
    bool CreateToolBar();
    bool SetupStatusBar();
    void CreateModeTabs();
    void OnModeTabChanged(int index);
    void ShowNewsTitle(const std::string& title);
    void SaveFrameState();
    void FillToolBar();
    void ShowBusyFrame(int frame);
    void KeepSignalWindowInside();

    std::map<int, QAction*> actions_;
    std::set<int> hiddenButtons_;  // taken off the toolbar by the user
    QToolBar* toolBar_ = nullptr;
    QTabBar* modeTabs_ = nullptr;
    QWidget* workArea_ = nullptr;
    QPointer<QWidget> view_;
    shell::ViewHooks* viewHooks_ = nullptr;
    QToolButton* shareButton_ = nullptr;
    QToolButton* newsButton_ = nullptr;
    QLabel* busyAnimation_ = nullptr;
    QTimer* busyTimer_ = nullptr;
    QTimer* newsTimer_ = nullptr;
    int busyFrame_ = 1;
    int shownMode_ = 0;
    bool stateSaved_ = false;
    frame::NewsTicker ticker_;
    frame::BossKeyPlan bossKey_;
    std::unique_ptr<X11HotKey> hotKey_;
    QDialog* htmlPopup_ = nullptr;  // the last page shown; a child of the frame
};
