/*
 * Runs the strategy evolution end to end on fixture stocks and checks what it leaves in
 * g_DataCenter's strategy context: genes, trades, progress, signals and the report stream.
 * EvolutionTest points the context's notifyWindow at a RecordingTarget, which snapshots the
 * context at each progress report and can clear keepRunning at a chosen one. Run reseeds the
 * random engines before each call, so runs with the same seed can be compared field by field. The
 * last test uses a ForwardingTarget instead, which hands each report to the test thread and blocks
 * the worker until that report is handled.
 */
#include "core/strategy/strategy_evolution.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

#include "core/data/data_center.h"
#include "core/gep/random_engines.h"
#include "core/strategy/trader_individual.h"
#include "core/strategy/training_cases.h"
#include "platform/report_messages.h"
#include "tests/core/strategy/strategy_fixture.h"

namespace {

// Records every report as the search page would take it; may clear the
// keep-running flag at a given progress report.
class RecordingTarget : public platform::ReportTarget {
public:
    // Called on the worker's thread, which waits for the return.
    bool Deliver(unsigned message, platform::WParam, platform::LParam) override {
        if (message == platform::WM_EVOLUTION_PROGRESS) OnEvolutionProgress();
        if (message == platform::WM_EVOLUTION_DONE) OnEvolutionDone();
        return true;
    }
    // A progress report after done would mean the worker went on reporting after it finished. When
    // the snapshot count reaches stopAtProgress, keepRunning is cleared and the worker stops.
    void OnEvolutionProgress() {
        EXPECT_EQ(done, 0) << "progress after done";
        snapshots.push_back(TakeEvolutionSnapshot(g_DataCenter.Context()));
        if (static_cast<int>(snapshots.size()) == stopAtProgress) g_DataCenter.Context().keepRunning = false;
    }
    void OnEvolutionDone() { ++done; }

    // -1 never equals a snapshot count, so by default no report stops the run.
    int stopAtProgress = -1;
    std::vector<EvolutionSnapshot> snapshots;
    int done = 0;
};

// Forwards every report to another thread, as the GUI does, and waits until
// that thread has handled it.
class ForwardingTarget : public platform::ReportTarget {
public:
    // None means no report is waiting; Next also returns it after a time-out.
    enum class Report { None, Progress, Done };

    bool Deliver(unsigned message, platform::WParam, platform::LParam) override {
        // Every message other than WM_EVOLUTION_DONE counts as progress.
        Forward(message == platform::WM_EVOLUTION_DONE ? Report::Done : Report::Progress);
        return true;
    }

    // On the receiving thread: the next report, or None after the time-out.
    Report Next() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate guards against spurious wake-ups. A false result after kTimeout lets the
        // caller stop instead of hanging.
        if (!changed_.wait_for(lock, kTimeout, [&] { return pending_ != Report::None; })) return Report::None;
        return pending_;
    }
    // Clears the pending report and wakes the worker blocked in Forward, which then returns from
    // Deliver.
    void Handled() {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = Report::None;
        changed_.notify_all();
    }

    bool timedOut = false;  // written by the worker only

private:
    static constexpr auto kTimeout = std::chrono::seconds(60);

    // Posts the report, then holds the worker until Handled resets pending_ to None. Since
    // pending_ holds a single report, the worker can't post a second one before the first is
    // handled. If no answer comes within kTimeout, the worker goes on and timedOut records it.
    void Forward(Report report) {
        std::unique_lock<std::mutex> lock(mutex_);
        pending_ = report;
        changed_.notify_all();
        if (!changed_.wait_for(lock, kTimeout, [&] { return pending_ == Report::None; })) timedOut = true;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    Report pending_ = Report::None;
};

// What one run leaves behind, for comparing runs.
struct RunRecord {
    // One entry for each onGeneration call.
    std::vector<double> bestFitness;
    std::vector<EvolutionSnapshot> snapshots;
    std::vector<std::int16_t> genes;
    std::vector<int> signals;
    int done = 0;
};

// Every field is compared exactly, floats included, so two runs must produce bit-identical trades.
bool SameTrades(const std::vector<TradeRecord>& a, const std::vector<TradeRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].date != b[i].date || a[i].kind != b[i].kind || a[i].price != b[i].price ||
            a[i].profit != b[i].profit || a[i].cumulative != b[i].cumulative)
            return false;
    }
    return true;
}

