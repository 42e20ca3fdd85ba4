/*
 * Builds the wizard frame's fixed-size window with a sunken placeholder frame and its four
 * navigation buttons. On its first show it hands the placeholder to the base class and then shows
 * the first page.
 */
#include "shell/wizard/platform_dlg.h"

#include <QFrame>

#include "shell/common/dialog_units.h"
#include "shell/wizard/page_controls.h"

CPlatformDlg::CPlatformDlg(QWidget* parent) : CNewWizDialog(168, parent) {
    setWindowTitle(QStringLiteral("操盘策略生成平台"));
    setFixedSize(shell::DluX(364), shell::DluY(215));
    placeholder_ = new QFrame(this);
    placeholder_->setObjectName(ResourceName(kWizardPlaceholderId));
    placeholder_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    placeholder_->setGeometry(shell::DluRect(0, 0, 363, 187));
    MakeButton(kWizardBackId, QStringLiteral("< 上一步"), shell::DluRect(146, 194, 50, 14));
    MakeButton(kWizardNextId, QStringLiteral("下一步 >"), shell::DluRect(196, 194, 50, 14));
    MakeButton(kWizardCancelId, QStringLiteral("取消"), shell::DluRect(252, 194, 50, 14));
    MakeButton(kWizardFinishId, QStringLiteral("结束"), shell::DluRect(307, 194, 50, 14));
}

void CPlatformDlg::showEvent(QShowEvent* event) {
    CNewWizDialog::showEvent(event);
    // The setup runs once, on the first show, after the constructor has laid out every control.
    // Later shows skip it.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

bool CPlatformDlg::OnInitDialog() {
    // The placeholder is handed over before ShowFirstPage runs.
    SetPlaceholder(placeholder_);
    ShowFirstPage();
    // Always true, and showEvent ignores the result.
    return true;
}
