// The modal dialogs the view's commands open. Each dialog's own library
// fills its function in; until then the function opens nothing.
#pragma once

#include <string>

class QWidget;

namespace viewdialogs {

// The strategy wizard with the view as parent; returns when it closed.
void RunStrategyWizard(QWidget* view);
// The report viewer for a stock and its report text.
void RunReportViewer(const std::string& market, const std::string& code, const std::string& report);
void RunDataCleanDialog();
void RunStrategyExportDialog();
// True when the import stored something (its imported flag).
bool RunStrategyImportDialog();
// True when the pool dialog added favourites (its added flag).
bool RunStockPoolDialog(const std::string& kind);
void RunRunParameterDialog();
void RunFeedbackDialog();

}  // namespace viewdialogs
