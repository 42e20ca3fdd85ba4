// The two small interfaces through which the main frame and the view call
// each other, so neither needs the other's class.
#pragma once

#include <string>

class QAction;

namespace shell {

// What the view asks of the main frame.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // Selects the mode tab (0 home list, 1 chart); selecting in code does not
    // call the view back.
    virtual void SelectModeTab(int mode) = 0;
    virtual void StartBusyAnimation() = 0;
    virtual void StopBusyAnimation() = 0;
    // Stops on the done picture when ok, on the failed one otherwise.
    virtual void StopBusyAnimation(bool ok) {
        (void)ok;
        StopBusyAnimation();
    }
    // The address of the server note shown under a strategy report; empty
    // when the server sent none.
    virtual std::string GetReportNote() const = 0;
    // The menu and toolbar action of a command id; nullptr when the frame has
    // none.
    virtual QAction* CommandAction(int commandId) = 0;
};

// What the main frame asks of the view.
class ViewHooks {
public:
    virtual ~ViewHooks() = default;
    virtual void SetViewMode(int mode) = 0;
    // After the frame moved or changed size.
    virtual void KeepSignalWindowInside() = 0;
};

}  // namespace shell
