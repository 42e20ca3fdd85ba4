/*
 * Forwards the view's dialog entry points to the wizard and dialog libraries, so the view needs
 * only one header for them. The import and pool entries pass their libraries' results straight
 * back. The feedback dialog is built on the stack and runs modally until exec returns.
 */
#include "shell/view/view_dialogs.h"

#include "shell/dialogs/file_dialogs.h"
#include "shell/popups/feedback_dlg.h"
#include "shell/wizard/wizard_launch.h"

namespace viewdialogs {

bool RunStrategyWizard(QWidget* view, const std::string& reportNote) {
    return wizard::RunPlatformDialog(view, reportNote);
}

void RunReportViewer(QWidget* owner, const std::string& market, const std::string& code, const std::string& report,
                     const std::string& reportNote) {
    wizard::ShowReportDialog(owner, market, code, report, reportNote);
}

void RunDataCleanDialog(QWidget* owner) { dialogs::RunDataCleanDialog(owner); }
void RunStrategyExportDialog(QWidget* owner) { dialogs::RunExportDialog(owner); }
bool RunStrategyImportDialog(QWidget* owner) { return dialogs::RunImportDialog(owner); }
bool RunStockPoolDialog(QWidget* owner, const std::string& kind) { return dialogs::RunPoolDialog(owner, kind.c_str()); }
void RunRunParameterDialog(QWidget* owner) { wizard::RunPropertyDialog(owner); }
void RunFeedbackDialog(QWidget* owner) {
    CFeedbackDlg feedback(owner);
    feedback.exec();
}

}  // namespace viewdialogs
