/*
 * Carries the watched signals from the handler to the event loop through a socket pair. The
 * handler writes one byte per signal to the end kept in g_writeFd, and readSignal drains the other
 * end and emits received for each byte. The destructor undoes this in reverse order.
 * closeModalWindows is independent of that path and clears away modal windows so that a shutdown
 * can go on.
 */
#include "tessel/shell/shutdown_signals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel {

namespace {

// -1 while no object has its handlers in place; the constructor also tests it to turn down a
// second object.
std::atomic<int> g_writeFd{-1};

extern "C" void onShutdownSignal(int signal)
{
    // The handler can interrupt code that is about to read errno, and write() may change it.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    const int fd = g_writeFd.load();
    if (fd >= 0)
        [[maybe_unused]] const ssize_t ignored = ::write(fd, &number, 1);
    errno = saved;
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent)
{
    // Non-blocking on both ends: a full buffer cannot stall the handler, and the read loop in
    // readSignal ends once the socket is empty.
    if (g_writeFd.load() >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0)
        return;
    g_writeFd = fds_[0];
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onShutdownSignal;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls that support it resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
    installed_ = true;
}

ShutdownSignals::~ShutdownSignals()
{
    if (!installed_)
        return;
    // The old handlers return before the descriptors go, so no later signal writes to a closed
    // one; the notifier is deleted before its socket is closed.
    for (int i = 0; i < 3; ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
    g_writeFd = -1;
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

const char* ShutdownSignals::name(int signal)
{
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal";
    }
}

void ShutdownSignals::readSignal()
{
    unsigned char number = 0;
    while (::read(fds_[1], &number, 1) == 1)
        emit received(number);
}

int closeModalWindows()
{
    int closed = 0;
    // Bounded: a window that refuses to close must not hold the shutdown in this loop.
    for (int tries = 0; tries < 32; ++tries) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A window may refuse to close. Hiding it lets the next round reach the modal window
        // beneath.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
        ++closed;
    }
    return closed;
}

} // namespace tessel
