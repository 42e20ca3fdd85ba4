// What the view calls to open the wizard and the two dialogs of this folder.
#pragma once

#include <string>

class QWidget;

namespace wizard {

// Runs the strategy wizard modally over the shown stock with the view as
// parent; clears the saved-in-wizard flag first. True when a rule was saved
// (StrategyContext::savedInWizard). reportNote: the frame's GetReportNote.
bool RunPlatformDialog(QWidget* parentView, const std::string& reportNote);

// Shows a stored strategy report of a stock modally.
void ShowReportDialog(QWidget* parent, const std::string& market, const std::string& code, const std::string& report,
                      const std::string& reportNote);

// Runs the run-parameter dialog modally; true when the values were stored.
bool RunPropertyDialog(QWidget* parent);

}  // namespace wizard
