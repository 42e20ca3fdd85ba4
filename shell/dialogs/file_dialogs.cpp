/*
 * Each function builds its dialog on the stack with the given parent and runs it modally with
 * exec. The import and pool functions read the dialog's result flag only after exec returns, so
 * the flag covers the whole session.
 */
#include "shell/dialogs/file_dialogs.h"

#include "shell/dialogs/data_clean_dlg.h"
#include "shell/dialogs/op_export_dlg.h"
#include "shell/dialogs/op_import_dlg.h"
#include "shell/dialogs/pool_pick_dlg.h"

namespace dialogs {

void RunExportDialog(QWidget* parent) {
    COpExportDlg dialog(parent);
    dialog.exec();
}

bool RunImportDialog(QWidget* parent) {
    COpImportDlg dialog(parent);
    dialog.exec();
    return dialog.Imported();
}

bool RunPoolDialog(QWidget* parent, const char* kind) {
    CPoolPickDlg dialog(parent);
    dialog.SetPoolKind(kind);
    dialog.exec();
    return dialog.Added();
}

void RunDataCleanDialog(QWidget* parent) {
    CDataCleanDlg dialog(parent);
    dialog.exec();
}

}  // namespace dialogs
