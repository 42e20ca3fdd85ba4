// Start-up of the whole program, from process start to the main window's
// first paint, against the sample data server on loopback with 20
// favourites already up to date. Each run is a fresh process (start-up runs
// once per process) on a copy of one prepared data directory; the figures
// are medians over the runs, split into process start, database open,
// settings and helper library, the start page (its fixed one-second start,
// the server check and the code update with their round trips), frame
// creation and first paint. Goals: process start to main() under 40 ms (the
// web engine's libraries come later, with the browser module) and the
// program's own share, everything but the one-second start and the two round
// trips, under 120 ms. The check: every run reaches the first paint. A smoke
// run (--smoke) starts once.
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/xml/xml_setup.h"
#include "shell/app/qt_message_service.h"
#include "shell/app/startup_support.h"
#include "shell/app/tarnwick_app.h"
#include "shell/dialogs/startpage_dlg.h"
#include "shell/frame/main_frame.h"
#include "shell/panes/chart_graphics.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"
#include "tools/sample_server/sample_data.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFavourites = 20;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double NowMs() { return Ms(Clock::now().time_since_epoch()); }

// The data directory every run starts from: the program's own database with
// HOST at the server, the code list, and 20 favourites with all their bars.
void PrepareTemplate(const fs::path& dir, const std::string& host, const loopback::DataFixture& fixture) {
    testsupport::ScopedWorkingDir in(dir);
    data::ReadVersionInfo();
    if (!data::OpenDatabase() || !data::LoadSettings()) std::exit(1);
    g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {host});
    TransactionGuard transaction(g_Database);
    int favourites = 0;
    for (const auto& code : fixture.codes) {
        g_Database.Run("INSERT INTO STOCKCODE (DDATE, MARKET, CODE, ABBR, PINYIN, PTYPE) VALUES (?,?,?,?,?,?)",
                       {static_cast<std::int64_t>(code.date), code.market, code.code, code.abbr, code.pinyin,
                        static_cast<std::int64_t>(std::atoi(code.type.c_str()))});
        if (code.type == "0" || favourites == kFavourites) continue;
        ++favourites;
        g_Database.Run("INSERT INTO SECRET (MARKET, CODE, VRSN) VALUES (?, ?, 1106)", {code.market, code.code});
        for (const auto& bar : fixture.daily.at(code.market + code.code))
            g_Database.Run(
                "INSERT INTO DAILY (MARKET, CODE, DDATE, DOPEN, DHIGH, DLOW, DCLOSE, VOLUME) VALUES (?,?,?,?,?,?,?,?)",
                {code.market, code.code, static_cast<std::int64_t>(bar.date), std::atof(bar.open.c_str()),
                 std::atof(bar.high.c_str()), std::atof(bar.low.c_str()), std::atof(bar.close.c_str()),
                 std::atof(bar.volume.c_str())});
    }
    transaction.Commit();
    g_Database.Close();
}

