#include "shell/view/view_dialogs.h"

namespace viewdialogs {

void RunStrategyWizard(QWidget*) {}
void RunReportViewer(const std::string&, const std::string&, const std::string&) {}
void RunDataCleanDialog() {}
void RunStrategyExportDialog() {}
bool RunStrategyImportDialog() { return false; }
bool RunStockPoolDialog(const std::string&) { return false; }
void RunRunParameterDialog() {}
void RunFeedbackDialog() {}

}  // namespace viewdialogs
