// The Qt side of the report channel: reports run on the window's thread while
// the worker waits; a closed window, a destroyed receiver or shutdown
// releases a waiting worker without running the handler.
#include "shell/common/qt_report_target.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace {

int g_argc = 1;
char g_arg0[] = "qt_report_target_test";
char* g_argv[] = {g_arg0, nullptr};

class QtReportTargetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) new QCoreApplication(g_argc, g_argv);
    }
    // Runs the event loop until the future is ready (bounded).
    template <class T>
    T Await(std::future<T>& result) {
        for (int i = 0; i < 10000; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) return result.get();
        }
        ADD_FAILURE() << "the worker never returned";
        return T{};
    }
};

TEST_F(QtReportTargetTest, WorkerWaitsForTheHandlerOnTheWindowThread) {
    QObject window;
    std::thread::id handledOn;
    int handled = 0;
    auto target = shell::QtReportTarget::Create(&window, [&](unsigned message, platform::WParam w, platform::LParam l) {
        handledOn = std::this_thread::get_id();
        EXPECT_EQ(message, 2027u);
        EXPECT_EQ(w, 1u);
        EXPECT_EQ(l, 7);
        ++handled;
    });
    platform::ReportWindow weak = target;
    auto sent = std::async(std::launch::async, [weak] { return platform::SendReport(weak, 2027, 1, 7); });
    EXPECT_TRUE(Await(sent));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(handledOn, std::this_thread::get_id());

    // On the window's own thread the handler runs at once.
    EXPECT_TRUE(platform::SendReport(weak, 2027, 1, 7));
    EXPECT_EQ(handled, 2);
}

TEST_F(QtReportTargetTest, ClosedOrDestroyedReceiverReleasesTheWorker) {
    struct Case {
        const char* name;
        int how;  // 0 Close(), 1 receiver deleted, 2 target released
    };
    const Case cases[] = {{"closed", 0}, {"receiver deleted", 1}, {"target released", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* window = new QObject;
        std::atomic<int> handled{0};
        auto target =
            shell::QtReportTarget::Create(window, [&](unsigned, platform::WParam, platform::LParam) { ++handled; });
        platform::ReportWindow weak = target;
        std::promise<void> started;
        auto startedFuture = started.get_future();
        auto sent = std::async(std::launch::async, [&, weak] {
            // Hold the target as a sender does while it waits.
            auto held = weak.lock();
            started.set_value();
            return held && held->Deliver(2028, 0, 0);
        });
        startedFuture.wait();
        // The call may not be queued yet; either way it must not be handled.
        if (c.how == 0) target->Close();
        if (c.how == 1) delete window;
        if (c.how == 2) target->Close(), target.reset();
        EXPECT_FALSE(Await(sent));
        QCoreApplication::processEvents();
        EXPECT_EQ(handled.load(), 0);
        if (c.how != 1) delete window;
        EXPECT_FALSE(platform::SendReport(weak, 2028, 0, 0));
    }
}

TEST_F(QtReportTargetTest, HandlerThatClosesItsWindowStillCountsAsDelivered) {
    QObject window;
    std::shared_ptr<shell::QtReportTarget> target;
    target =
        shell::QtReportTarget::Create(&window, [&](unsigned, platform::WParam, platform::LParam) { target->Close(); });
    platform::ReportWindow weak = target;
    auto sent = std::async(std::launch::async, [weak] { return platform::SendReport(weak, 2027, 0, 0); });
    EXPECT_TRUE(Await(sent));
    EXPECT_FALSE(platform::SendReport(weak, 2027, 0, 0));
}

// Must stay last: shutdown is for the rest of the process.
TEST_F(QtReportTargetTest, ZZShutdownReleasesEveryTarget) {
    QObject window;
    int handled = 0;
    auto target =
        shell::QtReportTarget::Create(&window, [&](unsigned, platform::WParam, platform::LParam) { ++handled; });
    platform::ReportWindow weak = target;
    shell::BeginReportShutdown();
    auto sent = std::async(std::launch::async, [weak] { return platform::SendReport(weak, 2027, 0, 0); });
    EXPECT_FALSE(Await(sent));
    EXPECT_FALSE(platform::SendReport(weak, 2027, 0, 0));
    EXPECT_EQ(handled, 0);
}

}  // namespace
