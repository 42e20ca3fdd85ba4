// Moves the crosshair over the real chart view on the offscreen platform:
// 1200 bars loaded, MA, VOL and the trade signals shown, 1000 mouse moves,
// each timed from the mouse event to the end of the paint it causes.
// Two sizes: 1280x800 with 100 bars shown and 1920x1080 with 1000.
// Goal: under 4 ms p99 at both.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/series_lock.h"
#include "shell/panes/screen_set.h"
#include "shell/view/tarnwick_view.h"

namespace {

constexpr int kBars = 1200;
constexpr int kWarmUp = 50;
constexpr int kFrames = 1000;

void FillDatabase() {
    TransactionGuard transaction(g_Database);
    for (int i = 0; i < kBars; ++i) {
        // A saw-tooth with a slow drift, crossing month and year ends.
        const double close = 10.0 + (i % 40) * 0.1 + i * 0.002;
        const int date = 20200101 + (i / 20) % 12 * 100 + (i / 240) * 10000 + i % 20;
        g_Database.Run(
            "INSERT INTO DAILY VALUES (?,?,?,?,?,?,?,?)",
            {std::string("SS"), std::string("000001"), static_cast<std::int64_t>(date), close - (i % 3 - 1) * 0.05,
             close + 0.2, close - 0.2, close, static_cast<double>(10000 + (i % 7) * 1000)});
    }
    transaction.Commit();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> times, double p) {
    const std::size_t k = std::min(times.size() - 1, static_cast<std::size_t>(p * times.size()));
    std::nth_element(times.begin(), times.begin() + k, times.end());
    return times[k];
}

void Run(int width, int height, int shownBars, const char* picture) {
    CTarnwickView view(nullptr);
    view.resize(width, height);
    view.IndicatorPane().SelectIndicator("VOL");
    view.IndicatorPane().SelectIndicator("BS");
    view.IndicatorPane().SelectIndicator("MA");
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) return;
    view.SetViewMode(1);
    g_ScreenSet.visibleBars = shownBars;
    g_ScreenSet.firstVisibleBar = kBars - shownBars;
    bool painted = false;
    QObject::connect(&view, &CTarnwickView::Painted, [&painted] { painted = true; });
    // The first paint lays the chart out.
    while (!painted) QApplication::processEvents(QEventLoop::AllEvents);

    const RectF r = g_ScreenSet.crosshairRect;
    std::vector<double> times;
    std::vector<double> cpuTimes;  // the user-interface thread's own time, without waits for a core
    for (int frame = 0; frame < kWarmUp + kFrames; ++frame) {
        // Across the chart two pixels a frame, up and down across the panes.
        const QPointF at(r.X + 1 + static_cast<float>((frame * 2) % static_cast<int>(r.Width - 2)),
                         r.Y + 1 + static_cast<float>((frame * 7) % static_cast<int>(r.Height - 2)));
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        painted = false;
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(&view, &move);
        while (!painted) QApplication::processEvents(QEventLoop::AllEvents);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (frame >= kWarmUp) {
            times.push_back(ms);
            cpuTimes.push_back(ThreadCpuMs() - cpuStart);
        }
    }
    std::printf("crosshair over the view, %dx%d, %d bars loaded, %d shown, MA + VOL + BS, %d moves\n", width, height,
                kBars, g_ScreenSet.barsDrawn, kFrames);
    std::printf("  median  %6.3f ms\n", Percentile(times, 0.5));
    std::printf("  p99     %6.3f ms\n", Percentile(times, 0.99));
    std::printf("  worst   %6.3f ms\n", *std::max_element(times.begin(), times.end()));
    std::printf("  thread cpu median %6.3f ms, p99 %6.3f ms\n", Percentile(cpuTimes, 0.5), Percentile(cpuTimes, 0.99));
    std::printf("  goal    p99 < 4 ms\n");
    if (picture) view.grab().save(QString::fromLocal8Bit(picture));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const auto dir = std::filesystem::temp_directory_path() / ("view_crosshair_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    data::ReadVersionInfo();
    if (!data::OpenDatabase()) {
        std::printf("cannot create the benchmark database\n");
        return 1;
    }
    FillDatabase();
    if (!g_DataCenter.LoadStock("000001", "SS")) return 1;
    {
        // A trade every few days, so markers are drawn across the window.
        std::vector<int> signals;
        for (int i = 0; i < kBars; ++i) signals.push_back(i / 5 % 2);
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        g_DataCenter.SetSignals(std::move(signals));
    }

    Run(1280, 800, 100, argc > 1 ? argv[1] : nullptr);
    Run(1920, 1080, 1000, argc > 2 ? argv[2] : nullptr);

    g_Database.Close();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
    return 0;
}
