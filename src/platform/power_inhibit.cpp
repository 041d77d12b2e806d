/*
 * Asks a desktop service over D-Bus to hold off the screen saver or system sleep and gives the
 * grant back when it is no longer wanted. setInhibited records the wish and, with no call
 * outstanding, starts request or release. The answer arrives later in onReply, which stores a
 * cookie or a duplicated descriptor and releases it at once if the wish has changed meanwhile.
 * wanted_, pending_ and the grant are thus separate states, and a failed request leaves wanted_ as
 * it was. The destructor settles an outstanding call before it releases.
 */
#include "platform/power_inhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kLoginService = "org.freedesktop.login1";
constexpr const char* kLoginPath = "/org/freedesktop/login1";
constexpr const char* kLoginInterface = "org.freedesktop.login1.Manager";
constexpr const char* kWho = "Tessel";
constexpr const char* kWhy = "Quotes are streaming";

} // namespace

const char* PowerInhibit::serviceName(Kind kind)
{
    return kind == Kind::ScreenSaver ? kScreenSaverService : kLoginService;
}

namespace {

QDBusConnection busOf(PowerInhibit::Kind kind, const QString& name)
{
    // A name selects a connection already registered under it; an unregistered name gives an
    // unconnected one, which request reports.
    if (!name.isEmpty()) return QDBusConnection(name);
    return kind == PowerInhibit::Kind::ScreenSaver ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
}

} // namespace

PowerInhibit::PowerInhibit(Kind kind, const QString& busName, InhibitErrorSink onError)
    : kind_(kind), bus_(std::make_unique<QDBusConnection>(busOf(kind, busName))), onError_(std::move(onError))
{
    // Without a connection there is no watcher, so watcher_ stays null.
    if (bus_->isConnected()) {
        watcher_ = new QDBusServiceWatcher(QString::fromLatin1(serviceName(kind_)), *bus_,
                                           QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &PowerInhibit::onServiceGone);
    }
}

PowerInhibit::~PowerInhibit()
{
    // An inhibition asked for and not answered yet would outlive the program: its answer is
    // awaited, and what it granted is given back at once. Nobody hears errors any more.
    if (pending_ != nullptr) {
        onError_ = nullptr;
        // With wanted_ false, onReply itself releases what the late answer grants.
        wanted_ = false;
        QDBusPendingCallWatcher* call = pending_;
        call->waitForFinished();   // hands the answer to onReply
        // If pending_ still equals call, the signal has not run onReply, so the answer is taken in
        // here; the test keeps it from being handled twice.
        if (pending_ == call) onReply(call);
    }
    release();
}

bool PowerInhibit::held() const
{
    return kind_ == Kind::ScreenSaver ? cookie_.has_value() : lock_ >= 0;
}

void PowerInhibit::setInhibited(bool on)
{
    // After a failed request wanted_ is still true, so another attempt needs false first and then
    // true.
    if (on == wanted_) return;
    wanted_ = on;
    if (pending_ != nullptr) return;   // the answer decides: onReply gives it back at once when no longer wanted
    if (on) {
        request();
    } else {
        release();
    }
}

void PowerInhibit::fail(const QString& what)
{
    if (onError_) onError_(std::string(serviceName(kind_)) + ": " + what.toStdString());
}

void PowerInhibit::request()
{
    if (!bus_->isConnected()) {
        fail(QStringLiteral("no bus (%1)").arg(bus_->lastError().message()));
        return;
    }
    QDBusMessage call;
    if (kind_ == Kind::ScreenSaver) {
        call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                              QStringLiteral("Inhibit"));
        call << QString::fromLatin1(kWho) << QString::fromLatin1(kWhy);
    } else {
        call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginInterface, QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep") << QString::fromLatin1(kWho) << QString::fromLatin1(kWhy)
             << QStringLiteral("block");
    }
    pending_ = new QDBusPendingCallWatcher(bus_->asyncCall(call), this);
    connect(pending_, &QDBusPendingCallWatcher::finished, this, &PowerInhibit::onReply);
}

void PowerInhibit::onReply(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    pending_ = nullptr;
    // Reading the reply after deleteLater is fine, because deletion waits for the event loop.
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        fail(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        return;
    }
    const QVariantList args = reply.arguments();
    if (kind_ == Kind::ScreenSaver) {
        bool ok = false;
        // ok tells a real cookie of 0 from a missing or unreadable argument, which also gives 0.
        const uint32_t cookie = args.isEmpty() ? 0 : args.first().toUInt(&ok);
        if (!ok) {
            fail(QStringLiteral("Inhibit gave no cookie"));
            return;
        }
        cookie_ = cookie;
    } else {
        if (args.isEmpty() || !args.first().canConvert<QDBusUnixFileDescriptor>()) {
            fail(QStringLiteral("Inhibit gave no descriptor"));
            return;
        }
        const QDBusUnixFileDescriptor lock = args.first().value<QDBusUnixFileDescriptor>();
        // The D-Bus object closes its own descriptor when it goes out of scope, so the lock must
        // live on in a duplicate. Close-on-exec keeps started programs from inheriting it and
        // holding the lock longer.
        lock_ = lock.isValid() ? ::fcntl(lock.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
        if (lock_ < 0) {
            fail(QStringLiteral("Inhibit gave no usable descriptor"));
            return;
        }
    }
    if (!wanted_) release();   // allowed again while the answer was on its way
}

void PowerInhibit::release()
{
    if (kind_ == Kind::ScreenSaver) {
        if (!cookie_) return;
        QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                           kScreenSaverService, QStringLiteral("UnInhibit"));
        call << *cookie_;
        // The cookie is already copied into the message; clearing it makes a second release do
        // nothing.
        cookie_.reset();
        if (bus_->isConnected()) bus_->asyncCall(call);   // fire and forget: nothing waits for the answer
    } else if (lock_ >= 0) {
        ::close(lock_);   // closing the descriptor ends the lock
        lock_ = -1;
    }
}

void PowerInhibit::onServiceGone()
{
    if (cookie_) fail(QStringLiteral("service left the bus; its inhibition is gone"));
    // Cleared before release, so no UnInhibit with a void cookie goes to a service that takes over
    // the name.
    cookie_.reset();
    release();   // a sleep lock's descriptor is only closed
}

} // namespace platform
