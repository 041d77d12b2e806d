#include "tessel/scripts/script_thread.h"

#include "tessel/scripts/script_proxy.h"
#include "tessel/scripts/script_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace tessel {

namespace {

// Set as the application goes: a thread that leaves its call then touches nothing more.
std::atomic<bool> g_exiting{false};

// The threads released and not yet ended. Never freed: a thread still in a call at exit keeps
// its object to the end of the process.
struct Released {
    std::mutex mutex;
    std::vector<ScriptThread*> threads;
};

Released& released()
{
    static auto* r = new Released;
    return *r;
}

// True when `thread` was still listed (and is no more).
bool unlist(ScriptThread* thread)
{
    Released& r = released();
    std::lock_guard lock(r.mutex);
    const auto at = std::find(r.threads.begin(), r.threads.end(), thread);
    if (at == r.threads.end())
        return false;
    r.threads.erase(at);
    return true;
}

void deleteEnded(ScriptThread* thread)
{
    if (!unlist(thread))
        return;
    thread->wait();   // it has ended its run: this only joins it
    delete thread;
}

// At the application's end (or the process's, when the application object is never deleted):
// threads that are only ending are joined; one still in a script's call is left, and stops where
// it is once the call returns.
void atExit()
{
    g_exiting = true;
    std::vector<ScriptThread*> threads;
    {
        Released& r = released();
        std::lock_guard lock(r.mutex);
        threads = r.threads;
    }
    for (ScriptThread* t : threads)
        if (t->joinAtExit())
            deleteEnded(t);
}

[[noreturn]] void park()
{
    std::mutex never;
    std::condition_variable none;
    std::unique_lock lock(never);
    for (;;)
        none.wait(lock);
}

std::vector<std::u16string> members(std::u16string_view object)
{
    const auto list = ScriptObjectMembers(object);
    return {list.begin(), list.end()};
}

std::unique_ptr<platform::Dispatch> proxy(platform::Dispatch* object, const std::shared_ptr<ScriptChannel>& channel)
{
    if (object == nullptr)
        return nullptr;
    return std::make_unique<ScriptProxy>(*object, channel);
}

} // namespace

ScriptThread::ScriptThread(std::shared_ptr<ScriptChannel> channel, const Objects& objects, Replies replies,
                           std::chrono::milliseconds callLimit, std::size_t memoryBound)
    : channel_(std::move(channel)), replies_(std::move(replies)), callLimit_(callLimit), memoryBound_(memoryBound),
      debug_(proxy(objects.debug, channel_)), quote_(proxy(objects.quote, channel_)), trade_(proxy(objects.trade, channel_))
{
    static const bool hooked = [] {
        qAddPostRoutine(&atExit);
        std::atexit(&atExit);
        return true;
    }();
    (void)hooked;
    start();
}

ScriptThread::~ScriptThread()
{
    end();
    wait();
}

void ScriptThread::post(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    work_.notify_one();
}

void ScriptThread::end()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    work_.notify_one();
}

bool ScriptThread::joinAtExit()
{
    std::lock_guard lock(mutex_);
    if (inCall_)
        return false;
    joined_ = true;
    return true;
}

void ScriptThread::interrupt()
{
    std::lock_guard lock(hostMutex_);
    interrupted_ = true;
    if (host_ != nullptr)
        host_->Stop();
}

ScriptThread::Outcome ScriptThread::outcome(bool ok)
{
    Outcome o;
    {
        std::lock_guard lock(hostMutex_);
        o.stopped = interrupted_;
    }
    const std::u16string& text = host_->ErrorText();
    // A call that answered false without an error (no ALGO_OnQuote) went well.
    o.ok = ok || text.empty();
    if (!o.ok) {
        o.errorText = text;
        o.errorLine = host_->ErrorLine();
    }
    return o;
}

void ScriptThread::runScript(bool vbScript, std::u16string code)
{
    post([this, vbScript, code = std::move(code)] {
        vbScript_ = vbScript;
        ScriptHost& host = *host_;
        host.SetLanguage(vbScript ? u"vbScript" : u"JavaScript");
        host.AddObject(u"OVDebug", debug_.get(), members(u"OVDebug"));
        host.AddObject(u"OVQuote", quote_.get(), members(u"OVQuote"),
                       {u"GetData",
                        [this](std::int64_t hSym, std::span<double> values) { return fields_.FieldValues(hSym, values, {}); },
                        &fields_});
        host.AddObject(u"OVTrade", trade_.get(), members(u"OVTrade"));
        Started s;
        s.added = host.AddCode(code);
        if (s.added) {
            for (int k = 0; k < host.ProcedureCount(); ++k)
                s.procedures.push_back(host.ProcedureName(k));
            const bool hasInit = std::find(s.procedures.begin(), s.procedures.end(), u"ALGO_Init") != s.procedures.end();
            s.outcome = outcome(!hasInit || host.ExecuteStatement(vbScript ? u"ALGO_Init" : u"ALGO_Init();"));
        } else {
            s.outcome = outcome(false);
        }
        channel_->post([reply = replies_.started, s] { reply(s); });
    });
}

void ScriptThread::quote(std::int64_t hSym, std::int16_t tag, const QuoteSnapshot& snapshot)
{
    post([this, hSym, tag, snapshot] {
        fields_.set(&snapshot);
        const bool ok = host_->RunOnQuote(hSym, tag);
        fields_.set(nullptr);
        channel_->post([reply = replies_.quoteDone, o = outcome(ok)] { reply(o); });
    });
}

void ScriptThread::stopScript()
{
    post([this] {
        const bool ok = host_->ExecuteStatement(vbScript_ ? u"ALGO_Stop" : u"ALGO_Stop();");
        channel_->post([reply = replies_.stopDone, o = outcome(ok)] { reply(o); });
    });
}

void ScriptThread::run()
{
    auto host = std::make_unique<ScriptHost>(callLimit_, memoryBound_);
    // What a script threw may run its code when it is turned into text: no order goes out of it.
    host->setThrowHook([channel = channel_] { channel->closeGate(); });
    {
        std::lock_guard lock(hostMutex_);
        host_ = host.get();
        if (interrupted_)
            host->Stop();
    }
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return !jobs_.empty() || ending_; });
            if (jobs_.empty())
                break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            inCall_ = true;
        }
        job();
        bool stay = false;
        {
            std::lock_guard lock(mutex_);
            inCall_ = false;
            stay = g_exiting && !joined_;
        }
        if (stay)
            park();
    }
    {
        std::lock_guard lock(hostMutex_);
        host_ = nullptr;
    }
    host.reset();
}

void ScriptThread::release(std::unique_ptr<ScriptThread> thread)
{
    thread->interrupt();
    {
        std::lock_guard lock(thread->mutex_);
        thread->jobs_.clear();
        thread->ending_ = true;
    }
    thread->work_.notify_one();
    ScriptThread* t = thread.release();
    {
        Released& r = released();
        std::lock_guard lock(r.mutex);
        r.threads.push_back(t);
    }
    QObject::connect(t, &QThread::finished, QCoreApplication::instance(), [t] { deleteEnded(t); }, Qt::QueuedConnection);
    // Ended before the connection: nothing would call it.
    if (t->isFinished())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [t] { deleteEnded(t); }, Qt::QueuedConnection);
}

} // namespace tessel
