// Worker reports: synchronous delivery in order, the block's ownership on
// the final report, a target that is gone, and joining workers at exit.
#include "platform/report_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include "exchange/sync/exchange_state.h"
#include "exchange/sync/thread_report.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/report_messages.h"

namespace {

using namespace exchange;
using namespace platform;

struct Seen {
    unsigned message;
    WParam wParam;
    int status;
    std::string text;
    size_t items;
};

// A request that counts its destruction, so a leak or a double free shows.
std::atomic<int> g_Freed{0};
struct CountedRequest : SyncRequest {
    ~CountedRequest() { ++g_Freed; }
};

class ReportChannelTest : public ::testing::Test {
protected:
    void SetUp() override { g_Freed = 0; }

    // The receiver: records each report and frees the block on the final one.
    std::shared_ptr<HeadlessReportTarget> MakeReceiver() {
        return std::make_shared<HeadlessReportTarget>([this](unsigned message, WParam wParam, LParam lParam) {
            auto* request = BlockFrom<CountedRequest>(lParam);
            seen_.push_back({message, wParam, request->status, request->text, request->items.size()});
            if (request->status != kReportProgress) delete request;
        });
    }

    CountedRequest* NewRequest(const std::shared_ptr<ReportTarget>& target) {
        auto* request = new CountedRequest;
        request->window = target;
        request->message = WM_DATASYNC_REPORT;
        request->version = 1106;
        request->items = {{"SS", "600000", "浦发银行", 0, kOpenEndDate}, {"SS", "600000", "浦发银行", 1, 2}};
        return request;
    }

    std::vector<Seen> seen_;  // written only on the receiver's thread
};

TEST_F(ReportChannelTest, ReportsArriveInOrderAndTheReceiverFreesTheFinalBlock) {
    auto receiver = MakeReceiver();
    CountedRequest* request = NewRequest(receiver);
    std::thread worker([request] {
        EXPECT_TRUE(SendProgress(request, "开始下载"));
        // The handler has run by now and left the block alone.
        EXPECT_EQ(request->text, "开始下载");
        EXPECT_TRUE(SendProgress(request, "下载 600000"));
        EXPECT_TRUE(SendFinal(request, kReportFailed, "无法下载数据，请切换到其他服务器。"));
    });
    worker.join();
    receiver->RunOnTargetThread([] {});
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].status, kReportProgress);
    EXPECT_EQ(seen_[0].text, "开始下载");
    EXPECT_EQ(seen_[1].text, "下载 600000");
    EXPECT_EQ(seen_[2].status, kReportFailed);
    EXPECT_EQ(seen_[2].items, 2u);
    for (const auto& s : seen_) EXPECT_EQ(s.message, WM_DATASYNC_REPORT);
    EXPECT_EQ(g_Freed, 1);
}

TEST_F(ReportChannelTest, ASendOnTheTargetsOwnThreadRunsTheHandlerDirectly) {
    auto receiver = MakeReceiver();
    CountedRequest* request = NewRequest(receiver);
    receiver->RunOnTargetThread([&] {
        EXPECT_TRUE(SendProgress(request, "p", 7));
        EXPECT_EQ(seen_.size(), 1u);  // already handled when the send returns
        EXPECT_TRUE(SendFinal(request, kReportDone, "done"));
    });
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].wParam, 7u);
    EXPECT_EQ(g_Freed, 1);
}

TEST_F(ReportChannelTest, AGoneTargetMakesSendsANoOpAndTheWorkerFreesTheBlock) {
    CountedRequest* request;
    {
        auto receiver = MakeReceiver();
        request = NewRequest(receiver);
    }
    EXPECT_FALSE(SendProgress(request, "p"));
    EXPECT_EQ(g_Freed, 0);
    EXPECT_FALSE(SendFinal(request, kReportDone, "done"));
    EXPECT_EQ(g_Freed, 1);

    // A request that names no window at all is freed by its worker too.
    auto* orphan = new CountedRequest;
    EXPECT_FALSE(SendFinal(orphan, kReportDone, ""));
    EXPECT_EQ(g_Freed, 2);
    EXPECT_TRUE(seen_.empty());
}

