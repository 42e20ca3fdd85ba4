// The updater program: one dialog, shown only when files are pending.
#pragma once

#include <functional>

#include "updater/gui/updater_dlg.h"

class CUpdaterApp {
public:
    // Runs the whole program; the process exit code.
    int InitInstance(int argc, char** argv);

    // What the program runs with: its own directory, the block the main
    // program names (platform::UpdateBlockName), the fixed opener, and the
    // list address from the command line (argv[1]).
    static UpdaterEnvironment DefaultEnvironment(int argc, char** argv);

    // The check, then the dialog modally when anything is pending; onShown
    // runs once the dialog is on screen. Needs a QApplication.
    static int RunDialog(UpdaterEnvironment environment, const std::function<void(CUpdaterDlg&)>& onShown = {});
};

extern CUpdaterApp theApp;
