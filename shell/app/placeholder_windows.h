// Stand-ins for the main frame and the view until theirs are built: the
// same calls start-up makes on them, doing nothing but showing a window.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMoveEvent>
#include <QSettings>

#include "shell/common/frame_hooks.h"

namespace app {

class PlaceholderFrame : public QMainWindow, public shell::FrameHooks {
public:
    PlaceholderFrame() { setObjectName("CMainFrame"); }

    bool LoadFrame() {
        setWindowTitle("Veltram策略大师");
        resize(1024, 700);
        return true;
    }
    // The frame keeps the hooks only to call them from moveEvent; the view itself is owned by the
    // window once it is the central widget.
    void SetView(QWidget* view, shell::ViewHooks* hooks) {
        setCentralWidget(view);
        hooks_ = hooks;
    }
    void ShowWithSavedState() {
        QSettings settings;
        // With no saved state the byte array is empty and restoreGeometry changes nothing, so the
        // 1024×700 size from LoadFrame stays; LoadFrame must run first.
        restoreGeometry(settings.value("FrameWndState").toByteArray());
        show();
    }

    void SelectModeTab(int) override {}
    void StartBusyAnimation() override {}
    void StopBusyAnimation() override {}
    std::string GetReportNote() const override { return {}; }
    QAction* CommandAction(int) override { return nullptr; }

protected:
    // The base handler runs first. Moves that happen before SetView find hooks_ null and are
    // ignored.
    void moveEvent(QMoveEvent* event) override {
        QMainWindow::moveEvent(event);
        if (hooks_) hooks_->KeepSignalWindowInside();
    }

private:
    shell::ViewHooks* hooks_ = nullptr;
};

class PlaceholderView : public QLabel, public shell::ViewHooks {
public:
    // The frame pointer is not used; the parent owns the label in the usual Qt way.
    PlaceholderView(shell::FrameHooks*, QWidget* parent) : QLabel(parent) {
        setObjectName("CTarnwickView");
        setAlignment(Qt::AlignCenter);
    }
    // The text appears only after this call, so a view shown earlier is blank.
    void OnInitialUpdate() { setText("Veltram策略大师"); }
    void SetViewMode(int) override {}
    void KeepSignalWindowInside() override {}
};

}  // namespace app