// The first send is held in its handler; the second is queued behind it
// when the target closes, and must come back false without running.
TEST_F(ReportChannelTest, ClosingTheTargetReleasesAWorkerBlockedInASend) {
    std::promise<void> inHandler;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> handled{0};
    auto receiver = std::make_shared<HeadlessReportTarget>([&](unsigned, WParam, LParam lParam) {
        ++handled;
        if (lParam != 0) {
            inHandler.set_value();
            released.wait();
        }
    });
    ThreadReport first, second;
    first.window = second.window = receiver;
    std::atomic<int> secondResult{-1};
    std::thread busy([&] { SendReport(first.window, WM_SERVERCHECK_REPORT, 0, AsLParam(&first)); });
    inHandler.get_future().wait();
    std::thread waiting([&] { secondResult = SendReport(second.window, WM_SERVERCHECK_REPORT, 0, 0) ? 1 : 0; });
    EXPECT_TRUE(receiver->WaitUntilQueued(1, std::chrono::seconds(10)));
    receiver->Close();
    waiting.join();
    EXPECT_EQ(secondResult, 0);
    release.set_value();
    busy.join();
    EXPECT_EQ(handled, 1);
}

TEST(WorkerLauncher, JoinsEveryWorkerAndRefusesNewOnes) {
    WorkerLauncher launcher;
    std::atomic<int> finished{0};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(launcher.Start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        }));
    launcher.JoinAll();
    EXPECT_EQ(finished, 8);
    EXPECT_EQ(launcher.RunningCount(), 0u);
    EXPECT_FALSE(launcher.Start([] {}));
}

TEST(WorkerLauncher, TimedJoinLeavesAStuckWorkerAndJoinsOnceItEnds) {
    WorkerLauncher launcher;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(launcher.Start([released] { released.wait(); }));
    EXPECT_FALSE(launcher.JoinAllFor(std::chrono::milliseconds(30)));
    EXPECT_EQ(launcher.RunningCount(), 1u);
    EXPECT_FALSE(launcher.Start([] {}));
    release.set_value();
    EXPECT_TRUE(launcher.JoinAllFor(std::chrono::seconds(20)));
    EXPECT_EQ(launcher.RunningCount(), 0u);
}

// A thread that cannot be created is a worker not started: Start says so,
// nothing of it stays behind, and the launcher goes on working.
TEST(WorkerLauncher, AThreadThatCannotBeCreatedIsReportedAsNotStarted) {
    WorkerLauncher launcher;
    launcher.SetThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    std::atomic<bool> ran{false};
    EXPECT_FALSE(launcher.Start([&] { ran = true; }));
    EXPECT_EQ(launcher.RunningCount(), 0u);
    EXPECT_TRUE(launcher.JoinAllFor(std::chrono::seconds(20)));  // no worker left to wait for
    EXPECT_FALSE(ran);

    WorkerLauncher recovering;
    recovering.SetThreadStarter([](std::function<void()>) -> std::thread { throw std::bad_alloc(); });
    EXPECT_FALSE(recovering.Start([] {}));
    recovering.SetThreadStarter({});
    EXPECT_TRUE(recovering.Start([&] { ran = true; }));
    recovering.JoinAll();
    EXPECT_TRUE(ran);
}

TEST(ExchangeRecords, StartEmpty) {
    ThreadReport report;
    EXPECT_TRUE(report.window.expired());
    EXPECT_EQ(report.message, 0u);
    EXPECT_EQ(report.status, 0);
    SyncRequest request;
    EXPECT_EQ(request.version, 0);
    EXPECT_FALSE(request.refreshAll);
    EXPECT_TRUE(request.items.empty());
    NewsRecord news;
    EXPECT_EQ(news.popp + news.vrsn, 0);
    HostRecord host;
    EXPECT_EQ(host.nett, 0);
    EXPECT_EQ(g_LatestCloseDate, 0);
    EXPECT_EQ(g_CleanToDate, 0);
    EXPECT_TRUE(g_NewsList.empty() && g_HostList.empty());
}

}  // namespace
