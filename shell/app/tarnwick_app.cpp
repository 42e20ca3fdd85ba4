// Start-up and exit of the main program.
#include "shell/app/tarnwick_app.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <memory>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/run_parameters.h"
#include "core/data/settings.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/process_launch.h"
#include "platform/user_message.h"
#include "shell/app/crash_reporter.h"
#include "shell/app/process_objects.h"
#include "shell/app/qt_message_service.h"
#include "shell/app/single_instance.h"
#include "shell/app/startup_support.h"
#include "shell/app/update_handover.h"
#include "shell/common/qt_report_target.h"
#include "shell/dialogs/startpage_dlg.h"
#include "shell/frame/main_frame.h"
#include "shell/popups/about_dlg.h"
#include "shell/view/tarnwick_view.h"

namespace {

constexpr char kAlreadyRunningText[] = "Veltram策略大师已经在运行了";
constexpr char kProfileOrganisation[] = "Corvanti";
constexpr int ID_APP_ABOUT = 57664;
// How long exit waits for workers (a download in flight ends at its
// time-outs) before it ends the process at once.
constexpr auto kWorkerJoinLimit = std::chrono::seconds(15);

// What start-up made and exit takes down again, in the order exit needs.
struct Runtime {
    std::unique_ptr<app::UpdateHandOver> handOver;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<app::InstanceMark> mark;
    int exitCode = 0;
};

Runtime& TheRuntime() {
    static Runtime runtime;
    return runtime;
}

void RaiseWindow(QWidget* window) {
    window->showNormal();
    window->raise();
    window->activateWindow();
}

bool EndStartUp(int exitCode) {
    TheRuntime().exitCode = exitCode;
    return false;
}

}  // namespace

namespace app {
void SetExitCode(int code) { TheRuntime().exitCode = code; }
}  // namespace app

bool CTarnwickApp::InitInstance() {
    Runtime& runtime = TheRuntime();
    app::StartupTimer::Mark("process");
    // 1. g_SeriesLock is a process-wide object; no COM or control
    // containment on this platform.
    // 2.
    ReadVersionInfo();
    // 3., 4.
    if (!OpenDatabase()) return EndStartUp(1);
    app::StartupTimer::Mark("database");
    if (!LoadSettings()) return EndStartUp(1);
    // 5.
    ApplyRunParameters(g_DataCenter.Context(), g_Settings);
    app::StartupTimer::Mark("settings");
    // 6.
    if (!LoadHelperLibrary()) return EndStartUp(1);
    // 7.
    {
        CStartpageDlg startPage;
        app::StartupTimer::Mark("start page shown");
        if (startPage.exec() == QDialog::Rejected) return EndStartUp(0);
    }
    app::StartupTimer::Mark("start page closed");
    // 8.
    const app::CrashReporterConfig crash = app::DefaultCrashReporterConfig(GetVersionString());
    app::OfferPendingCrashReports(crash);
    std::string crashError;
    if (!app::InstallCrashReporter(crash, &crashError)) std::printf("%s\n", crashError.c_str());
    // 9.
    const QString instanceSocket = app::InstanceSocketPath(QString::fromStdString(g_ProductName));
    if (auto running = app::ConnectToRunningInstance(instanceSocket)) {
        platform::ShowMessage(kAlreadyRunningText, platform::MessageButtons::Ok, platform::MessageIcon::Information);
        app::AskToRaise(*running);
        return EndStartUp(0);
    }
    // 10.
    runtime.handOver = std::make_unique<app::UpdateHandOver>(app::UpdateBlockName());
    runtime.handOver->Run(fetch::ProgramDirectory());
    // 11. The common-controls check has no counterpart here.
    // 12.
    QCoreApplication::setOrganizationName(kProfileOrganisation);
    // 13.
    runtime.frame = std::make_unique<CMainFrame>();
    if (!runtime.frame->LoadFrame()) {
        runtime.frame.reset();
        return EndStartUp(1);
    }
    if (QAction* about = runtime.frame->CommandAction(ID_APP_ABOUT))
        QObject::connect(about, &QAction::triggered, about, [this] { OnAppAbout(); });
    auto* view = new CTarnwickView(runtime.frame.get(), runtime.frame.get());
    runtime.frame->SetView(view, view);
    view->OnInitialUpdate();
    app::StartupTimer::Mark("frame created");
    // 14., 15.
    runtime.frame->ShowWithSavedState();
    runtime.mark = std::make_unique<app::InstanceMark>();
    QWidget* frame = runtime.frame.get();
    runtime.mark->Listen(instanceSocket, [frame] { RaiseWindow(frame); });
    return true;
}

int CTarnwickApp::ExitInstance() {
    Runtime& runtime = TheRuntime();
    // The windows go first; no report reaches a window from here on, and a
    // worker asking for a box gets the cautious answer.
    runtime.mark.reset();
    runtime.frame.reset();
    shell::BeginReportShutdown();
    app::ShutdownQtMessageService();
    if (!exchange::Workers().JoinAllFor(kWorkerJoinLimit)) {
        // A worker still uses the database and the helper library: neither
        // may go away under it. Ending at once loses nothing committed.
        std::fprintf(stderr, "tarnwick: a worker did not end; exiting at once\n");
        runtime.handOver.reset();
        std::fflush(nullptr);
        ::_exit(runtime.exitCode);
    }
    g_Database.Close();
    FreeHelperLibrary();
    runtime.handOver.reset();
    return runtime.exitCode;
}

bool CTarnwickApp::OpenURL(const std::string& url) { return platform::OpenWebAddress(url); }

void CTarnwickApp::OnAppAbout() {
    CAboutDlg about;
    about.exec();
}