class EvolutionTest : public strategytest::LoadedStockTest {
protected:
    // minTrades and maxTrades bound the trade count the fitness accepts. evolutionSteps is the
    // number of generations without improvement after which a run ends, as the last snapshots in
    // the tests below show.
    void SetUp() override {
        LoadedStockTest::SetUp();
        StrategyContext& c = g_DataCenter.Context();
        c.notifyWindow = targetHandle;
        c.keepRunning = true;
        c.minTrades = 1;
        c.maxTrades = 40;
        c.evolutionSteps = 6;
    }

    // Resetting the engines and fixing the seed source makes two runs with equal seeds draw the
    // same numbers. The target is reassigned in place, not replaced, so notifyWindow still points
    // at it while its snapshots and done count start empty.
    RunRecord Run(RuleEvaluation evaluation, std::uint32_t seed) {
        GEP::resetRandomEngines();
        GEP::setSeedSource([seed] { return seed; });
        g_DataCenter.Context().keepRunning = true;
        target = RecordingTarget();
        RunRecord record;
        EvolutionOptions options;
        options.evaluation = evaluation;
        // record lives until Run returns, after the run has finished, so the callback may hold it
        // by reference.
        options.onGeneration = [&](double f) { record.bestFitness.push_back(f); };
        EXPECT_EQ(RunStrategyEvolution(options), 0u);
        record.snapshots = target.snapshots;
        record.genes = g_DataCenter.Context().genes;
        record.signals = g_DataCenter.Signals();
        record.done = target.done;
        return record;
    }

    // Declared before target, so the reference binds to an object that already exists. The context
    // shares ownership of it through notifyWindow.
    std::shared_ptr<RecordingTarget> targetHandle = std::make_shared<RecordingTarget>();
    RecordingTarget& target = *targetHandle;
};

TEST_F(EvolutionTest, StoppedBeforeTheFirstGenerationKeepsThePreviousRule) {
    LoadBars(120);
    SetTrainingDays(960);
    StrategyContext& c = g_DataCenter.Context();
    // 69 symbols match geneCount 3 times geneLength 23.
    const std::vector<std::int16_t> previous(69, 2);
    c.genes = previous;
    c.geneCount = 3;
    c.geneLength = 23;
    c.saved = 1;
    // keepRunning is cleared before the call, so the run ends before any generation. It must still
    // send done, keep the previous genes, leave no signals and reset saved, all without a progress
    // report.
    c.keepRunning = false;
    EXPECT_EQ(RunStrategyEvolution(nullptr), 0u);
    EXPECT_TRUE(target.snapshots.empty());
    EXPECT_EQ(target.done, 1);
    EXPECT_EQ(c.genes, previous);
    EXPECT_TRUE(g_DataCenter.Signals().empty());
    EXPECT_EQ(c.saved, 0);
}

TEST_F(EvolutionTest, StoppedDuringTheFirstGenerationStoresItsBest) {
    LoadBars(120);
    SetTrainingDays(960);
    // The first progress report clears keepRunning, so the run stops inside the first generation.
    // It still stores that generation's best rule: three genes of 23 symbols, one signal per
    // loaded bar and one progress entry.
    target.stopAtProgress = 1;
    EXPECT_EQ(RunStrategyEvolution(nullptr), 0u);
    EXPECT_EQ(target.snapshots.size(), 1u);
    EXPECT_EQ(target.done, 1);
    const StrategyContext& c = g_DataCenter.Context();
    EXPECT_EQ(c.genes.size(), 69u);
    EXPECT_EQ(c.geneCount, 3);
    EXPECT_EQ(c.geneLength, 23);
    EXPECT_EQ(c.linkingFunction, "&");
    EXPECT_EQ(g_DataCenter.Signals().size(), 120u);
    EXPECT_EQ(c.progress.size(), 1u);
}

