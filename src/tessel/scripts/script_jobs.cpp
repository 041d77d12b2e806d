#include "tessel/scripts/script_jobs.h"

#include <QCoreApplication>
#include <QJSEngine>

// The engine's reaction handler: Qt has no public call for it.
#include <private/qv4engine_p.h>
#include <private/qv4promiseobject_p.h>

namespace tessel {

namespace {

// The engine makes its reaction handler with its first promise.
QObject* reactionHandler(QJSEngine& engine)
{
    engine.handle()->newPromiseObject();
    return engine.handle()->getPromiseReactionHandler();
}

} // namespace

ScriptJobs::ScriptJobs(QJSEngine& engine) : engine_(engine), handler_(reactionHandler(engine))
{
    handler_->installEventFilter(this);
}

ScriptJobs::~ScriptJobs()
{
    handler_->removeEventFilter(this);
}

void ScriptJobs::runPending()
{
    // A job's own jobs are posted while it runs: deliver again until a round delivers none.
    for (std::size_t before = delivered_ + 1; before != delivered_ && !engine_.isInterrupted();) {
        before = delivered_;
        QCoreApplication::sendPostedEvents(handler_, 0);
    }
}

bool ScriptJobs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != handler_ || event->type() < QEvent::User)
        return false;
    if (!open_ || engine_.isInterrupted())
        return true;   // dropped: outside a watched call, or after its stop
    ++delivered_;
    return false;
}

} // namespace tessel
