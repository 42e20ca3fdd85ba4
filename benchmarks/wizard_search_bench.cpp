// One whole strategy search from the wizard's search page (offscreen, real
// pages, 1200 bars, EVOLUTE_STEPS 50, fixed seeds) against the evolution
// worker alone on the same stock and seed. Goals: the window's share
// (reports, copies, repaints) adds at most 50% to the engine's run, and the
// page stays responsive: the longest gap between two handled user events
// during the run is reported. The check: the wizard's search gives the
// engine's rule. A smoke run (--smoke) takes one seed, once, with
// EVOLUTE_STEPS 3, and leaves the share goal unchecked.
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "benchmarks/bench_options.h"
#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/gep/random_engines.h"
#include "core/strategy/strategy_evolution.h"
#include "shell/wizard/platform_dlg.h"
#include "shell/wizard/report_page.h"
#include "shell/wizard/skynet_page.h"
#include "shell/wizard/time_range_page.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBars = 1200;
const std::uint32_t kSeeds[] = {42u, 7u, 2024u};

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Seed(std::uint32_t seed) {
    GEP::resetRandomEngines();
    GEP::setSeedSource([seed] { return seed; });
}

// CPU time of the calling thread.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct Run {
    double seconds = 0;
    double windowCpuSeconds = 0;  // the user-interface thread's own work during the run
    std::size_t generations = 0;
    std::vector<std::int16_t> genes;
    double longestGap = 0;  // seconds between two handled user events
    std::size_t handledEvents = 0;
};

// The engine alone, over the interval the time-range page fixes.
Run EngineRun(std::uint32_t seed) {
    StrategyContext& c = g_DataCenter.Context();
    const auto& dates = g_DataCenter.Dates();
    const int n = static_cast<int>(dates.size());
    c.trainingFirstDay = dates[n - std::min(c.evolutionDays, n)];
    c.trainingLastDay = c.verificationFirstDay = c.verificationLastDay = dates[n - 1];
    c.notifyWindow.reset();
    c.keepRunning = true;
    c.ResetForEvolution();
    Seed(seed);
    const auto start = Clock::now();
    RunStrategyEvolution(nullptr);
    Run run;
    run.seconds = Seconds(Clock::now() - start);
    run.generations = c.progress.size();
    run.genes = c.genes;
    return run;
}

// Counts the moves the "user" sends and when the page handled each.
class UserEvents : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto now = Clock::now();
            std::lock_guard<std::mutex> lock(mutex);
            if (counting && handled > 0) longest = std::max(longest, now - last);
            if (counting) ++handled;
            last = now;
        }
        return false;
    }
    void Begin() {
        std::lock_guard<std::mutex> lock(mutex);
        counting = true;
        handled = 0;
        longest = {};
    }
    void End(Run& run) {
        std::lock_guard<std::mutex> lock(mutex);
        counting = false;
        run.longestGap = Seconds(longest);
        run.handledEvents = handled;
    }

    std::mutex mutex;
    bool counting = false;
    std::size_t handled = 0;
    Clock::time_point last{};
    Clock::duration longest{};
};

// The wizard on its search page after a first run, as a user who presses
// "生成策略" again finds it.
class Wizard {
public:
    Wizard() {
        dialog_.AddPage(new CTimeRangePage);
        search_ = new CTheSkynetPage;
        dialog_.AddPage(search_);
        dialog_.AddPage(new CTheReportPage);
        dialog_.show();
        dialog_.setMouseTracking(true);
        dialog_.installEventFilter(&user_);
        QApplication::processEvents();
        Seed(1);
        dialog_.findChild<QPushButton*>(QStringLiteral("IDC_12324"))->click();  // starts the first run
        WaitForDone();
        startStop_ = search_->findChild<QPushButton*>(QStringLiteral("IDC_1020"));
    }
    ~Wizard() { g_DataCenter.Context().saved = 1; }

