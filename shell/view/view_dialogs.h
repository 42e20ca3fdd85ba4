// The modal dialogs the view's commands open, each from its own library.
// owner is the main window, which owns every dialog but the wizard (whose
// parent is the view); reportNote is the frame's note under a report.
#pragma once

#include <string>

class QWidget;

namespace viewdialogs {

// The strategy wizard over the shown stock; true when a rule was saved.
bool RunStrategyWizard(QWidget* view, const std::string& reportNote);
void RunReportViewer(QWidget* owner, const std::string& market, const std::string& code, const std::string& report,
                     const std::string& reportNote);
void RunDataCleanDialog(QWidget* owner);
void RunStrategyExportDialog(QWidget* owner);
// True when the import stored something (its imported flag).
bool RunStrategyImportDialog(QWidget* owner);
// True when the pool dialog added favourites (its added flag).
bool RunStockPoolDialog(QWidget* owner, const std::string& kind);
void RunRunParameterDialog(QWidget* owner);
// The feedback dialog; fills itself in when it exists.
void RunFeedbackDialog(QWidget* owner);

}  // namespace viewdialogs
