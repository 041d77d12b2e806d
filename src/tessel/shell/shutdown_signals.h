#pragma once
// The signals that end a desktop program from outside: SIGTERM (logout, `kill`), SIGINT
// (Ctrl+C in the terminal that started it) and SIGHUP (that terminal closed). Each is turned
// into a Qt signal on the event loop, so the program can close in order, as its own Exit does,
// instead of dying with its caches and settings unwritten.
//
// A signal handler may do almost nothing safely; it writes the signal number into one end of
// a socket pair and a socket notifier reads it on the UI thread (the self-pipe pattern).
// One object per process; the previous handlers come back when it is destroyed. A signal that
// comes again while the program closes changes nothing (a launcher may pass on the same end).

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tessel {

class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // False when the handlers could not be installed (a second object, no socket pair).
    bool installed() const { return installed_; }

    // The name of a watched signal ("SIGTERM"), for messages.
    static const char* name(int signal);

signals:
    void received(int signal);

private:
    void readSignal();

    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction previous_[3] = {};
    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    bool installed_ = false;
};

// Closes every modal window (a question still waiting for its answer, a dialog), each as its
// Cancel or No would; their own event loops end once control is back in the main loop.
// Returns how many were closed.
int closeModalWindows();

} // namespace tessel