    // withUser: a stream of user input during the run, for the gaps; it costs
    // the window thread its own work, so the share is measured without it.
    Run Search(std::uint32_t seed, bool withUser) {
        // The window system's input: a mouse move every millisecond from another
        // thread. The device is made here: a pointer event made without one would
        // create it on the sending thread.
        const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
        std::atomic<bool> sending{withUser};
        std::thread input([&] {
            while (sending) {
                QCoreApplication::postEvent(
                    &dialog_, new QMouseEvent(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                                              Qt::NoButton, Qt::NoModifier, mouse));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        QApplication::processEvents();
        Seed(seed);
        user_.Begin();
        const double cpu = ThreadCpuSeconds();
        const auto start = Clock::now();
        startStop_->click();
        WaitForDone();
        Run run;
        run.seconds = Seconds(Clock::now() - start);
        run.windowCpuSeconds = ThreadCpuSeconds() - cpu;
        user_.End(run);
        sending = false;
        input.join();
        QApplication::processEvents();
        run.generations = g_DataCenter.Context().progress.size();
        run.genes = g_DataCenter.Context().genes;
        return run;
    }

private:
    void WaitForDone() {
        QEventLoop loop;
        QObject::connect(search_, &CTheSkynetPage::EvolutionDone, &loop, &QEventLoop::quit);
        if (g_DataCenter.Context().running != 0) loop.exec();
    }

    CPlatformDlg dialog_{nullptr};
    CTheSkynetPage* search_ = nullptr;
    QPushButton* startStop_ = nullptr;
    UserEvents user_;
};

template <class F>
Run Median(int times, F run) {
    std::vector<Run> runs;
    for (int i = 0; i < times; ++i) runs.push_back(run());
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    Run median = runs[runs.size() / 2];
    for (const Run& r : runs) median.longestGap = std::max(median.longestGap, r.longestGap);
    return median;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::IsSmokeRun(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd(dir.path());
    data::ReadVersionInfo();
    int status = 1;
    if (testsupport::OpenFixtureDatabase()) {
        testsupport::AddDailyBars("SZ", "000001", testsupport::RandomWalkBarLines(kBars, 20000101, 1106));
    }
    if (g_DataCenter.LoadStock("000001", "SZ") && static_cast<int>(g_DataCenter.Dates().size()) == kBars) {
        StrategyContext& c = g_DataCenter.Context();
        c.evolutionSteps = smoke ? 3 : 50;
        c.evolutionDays = 960;
        c.minTrades = 10;
        c.maxTrades = 20;
        c.buyCharge = 0.001f;
        c.sellCharge = 0.002f;
        std::printf("%d bars, %d training days, EVOLUTE_STEPS %d; wizard offscreen with real pages\n", kBars,
                    c.evolutionDays, c.evolutionSteps);
        double worstShare = 0;
        double worstWall = 0;
        double worstGap = 0;
        bool same = true;
        Wizard dialog;
        for (std::uint32_t seed : kSeeds) {
            // Medians of nine, as the machine may be busy with other work.
            const int times = smoke ? 1 : 9;
            const Run engine = Median(times, [&] { return EngineRun(seed); });
            Run wizard = Median(times, [&] { return dialog.Search(seed, false); });
            const Run withUser = Median(smoke ? 1 : 5, [&] { return dialog.Search(seed, true); });
            wizard.longestGap = withUser.longestGap;
            wizard.handledEvents = withUser.handledEvents;
            // The window's own work on its thread, and what the whole search
            // took longer than the engine alone (hand-offs included).
            const double share = wizard.windowCpuSeconds / engine.seconds;
            const double wallShare = (wizard.seconds - engine.seconds) / engine.seconds;
            const bool identical = engine.generations == wizard.generations && engine.genes == wizard.genes;
            same = same && identical;
            worstShare = std::max(worstShare, share);
            worstWall = std::max(worstWall, wallShare);
            worstGap = std::max(worstGap, wizard.longestGap);
            std::printf(
                "seed %u: %zu generations, engine %.1f ms, wizard %.1f ms (%+.1f%%), window thread %.1f ms "
                "(%.1f%% of the engine), %zu user events handled, longest gap %.1f ms, runs %s\n",
                seed, engine.generations, engine.seconds * 1e3, wizard.seconds * 1e3, wallShare * 100,
                wizard.windowCpuSeconds * 1e3, share * 100, wizard.handledEvents, wizard.longestGap * 1e3,
                identical ? "identical" : "DIFFER");
            if (smoke) break;
        }
        std::printf(
            "worst window share %.1f%% of the engine's run (goal at most 50%%); whole search at worst "
            "%+.1f%% over the engine alone; longest gap between user events %.1f ms\n",
            worstShare * 100, worstWall * 100, worstGap * 1e3);
        status = same && (smoke || worstShare <= 0.5) ? 0 : 2;
    } else {
        std::printf("could not set up the benchmark database\n");
    }
    g_Database.Close();
    return status;
}
