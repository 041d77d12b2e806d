/*
 * Checks that POSIX errno values come out as Winsock numbers, both when passed in and when taken
 * from errno itself.
 */
#include "platform/socketerror.h"

#include <cerrno>

#include <gtest/gtest.h>

using namespace platform;

TEST(SocketError, PosixErrorsBecomeWindowsSocketNumbers)
{
    const struct {
        int posix;
        int windows;
    } cases[] = {
        {0, 0},
        {ECONNREFUSED, 10061},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ETIMEDOUT, 10060},
        {EADDRINUSE, 10048},
        {ENOTSOCK, 10038},
        {ENOTCONN, 10057},
        {EHOSTUNREACH, 10065},
        {EWOULDBLOCK, 10035},
        {EAGAIN, 10035},
        {ENOENT, ENOENT}, // no counterpart: kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(winsockError(c.posix), c.windows) << "errno " << c.posix;

    // The function called next takes no argument, so errno is set directly before it.
    errno = ECONNREFUSED;
    EXPECT_EQ(lastWinsockError(), WSAECONNREFUSED);
}
