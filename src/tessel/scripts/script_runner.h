#pragma once
// ScriptRunner: the script window's side of a running script. It starts each run on a thread of
// its own (script_thread.h) and talks to it only by messages: it never calls into an engine and
// never waits for one, so the window stays the trader's whatever the script does.
//
// Quotes: at most one quote callback is under way; the quotes that come meanwhile wait merged by
// registration and quote kind (the newest of each wins), so nothing queues without bound however
// slow the script. Each goes with the numbers of its registration's fields as the quote object
// has them when the callback is handed over.
//
// Stop: the script's orders are refused from that moment (the order gate asks the runner), the
// quotes waiting are dropped, and ALGO_Stop runs after the call under way. A call under way (Run
// or a quote) that has not returned within kStopGrace is interrupted, and ALGO_Stop with it;
// ALGO_Stop itself has the call limit as any call. A run whose thread has not ended within
// another kStopGrace is stalled: the window says it is still stopping (a single step of the
// engine that does not look at its interrupt ends on its own), and a new Run starts a new thread
// meanwhile.

#include "tessel/scripts/script_channel.h"
#include "tessel/scripts/script_host.h"
#include "tessel/scripts/script_thread.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <utility>

namespace quonda {
class OVQuoteFields;
}

namespace tessel {

class ScriptRunner : public QObject {
    Q_OBJECT
public:
    using Outcome = ScriptThread::Outcome;
    using Started = ScriptThread::Started;
    static constexpr std::chrono::milliseconds kStopGrace{200};

    struct Objects {
        platform::Dispatch* debug = nullptr;
        platform::Dispatch* quote = nullptr;
        platform::Dispatch* trade = nullptr;
    };
    // What the window hears, on its thread: the run's start, a failed quote callback, ALGO_Stop's
    // end. None comes for a run stopped before it was answered.
    struct Listener {
        std::function<void(const Started&)> started;
        std::function<void(const Outcome&)> quoteFailed;
        std::function<void(const Outcome&)> stopped;
    };

    ScriptRunner(const Objects& objects, Listener listener, std::chrono::milliseconds callLimit = ScriptHost::kCallLimit,
                 std::size_t memoryBound = ScriptHost::kMemoryBound);
    ~ScriptRunner() override;

    // A new run; the last one, if its thread is still there, is let go.
    void run(bool vbScript, const std::u16string& code);
    // A quote for the script: handed over when it is free and quotes are open, else kept merged.
    void quote(std::int64_t hSym, std::int16_t tag);
    // From now the run's quotes go to the script.
    void openQuotes();
    bool quotesWaiting() const { return !waiting_.empty(); }
    // Stop (with ALGO_Stop when `callStop`), as above.
    void stop(bool callStop);
    // After a script error: the run ends without ALGO_Stop.
    void end();

    // Whether the run may send orders.
    bool gateOpen() const { return channel_ && channel_->gateOpen(); }
    // A job of this run is under way.
    bool busy() const { return inFlight_ > 0; }
    // The run's thread is there: running, or stopped and not yet ended.
    bool hasThread() const { return thread_ != nullptr; }
    // The run's thread, while the runner follows it.
    QThread* scriptThread() const { return thread_.get(); }
    // The run was stopped and its call did not return within the grace.
    bool stalled() const { return stalled_; }

signals:
    // Every job handed over has been answered.
    void settled();
    // The stopped run's thread has ended.
    void ended();
    // A stopped run's call did not return within the grace: the window says it is still stopping.
    void stalledChanged();

private:
    void sendNextQuote();
    void settleCheck();
    void letGo();
    // The grace ran out: first the script is interrupted, then, when its thread still has not
    // ended after as long again, it is stalled.
    void graceOver();
    void threadEnded();
    // The run's quotes and orders end: the gate closes and the quotes waiting go.
    void closeRun();

    Objects objects_;
    quonda::OVQuoteFields* fields_;
    Listener listener_;
    const std::chrono::milliseconds callLimit_;
    const std::size_t memoryBound_;
    std::shared_ptr<ScriptChannel> channel_;
    std::unique_ptr<ScriptThread> thread_;
    int inFlight_ = 0;
    bool startInFlight_ = false;
    bool quoteInFlight_ = false;
    bool quotesOpen_ = false;
    bool stopping_ = false;
    bool stalled_ = false;
    bool interrupted_ = false;
    // The quotes waiting, by registration and kind, in the order they first came.
    std::deque<std::pair<std::int64_t, std::int16_t>> waiting_;
    std::set<std::pair<std::int64_t, std::int16_t>> waitingSet_;
    QTimer grace_;
};

} // namespace tessel
