// Keeping the screen saver and system sleep away while quotes stream, through the desktop's own
// D-Bus services: org.freedesktop.ScreenSaver (Inhibit gives a cookie, UnInhibit takes it back) on
// the session bus, and org.freedesktop.login1.Manager (Inhibit gives a file descriptor; the lock
// holds while the descriptor is open) on the system bus.
//
// Every call is asynchronous: the window thread never waits for a bus. A missing bus or service
// makes the request do nothing; the reason goes to the error callback (the owner's log). When the
// service leaves the bus, its cookie is void and is dropped; the next request goes to whichever
// service then owns the name.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDBusConnection;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace platform {

using InhibitErrorSink = std::function<void(const std::string&)>;

// One inhibition through one bus: wanted on or off, and what the service has granted.
class PowerInhibit : public QObject {
    Q_OBJECT
public:
    enum class Kind { ScreenSaver, Sleep };

    // The screen saver is asked on the session bus, sleep on the system bus; busName names another
    // connection made with QDBusConnection::connectToBus (a private bus in tests).
    PowerInhibit(Kind kind, const QString& busName = {}, InhibitErrorSink onError = {});
    ~PowerInhibit() override;   // gives back whatever is held

    // true: hold the inhibition; false: give it back. Repeated calls with the same value do nothing.
    void setInhibited(bool on);

    bool wanted() const { return wanted_; }
    bool held() const;                                 // the service has granted and we keep it
    std::optional<uint32_t> cookie() const { return cookie_; }

    static const char* serviceName(Kind kind);

private:
    void request();
    void release();
    void onReply(QDBusPendingCallWatcher* call);
    void onServiceGone();
    void fail(const QString& what);

    Kind kind_;
    std::unique_ptr<QDBusConnection> bus_;
    InhibitErrorSink onError_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool wanted_ = false;
    QDBusPendingCallWatcher* pending_ = nullptr;       // an Inhibit call that awaits its answer
    std::optional<uint32_t> cookie_;                  // screen saver
    int lock_ = -1;                                   // sleep: our duplicate of the lock's descriptor
};

} // namespace platform