// One start-up in this process; prints "step milliseconds" lines, each
// measured on the shared monotonic clock.
int RunOnce(int argc, char** argv, const fs::path& programDir) {
    const double mainAt = NowMs();
    app::StartupTimer::Mark("main");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    xml::InitXmlLayer();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    InstallChartFontSubstitutions();
    app::InstallQtMessageService(&application);
    fetch::SetProgramDirectoryOverride(programDir);

    std::map<std::string, double> at;
    QTimer::singleShot(0, [&at] {
        auto* page = dynamic_cast<CStartpageDlg*>(QApplication::activeModalWidget());
        if (page == nullptr) std::exit(2);
        auto* sync = page->findChild<QPushButton*>("IDC_1037");
        auto* start = page->findChild<QPushButton*>("IDC_1038");
        auto* status = page->findChild<QLabel*>("IDC_1036");
        if (!QTest::qWaitFor([sync] { return sync->isEnabled(); }, 30000)) std::exit(3);
        at["check done"] = NowMs();
        sync->click();
        if (!QTest::qWaitFor([&] { return start->isEnabled() && status->text() == "日线数据同步更新完毕。"; }, 30000))
            std::exit(4);
        at["sync done"] = NowMs();
        start->click();
    });
    if (!theApp.InitInstance()) return 5;

    CMainFrame* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<CMainFrame*>(w)) frame = f;
    if (frame == nullptr) return 6;
    // The first paint of the main window reaches the screen once the event
    // loop has run the paint events that showing it queued.
    QTimer::singleShot(0, frame, [frame] {
        frame->repaint();
        QApplication::quit();
    });
    application.exec();
    at["first paint"] = NowMs();
    frame->close();
    theApp.ExitInstance();

    const auto marks = app::StartupTimer::Marks();
    for (const auto& [step, time] : marks) std::printf("%s\t%.3f\n", step.c_str(), mainAt + Ms(time));
    for (const auto& [step, time] : at) std::printf("%s\t%.3f\n", step.c_str(), time);
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) return RunOnce(1, argv, argv[2]);
    const int runs = bench::IsSmokeRun(argc, argv) ? 1 : 7;

    loopback::DataServer server({}, std::chrono::minutes(30));
    const loopback::DataFixture fixture = sample::SampleFixture(server.Host());
    server.SetFixture(fixture);
    testsupport::TempDir work;
    fs::create_directories(work / "template");
    fs::create_directories(work / "bin");
    fs::create_symlink(fs::path(QUESSA_DIR) / "libquessa.so", work / "bin" / "libquessa.so");
    PrepareTemplate(work / "template", server.Host(), fixture);

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::map<std::string, std::vector<double>> splits;
    for (int run = 0; run < runs; ++run) {
        const fs::path dir = work / ("run" + std::to_string(run));
        fs::copy(work / "template", dir, fs::copy_options::recursive);
        fs::create_directories(dir / "xdg");
        fs::permissions(dir / "xdg", fs::perms::owner_all);
        // The child starts straight in its data directory with its own
        // environment: no shell in between to time.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
            env.push_back(std::string(name) + "=" + (dir / "xdg").string());
        env.push_back("TARNWICK_UPDATE_BLOCK=/tw-startup-bench");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (dir / "times.txt").string();
        const std::string programDir = (work / "bin").string();
        const char* args[] = {self.c_str(), "--once", programDir.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const double spawnAt = NowMs();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char**>(args), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return 1;
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "run %d failed: %d\n", run, WEXITSTATUS(status));
            return 1;
        }
        std::map<std::string, double> t;
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            t[line.substr(0, tab)] = std::atof(line.c_str() + tab + 1);
        }
        if (t.count("first paint") == 0) {
            std::fprintf(stderr, "run %d did not reach the first paint\n", run);
            return 1;
        }
        const double pageShown = t["start page shown"];
        splits["process start to main"].push_back(t["main"] - spawnAt);
        splits["database open"].push_back(t["database"] - t["main"]);
        splits["settings, run parameters, helper library"].push_back(pageShown - t["database"]);
        splits["start page: fixed one-second start + server check"].push_back(t["check done"] - pageShown);
        splits["start page: code update, nothing to download"].push_back(t["sync done"] - t["check done"]);
        splits["start page closed to frame created"].push_back(t["frame created"] - t["sync done"]);
        splits["frame created to first paint"].push_back(t["first paint"] - t["frame created"]);
        splits["total"].push_back(t["first paint"] - spawnAt);
    }

    std::printf("start-up against the sample server on loopback, %d favourites up to date, median of %d runs\n",
                kFavourites, runs);
    std::printf("  %-52s %8.1f ms (goal: under 40 ms)\n", "process start to main",
                Median(splits["process start to main"]));
    for (const char* name :
         {"database open", "settings, run parameters, helper library",
          "start page: fixed one-second start + server check", "start page: code update, nothing to download",
          "start page closed to frame created", "frame created to first paint", "total"})
        std::printf("  %-52s %8.1f ms\n", name, Median(splits[name]));
    // The program's own share: all but the fixed start and the two round trips
    // (the check and code update each count as one round trip here).
    std::vector<double> own;
    for (int run = 0; run < runs; ++run)
        own.push_back(splits["total"][run] - splits["start page: fixed one-second start + server check"][run] -
                      splits["start page: code update, nothing to download"][run]);
    std::printf("  %-52s %8.1f ms (goal: under 120 ms)\n", "program's own share", Median(own));
    return 0;
}
