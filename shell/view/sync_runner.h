// Runs the view's data synchronisations one at a time. A request made while
// one runs waits; a newer request replaces a waiting one, which never
// started and is freed here. The next run starts on the finished worker's
// thread after its routine returned, so two runs never overlap.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "exchange/sync/thread_report.h"

class SyncRunner {
public:
    using Routine = std::function<void(exchange::SyncRequest*)>;

    // routine runs each request on a worker thread started through
    // exchange::Workers(); by default the data synchronisation. onIdle is
    // called on that worker's thread when the last run has ended.
    explicit SyncRunner(Routine routine = {}, std::function<void()> onIdle = {});
    // Frees a waiting request; a running one finishes on its own and
    // starts nothing after it.
    ~SyncRunner();
    SyncRunner(const SyncRunner&) = delete;
    SyncRunner& operator=(const SyncRunner&) = delete;

    // The runner owns the request until its routine starts; the routine's
    // final report hands it on as usual. When no worker can be started the
    // request's window gets a failed final report at once, from this call.
    void Submit(std::unique_ptr<exchange::SyncRequest> request);
    // No run going on and none waiting.
    bool IsIdle() const;
    // Whether the request waiting to run names the stock.
    bool WaitingNames(const std::string& market, const std::string& code) const;

private:
    struct State;
    static void StartRun(const std::shared_ptr<State>& state, exchange::SyncRequest* first);
    std::shared_ptr<State> state_;
};
