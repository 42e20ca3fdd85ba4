// What the view's commands open: the strategy export and import, a stock
// pool and the data clean, each modal. The flags tell the view to rebuild
// its home list.
#pragma once

class QWidget;

namespace dialogs {

void RunExportDialog(QWidget* parent);
// True when an import ended while the dialog was open.
bool RunImportDialog(QWidget* parent);
// kind: "vpool", "vpick", "gpool" or "gpick". True when favourites were added.
bool RunPoolDialog(QWidget* parent, const char* kind);
void RunDataCleanDialog(QWidget* parent);

}  // namespace dialogs
