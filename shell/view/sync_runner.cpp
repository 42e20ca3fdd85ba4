/*
 * Runs the view's data synchronisations one at a time. Submit either starts a worker or parks the
 * request in the shared State, and each worker keeps taking parked requests until none is left.
 * The State sits in a shared_ptr that the worker lambda copies, so it outlives the runner while a
 * run finishes. The closed flag stops such a run from taking more work or calling onIdle.
 */
#include "shell/view/sync_runner.h"

#include <mutex>

#include "exchange/sync/data_sync.h"
#include "exchange/sync/worker_launcher.h"
#include "shell/view/stock_sync_request.h"

// Every field is read and written under mutex, except routine, which is set once in the
// constructor and called without the lock.
struct SyncRunner::State {
    std::mutex mutex;
    Routine routine;
    std::function<void()> onIdle;
    bool running = false;
    bool closed = false;
    std::unique_ptr<exchange::SyncRequest> waiting;
};

// Starts the request's routine; at its end the waiting request, if any, is
// run on the same thread.
void SyncRunner::StartRun(const std::shared_ptr<State>& state, exchange::SyncRequest* first) {
    const bool started = exchange::Workers().Start([state, first] {
        exchange::SyncRequest* request = first;
        while (request) {
            // Called without the lock, so Submit can park a newer request while this one runs.
            state->routine(request);
            std::lock_guard<std::mutex> lock(state->mutex);
            // release hands the parked request to this loop; running stays true, so Submit keeps
            // parking in the meantime.
            request = state->closed ? nullptr : state->waiting.release();
            if (!request) {
                state->running = false;
                // onIdle is called with the mutex held; a call from it back into IsIdle, Submit or
                // WaitingNames would block on that mutex.
                if (!state->closed && state->onIdle) state->onIdle();
            }
        }
    });
    if (!started) {
        // No worker runs it: the request's window gets the failed final
        // report a worker would have sent, so it stops waiting for one.
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->running = false;
        }
        exchange::SendFinal(first, exchange::kReportFailed, exchange::kWorkerNotStartedText);
    }
}

SyncRunner::SyncRunner(Routine routine, std::function<void()> onIdle) : state_(std::make_shared<State>()) {
    state_->routine =
        routine ? std::move(routine) : Routine([](exchange::SyncRequest* r) { exchange::DataSyncThreadProc(r); });
    state_->onIdle = std::move(onIdle);
}

SyncRunner::~SyncRunner() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // A worker still inside its routine keeps State alive through its own copy of the shared_ptr
    // and ends its loop when it sees closed.
    state_->closed = true;
    state_->waiting.reset();
    state_->onIdle = nullptr;
}

void SyncRunner::Submit(std::unique_ptr<exchange::SyncRequest> request) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->running) {
            // Assigning the unique_ptr frees any request that was already waiting.
            state_->waiting = std::move(request);
            return;
        }
        // Set before the lock is dropped, so a second Submit from another thread parks instead of
        // starting a second worker.
        state_->running = true;
    }
    // Started outside the lock, because a failed start takes the lock again inside StartRun.
    StartRun(state_, request.release());
}

bool SyncRunner::IsIdle() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return !state_->running;
}

bool SyncRunner::WaitingNames(const std::string& market, const std::string& code) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->waiting && RequestNames(*state_->waiting, market, code);
}
