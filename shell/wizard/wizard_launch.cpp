/*
 * Entry points that run the strategy wizard and two dialogs modally. RunPlatformDialog clears the
 * context's savedInWizard flag, adds the three pages in their display order and reads the flag
 * back once the dialog has closed. The report and property dialogs are built, run and destroyed
 * within each call.
 */
#include "shell/wizard/wizard_launch.h"

#include "core/data/data_center.h"
#include "shell/wizard/platform_dlg.h"
#include "shell/wizard/property_dlg.h"
#include "shell/wizard/report_dlg.h"
#include "shell/wizard/report_page.h"
#include "shell/wizard/skynet_page.h"
#include "shell/wizard/time_range_page.h"

namespace wizard {

bool RunPlatformDialog(QWidget* parentView, const std::string& reportNote) {
    g_DataCenter.Context().savedInWizard = 0;
    {
        CPlatformDlg dialog(parentView);
        dialog.AddPage(new CTimeRangePage);
        dialog.AddPage(new CTheSkynetPage);
        dialog.AddPage(new CTheReportPage(reportNote));
        dialog.exec();
    }
    // The flag is read after the dialog's scope has ended, so it holds whatever the pages set
    // during exec.
    return g_DataCenter.Context().savedInWizard != 0;
}

void ShowReportDialog(QWidget* parent, const std::string& market, const std::string& code, const std::string& report,
                      const std::string& reportNote) {
    CReportDlg dialog(parent, reportNote);
    dialog.SetReport(market, code, report);
    dialog.exec();
}

bool RunPropertyDialog(QWidget* parent) {
    CPropertyDlg dialog(parent);
    // Only QDialog::Accepted counts as stored; any other result gives false.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace wizard
