// The strategy-generation wizard's frame: dialog 168 with its page
// placeholder and buttons.
#pragma once

#include "shell/wizard/wizard_frame.h"

class QFrame;

class CPlatformDlg : public CNewWizDialog {
    Q_OBJECT
public:
    explicit CPlatformDlg(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OnInitDialog();
    QFrame* placeholder_ = nullptr;
    bool initialised_ = false;
};
