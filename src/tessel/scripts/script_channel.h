#pragma once
// ScriptChannel: how one running script's thread and the window reach each other. The script's
// side asks the window to run something and waits for it (a host object's member: an order, a
// quote's field, a log line), or hands the window an answer without waiting; the window's side
// never waits for the script. Both go through the window's event loop, to the receiver named when
// the channel was made, and only while it listens.
//
// The window ends the script's waits at once with cancelCalls (Stop, a new Run): a call it had not
// started is never started, and the waiting side gets false. Only the window runs the calls, so
// one it has started is done before cancelCalls can run.
//
// The order gate: open while the script may send orders. Either side closes it (the window at
// Stop, the script's side when the script threw, before what it threw is turned into text), and
// it never opens again.

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tessel {

class ScriptChannel : public std::enable_shared_from_this<ScriptChannel> {
public:
    // `receiver` lives on the window's thread; what the script's side sends runs there.
    explicit ScriptChannel(QObject* receiver) : receiver_(receiver) {}

    // The script's side: runs `onWindow` on the window's thread and waits until it is done; false,
    // without it having run, when the window cancelled the calls or no longer listens.
    bool call(const std::function<void()>& onWindow);
    // The script's side: `onWindow` runs on the window's thread later, if it still listens.
    void post(std::function<void()> onWindow);

    // The window's side: every wait ends now, and no call runs from now on.
    void cancelCalls();
    // The window's side: nothing more is delivered (the receiver goes, or a new run replaced this
    // one). Cancels the calls too.
    void forget();

    void closeGate() { gateOpen_.store(false); }
    bool gateOpen() const { return gateOpen_.load(); }

private:
    struct Pending {
        bool taken = false, done = false, cancelled = false;
    };

    std::mutex mutex_;
    std::condition_variable answered_;
    QObject* receiver_;      // null once forgotten
    bool cancelled_ = false;   // calls cancelled
    std::atomic<bool> gateOpen_{true};
};

} // namespace tessel
