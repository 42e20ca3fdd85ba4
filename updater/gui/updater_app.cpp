/*
 * Starts the Qt application, builds the updater's environment from its own executable path and
 * command line, and runs the dialog with a message service installed for the dialog's lifetime.
 */
#include "updater/gui/updater_app.h"

#include <QApplication>
#include <QTimer>
#include <system_error>

#include "platform/update_block.h"
#include "updater/gui/qt_message_service.h"

CUpdaterApp theApp;

int CUpdaterApp::InitInstance(int argc, char** argv) {
    // Lives on the stack for the whole of RunDialog, which needs it.
    QApplication application(argc, argv);
    return RunDialog(DefaultEnvironment(argc, argv));
}

UpdaterEnvironment CUpdaterApp::DefaultEnvironment(int argc, char** argv) {
    UpdaterEnvironment environment;
    std::error_code error;
    // Left empty when unreadable: the dialog then ends without a window.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) environment.appDir = self.parent_path();
    // The block the main program that started us wrote.
    environment.settings.blockName = platform::UpdateBlockName();
    if (argc > 1) environment.commandLineAddress = argv[1];
    return environment;
}

int CUpdaterApp::RunDialog(UpdaterEnvironment environment, const std::function<void(CUpdaterDlg&)>& onShown) {
    CUpdaterDlg dialog(std::move(environment));
    UpdaterMessageService messages(&dialog);
    platform::InstallUserMessageService(&messages);
    if (dialog.OnInitDialog()) {
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        // A zero timer fires only once exec's event loop is running, so onShown sees the dialog on
        // screen.
        if (onShown) QTimer::singleShot(0, &dialog, [&dialog, &onShown] { onShown(dialog); });
        dialog.exec();
    }
    // The service is a local, so it is uninstalled before RunDialog returns.
    platform::InstallUserMessageService(nullptr);
    return 0;
}
