#pragma once
// ScriptJobs: a JavaScript engine's promise jobs (a then's reaction, a thenable's resolving) run
// only when the host says so, inside a watched call. The engine posts each job to its reaction
// handler, which Qt's event loop would deliver after the call that made it has returned, with no
// watchdog armed: a job that never ended froze the terminal for good. A gate on that handler
// lets jobs through only while the host has a call armed (allow): the host runs them at the end
// of the call that made them (runPending), and an event loop a member call spins in it may run
// them too. One that reaches the event loop otherwise (its call was stopped or failed) is
// dropped, as the script it belongs to is stopped.

#include <QObject>

#include <cstddef>

class QJSEngine;

namespace tessel {

class ScriptJobs : public QObject {
public:
    explicit ScriptJobs(QJSEngine& engine);
    ~ScriptJobs() override;
    ScriptJobs(const ScriptJobs&) = delete;
    ScriptJobs& operator=(const ScriptJobs&) = delete;

    // Whether a watched call is under way.
    void allow(bool on) { open_ = on; }
    // Runs the jobs pending, and those they make, until none is left or the engine is
    // interrupted (what is left then never runs).
    void runPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QJSEngine& engine_;
    QObject* handler_;   // the engine's reaction handler, which it owns
    bool open_ = false;
    std::size_t delivered_ = 0;
};

} // namespace tessel