TEST_F(EvolutionTest, WithoutTrainingCasesEveryFitnessIsZero) {
    struct Case {
        const char* name;
        int bars, days;
    };
    // One loaded bar leaves no next day to trade on, and a one-day training interval likewise
    // yields no case.
    const Case cases[] = {
        {"one loaded day", 1, 960},
        {"EVOLUTE_DAYS 1", 50, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's bars so LoadBars starts from an empty table.
        g_Database.Exec("DELETE FROM DAILY");
        LoadBars(c.bars);
        SetTrainingDays(c.days);
        g_DataCenter.Context().minTrades = 0;  // no bound could accept a rate of 0 / 0
        const RunRecord run = Run(RuleEvaluation::Fast, 5);
        EXPECT_EQ(g_DataCenter.Context().trainingCaseCount, 0);
        EXPECT_EQ(run.done, 1);
        // No improvement on 0: the run stagnates after steps + 1 generations.
        EXPECT_EQ(run.bestFitness, std::vector<double>(7, 0.0));
        ASSERT_FALSE(run.snapshots.empty());
        EXPECT_TRUE(run.snapshots.back().trades.empty());
        EXPECT_EQ(run.snapshots.back().generationsWithoutImprovement, 6);
        EXPECT_EQ(run.signals.size(), static_cast<std::size_t>(c.bars));
    }
}

TEST_F(EvolutionTest, SeededRunInvariants) {
    LoadBars(400);
    SetTrainingDays(960);
    const RunRecord run = Run(RuleEvaluation::Fast, 11);
    const StrategyContext& c = g_DataCenter.Context();
    ASSERT_FALSE(run.snapshots.empty());
    EXPECT_EQ(run.done, 1);
    // The run ends by stagnation: the last snapshot shows evolutionSteps generations without
    // improvement.
    EXPECT_EQ(run.snapshots.back().generationsWithoutImprovement, c.evolutionSteps);
    EXPECT_EQ(c.progress.size(), run.snapshots.size());
    EXPECT_GT(run.bestFitness.back(), 0.0);
    // The best fitness never falls from one generation to the next.
    for (std::size_t g = 1; g < run.bestFitness.size(); ++g) EXPECT_GE(run.bestFitness[g], run.bestFitness[g - 1]);

    // Buys and sells alternate, and the cumulative value adds the returns.
    ASSERT_FALSE(c.trades.empty());
    // An even count means every buy is closed by a sell.
    EXPECT_EQ(c.trades.size() % 2, 0u);
    double sum = 0;
    for (std::size_t i = 0; i < c.trades.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.trades[i].kind, i % 2 == 0 ? 'B' : 'S');
        sum += c.trades[i].profit;
        // cumulative is 1 plus the running sum of returns, not their product.
        EXPECT_NEAR(c.trades[i].cumulative, 1 + sum, 1e-5);
        if (i > 0) {
            EXPECT_GT(c.trades[i].date, c.trades[i - 1].date);
        }
    }

    // The stored genes, evaluated case by case, give the reported fitness,
    // trades and win ratio again.
    SetUpRuleEngine(g_DataCenter.Context());
    // Rebuilds the same cases the run trained on, from the same training interval.
    const auto cases = BuildTrainingCases();
    GEP::TraderIndividual again;
    again.chromosome() = GEP::Chromosome(c.genes);
    for (const auto& tc : cases) {
        GEP::Chromosome::setTerminalValues(tc.inputs);
        again.processCase(tc, false);
    }
    // The equality is exact, so the replay must repeat the run's arithmetic bit for bit.
    // computeFitness also resets the trading state, so the logged replay below starts afresh.
    EXPECT_EQ(again.computeFitness(cases.size(), 0), run.bestFitness.back());
    std::vector<TradeRecord> log;
    for (const auto& tc : cases) {
        GEP::Chromosome::setTerminalValues(tc.inputs);
        again.processCaseLogged(tc, log);
    }
    EXPECT_TRUE(SameTrades(log, c.trades));
    // The win ratio is narrowed to float to match the last progress entry.
    EXPECT_EQ(static_cast<float>(again.winRatio()), c.progress.back());
}

