#pragma once
// Stand-ins for the desktop's screen-saver and login-manager services on a test bus. They record
// every call; the sleep lock they hand out is the write end of a pipe, so a test sees the lock end
// when the read end reports end of file.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform::testing {

class DesktopServices : public QDBusVirtualObject {
public:
    static constexpr const char* kSaver = "org.freedesktop.ScreenSaver";
    static constexpr const char* kLogin = "org.freedesktop.login1";

    ~DesktopServices() override
    {
        if (readEnd_ >= 0) ::close(readEnd_);
    }

    // Registers both services on the connection; false when the bus refused.
    bool publish(QDBusConnection& bus)
    {
        return bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this) &&
               bus.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), this) &&
               bus.registerService(QString::fromLatin1(kSaver)) && bus.registerService(QString::fromLatin1(kLogin));
    }

    QStringList calls;
    uint lastCookie = 41;

    // True once every copy of the last sleep lock handed out is closed.
    bool lockEnded()
    {
        if (readEnd_ < 0) return false;
        pollfd p{readEnd_, POLLIN, 0};
        if (::poll(&p, 1, 0) != 1) return false;
        char c;
        return ::read(readEnd_, &c, 1) == 0;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QVariantList args = message.arguments();
        const QString member = message.member();
        QVariantList answer;
        if (message.interface() == QLatin1String(kSaver) && member == QLatin1String("Inhibit") && args.size() == 2) {
            calls << QStringLiteral("Inhibit ") + args[0].toString();
            answer << ++lastCookie;
        } else if (message.interface() == QLatin1String(kSaver) && member == QLatin1String("UnInhibit") &&
                   args.size() == 1) {
            calls << QStringLiteral("UnInhibit %1").arg(args[0].toUInt());
        } else if (message.interface() == QLatin1String("org.freedesktop.login1.Manager") &&
                   member == QLatin1String("Inhibit") && args.size() == 4) {
            calls << args[0].toString() + QLatin1Char(' ') + args[1].toString() + QLatin1Char(' ') + args[3].toString();
            answer << QVariant::fromValue(newLock());
        } else {
            return false;
        }
        connection.send(message.createReply(answer));
        return true;
    }

private:
    QDBusUnixFileDescriptor newLock()
    {
        if (readEnd_ >= 0) ::close(readEnd_);
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return {};
        readEnd_ = fds[0];
        QDBusUnixFileDescriptor lock(fds[1]);   // keeps a duplicate
        ::close(fds[1]);
        return lock;
    }

    int readEnd_ = -1;
};

} // namespace platform::testing
