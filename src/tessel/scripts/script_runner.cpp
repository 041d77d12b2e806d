/*
 * Keeps the state of one run at a time: a thread, its channel, a count of unanswered jobs and a
 * queue of merged quotes. Each job raises inFlight_ and its reply lowers it, with settled()
 * emitted at zero. Replies of a run already let go are recognised by their channel and dropped
 * before they touch the count.
 */
#include "tessel/scripts/script_runner.h"

#include "quonda/drivers/ovquote_fields.h"

namespace tessel {

ScriptRunner::ScriptRunner(const Objects& objects, Listener listener, std::chrono::milliseconds callLimit,
                           std::size_t memoryBound)
    : objects_(objects), fields_(quonda::FieldsOf(objects.quote)), listener_(std::move(listener)), callLimit_(callLimit),
      memoryBound_(memoryBound)
{
    grace_.setSingleShot(true);
    grace_.setInterval(kStopGrace);
    connect(&grace_, &QTimer::timeout, this, &ScriptRunner::graceOver);
}

ScriptRunner::~ScriptRunner()
{
    letGo();
}

// Returns the runner to idle without emitting anything, so it also serves the destructor. The
// channel forgets this runner before the thread is released, since that thread may go on after the
// runner has moved on.
void ScriptRunner::letGo()
{
    grace_.stop();
    if (channel_)
        channel_->forget();
    if (thread_)
        ScriptThread::release(std::move(thread_));
    channel_.reset();
    inFlight_ = 0;
    startInFlight_ = quoteInFlight_ = quotesOpen_ = stopping_ = interrupted_ = stalled_ = false;
    waiting_.clear();
    waitingSet_.clear();
}

void ScriptRunner::run(bool vbScript, const std::u16string& code)
{
    // Read before letGo clears it, so that the change can still be announced.
    const bool wasStalled = stalled_;
    letGo();
    if (wasStalled)
        emit stalledChanged();
    // The lambda below holds its own reference to this channel, so a later run's channel cannot
    // reuse the address and pass the comparison.
    channel_ = std::make_shared<ScriptChannel>(this);
    // An answer posted by a run let go may still be on its way: only the current run's count.
    const auto current = [this, channel = channel_] { return channel == channel_; };
    ScriptThread::Replies replies;
    replies.started = [this, current](const Started& s) {
        if (!current())
            return;
        --inFlight_;
        startInFlight_ = false;
        if (!stopping_ && listener_.started)
            listener_.started(s);
        settleCheck();
    };
    replies.quoteDone = [this, current](const Outcome& o) {
        if (!current())
            return;
        quoteInFlight_ = false;
        --inFlight_;
        // A failed callback goes to the listener and the queue is not advanced here. With no
        // quoteFailed listener the next quote is sent as after a success; while stopping,
        // sendNextQuote returns at once.
        if (!stopping_ && !o.ok && !o.stopped && listener_.quoteFailed)
            listener_.quoteFailed(o);
        else
            sendNextQuote();
        settleCheck();
    };
    replies.stopDone = [this, current](const Outcome& o) {
        if (!current())
            return;
        --inFlight_;
        if (!o.stopped && listener_.stopped)
            listener_.stopped(o);
        settleCheck();
    };
    thread_ = std::make_unique<ScriptThread>(channel_, ScriptThread::Objects{objects_.debug, objects_.quote, objects_.trade},
                                             std::move(replies), callLimit_, memoryBound_);
    connect(thread_.get(), &QThread::finished, this, [this, t = thread_.get()] {
        if (thread_.get() == t)
            threadEnded();
    });
    ++inFlight_;
    startInFlight_ = true;
    thread_->runScript(vbScript, code);
}

void ScriptRunner::quote(std::int64_t hSym, std::int16_t tag)
{
    if (!thread_ || stopping_)
        return;
    // Quotes (7,1), (8,1), (7,1) arriving while one is under way wait as two entries, (7,1) first:
    // the set turns the repeat away and the deque keeps the order.
    const std::pair key{hSym, tag};
    if (waitingSet_.insert(key).second)
        waiting_.push_back(key);
    sendNextQuote();
}

void ScriptRunner::openQuotes()
{
    quotesOpen_ = true;
    sendNextQuote();
}

void ScriptRunner::sendNextQuote()
{
    if (!quotesOpen_ || quoteInFlight_ || stopping_ || waiting_.empty() || !thread_)
        return;
    const auto [hSym, tag] = waiting_.front();
    waiting_.pop_front();
    // Erased on handing over, so a quote of the same key that arrives during the callback waits
    // anew and later goes out with fresher fields.
    waitingSet_.erase({hSym, tag});
    quoteInFlight_ = true;
    ++inFlight_;
    // The fields as they are now: the newest of the quotes merged.
    thread_->quote(hSym, tag, QuoteSnapshot::take(fields_, hSym));
}

void ScriptRunner::settleCheck()
{
    // After the window heard the answer, which may have handed the script more.
    if (inFlight_ == 0)
        emit settled();
}

// Needs a channel: both callers check thread_ first, and run() makes the two together.
void ScriptRunner::closeRun()
{
    stopping_ = true;
    channel_->closeGate();
    waiting_.clear();
    waitingSet_.clear();
}

void ScriptRunner::stop(bool callStop)
{
    if (!thread_ || stopping_)
        return;
    closeRun();
    if (callStop) {
        ++inFlight_;
        thread_->stopScript();
    }
    thread_->end();
    grace_.start();
}

void ScriptRunner::end()
{
    if (!thread_ || stopping_)
        return;
    closeRun();
    thread_->end();
    grace_.start();
}

void ScriptRunner::graceOver()
{
    if (!thread_)
        return;
    // The timer fires once per start, so the first expiry restarts it. With a 200 ms grace the
    // interrupt comes about 200 ms after Stop and the stall about 400 ms after it.
    if (!interrupted_) {
        interrupted_ = true;
        // The call under way when Stop came (Run or a quote) is cut short. ALGO_Stop, once it
        // runs, has the call limit as any call.
        if (startInFlight_ || quoteInFlight_) {
            thread_->interrupt();
            channel_->cancelCalls();
        }
        grace_.start();
        return;
    }
    stalled_ = true;
    emit stalledChanged();
}

void ScriptRunner::threadEnded()
{
    grace_.stop();
    thread_->wait();   // it has ended its run: this only joins it
    thread_.reset();
    channel_->forget();
    channel_.reset();
    // Kept aside because the state is reset before the signals go out: a slot on the first of them
    // finds hasThread() and busy() false.
    const bool wasStalled = stalled_;
    const bool wasBusy = inFlight_ > 0;
    inFlight_ = 0;
    startInFlight_ = quoteInFlight_ = quotesOpen_ = stopping_ = interrupted_ = stalled_ = false;
    if (wasBusy)
        emit settled();
    if (wasStalled)
        emit stalledChanged();
    emit ended();
}

} // namespace tessel