// For a fixed clock seed the fast and the generic evaluation make the very
// same run.
TEST_F(EvolutionTest, FastAndGenericRunsAreIdentical) {
    LoadBars(300);
    SetTrainingDays(960);
    // Run reseeds before each of the two runs, so any difference between them comes from the
    // evaluation alone.
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const RunRecord generic = Run(RuleEvaluation::Generic, seed);
        const RunRecord fast = Run(RuleEvaluation::Fast, seed);
        ASSERT_FALSE(generic.bestFitness.empty());
        EXPECT_EQ(fast.bestFitness, generic.bestFitness);
        ASSERT_EQ(fast.snapshots.size(), generic.snapshots.size());
        for (std::size_t g = 0; g < fast.snapshots.size(); ++g) {
            SCOPED_TRACE(testing::Message() << "generation " << g);
            EXPECT_TRUE(SameTrades(fast.snapshots[g].trades, generic.snapshots[g].trades));
            EXPECT_EQ(fast.snapshots[g].progress, generic.snapshots[g].progress);
            EXPECT_EQ(fast.snapshots[g].generationsWithoutImprovement,
                      generic.snapshots[g].generationsWithoutImprovement);
        }
        EXPECT_EQ(fast.genes, generic.genes);
        EXPECT_EQ(fast.signals, generic.signals);
    }
}

// The worker on its own thread, the reports handled on another: the
// receiver copies the results inside each report and stops the run from its
// own thread.
TEST_F(EvolutionTest, ReportsHandOverToAnotherThreadRace) {
    LoadBars(120);
    SetTrainingDays(960);
    auto forwardingHandle = std::make_shared<ForwardingTarget>();
    ForwardingTarget& forwarding = *forwardingHandle;
    StrategyContext& c = g_DataCenter.Context();
    c.notifyWindow = forwardingHandle;
    // Far more steps than the three generations the receiver waits for, so only keepRunning can
    // end this run.
    c.evolutionSteps = 1000;
    c.keepRunning = true;
    // The worker's return value goes unchecked; its reports arrive through ForwardingTarget.
    std::thread worker([] { RunStrategyEvolution(nullptr); });

    std::vector<EvolutionSnapshot> seen;
    int done = 0;
    // Ends on done, or on a time-out, so a stalled worker can't hang the test.
    while (done == 0) {
        const auto report = forwarding.Next();
        if (report == ForwardingTarget::Report::None) break;
        if (report == ForwardingTarget::Report::Progress) {
            // The worker is blocked inside Deliver while this runs, so the context doesn't change
            // during the snapshot.
            seen.push_back(TakeEvolutionSnapshot(c));
            // Cleared on the receiving thread; the run must then send done without another
            // progress report.
            if (seen.size() == 3) c.keepRunning = false;
        } else {
            ++done;
        }
        forwarding.Handled();
    }
    worker.join();
    EXPECT_FALSE(forwarding.timedOut);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(seen.size(), 3u);
    // Snapshot g holds g + 1 progress entries, so no report was skipped or repeated.
    for (std::size_t g = 0; g < seen.size(); ++g) EXPECT_EQ(seen[g].progress.size(), g + 1);
    EXPECT_EQ(c.genes.size(), 69u);
}

}  // namespace
