#pragma once
// Runs quote-sim as a child process for tests: starts it on a free loopback port, sends it
// control commands and waits for its report lines, running the caller's event loop meanwhile.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <functional>

namespace quotesim {

class SimProcess {
public:
    // How long a wait for the server gives it: generous, so a machine busy with builds and other
    // test programs still passes, while a server that answers costs only its own time.
    static constexpr int kPatienceMs = 30000;

    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts $TESSEL_BIN_DIR/quote-sim --control with extra arguments; false when it did not
    // report its port within the time-out.
    bool start(const QStringList& extraArgs = {}, int timeoutMs = kPatienceMs);
    quint16 port() const { return port_; }
    // Points the terminal's quote link (registry below Tessel\Link) at this server, with automatic
    // login and without the trading control, as the programs that drive the terminal want it.
    void writeTerminalSettings() const;
    qint64 pid() const { return process_.processId(); }

    void command(const QByteArray& line);
    // Waits for a report line that starts with prefix (seen lines are remembered, so a line
    // that came earlier counts once). Returns the line, or empty after the time-out.
    QByteArray waitForLine(const QByteArray& prefix, int timeoutMs = kPatienceMs);
    // Runs the event loop until cond() holds or the time-out passes.
    static bool waitUntil(const std::function<bool()>& cond, int timeoutMs = kPatienceMs);
    QList<QByteArray> lines() const { return lines_; }
    // The lines so far, after taking in what the process has written meanwhile.
    QList<QByteArray> currentLines()
    {
        readLines();
        return lines_;
    }

private:
    void readLines();

    QProcess process_;
    QByteArray partial_;
    QList<QByteArray> lines_;
    qsizetype consumed_ = 0;
    quint16 port_ = 0;
};

} // namespace quotesim
