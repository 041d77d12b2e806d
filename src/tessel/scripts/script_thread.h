#pragma once
// ScriptThread: the thread one running script's engine lives on. Everything of the script runs
// here: its host (ScriptHost, with its engine, made and ended on this thread), the code added, the
// entry functions and the quote callbacks. The window hands it jobs, which it runs in order, and
// gets its answers through the run's channel, on the window's thread; the window never waits for
// it. The script reaches its three objects through proxies (script_proxy.h): each member call is a
// request to the window.
//
// A thread cannot be killed: a script stopped in a call that does not return (one step of the
// engine that does not look at its interrupt) keeps its thread until the call ends. The window
// then lets it go (release): the thread ends on its own and is deleted after. At the process's
// exit such a thread is not waited for: once it leaves its call it touches nothing more.

#include "platform/dispatch.h"
#include "tessel/scripts/script_channel.h"
#include "tessel/scripts/script_host.h"
#include "tessel/scripts/script_quote_snapshot.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessel {

class ScriptThread : public QThread {
public:
    // How a call into the script ended: its error as ScriptHost::ErrorText and ErrorLine give it.
    // `stopped`: the window had interrupted the script (its error is the stop's).
    struct Outcome {
        bool ok = true;
        std::u16string errorText;
        int errorLine = -1;
        bool stopped = false;
    };
    // Run: whether the code was added, its procedures, and how ALGO_Init ended (when it ran).
    struct Started {
        bool added = false;
        std::vector<std::u16string> procedures;
        Outcome outcome;
    };
    // The answers, called on the window's thread.
    struct Replies {
        std::function<void(const Started&)> started;
        std::function<void(const Outcome&)> quoteDone;
        std::function<void(const Outcome&)> stopDone;
    };
    // The objects the script gets, on the window's thread (each may be null).
    struct Objects {
        platform::Dispatch* debug = nullptr;
        platform::Dispatch* quote = nullptr;
        platform::Dispatch* trade = nullptr;
    };

    // On the window's thread; the thread starts at once.
    ScriptThread(std::shared_ptr<ScriptChannel> channel, const Objects& objects, Replies replies,
                 std::chrono::milliseconds callLimit = ScriptHost::kCallLimit,
                 std::size_t memoryBound = ScriptHost::kMemoryBound);
    ~ScriptThread() override;

    // The window's jobs, run in order. Run: the language ("vbScript" or "JavaScript"), the code
    // added, then ALGO_Init when the code has it.
    void runScript(bool vbScript, std::u16string code);
    void quote(std::int64_t hSym, std::int16_t tag, const QuoteSnapshot& snapshot);
    // ALGO_Stop.
    void stopScript();
    // The thread ends after the jobs given.
    void end();

    // Any thread: the call under way is interrupted and no more script code runs.
    void interrupt();
    // A job is under way.
    bool inCall() const { return inCall_.load(); }
    // At the application's end: true when the thread is not in a job (it may be joined; it then
    // takes none); false when it is, and it will stop where it is after it.
    bool joinAtExit();

    // Takes a thread the window no longer follows: it ends after its jobs, or once its call
    // returns, and is deleted then.
    static void release(std::unique_ptr<ScriptThread> thread);

protected:
    void run() override;

private:
    void post(std::function<void()> job);
    // The job's outcome from the host's last error.
    Outcome outcome(bool ok);

    std::shared_ptr<ScriptChannel> channel_;
    Replies replies_;
    const std::chrono::milliseconds callLimit_;
    const std::size_t memoryBound_;
    std::unique_ptr<platform::Dispatch> debug_, quote_, trade_;   // proxies
    SnapshotFields fields_;
    bool vbScript_ = false;

    std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::atomic<bool> inCall_{false};   // written under mutex_
    bool joined_ = false;

    std::mutex hostMutex_;
    ScriptHost* host_ = nullptr;   // while the thread runs
    bool interrupted_ = false;
};

} // namespace tessel
