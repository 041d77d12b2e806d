#pragma once
// The state of the current quote-server login that the main frame and the login dialog share,
// and the two calls on the data-centre control that the login dialog makes.

#include <cstdint>
#include <functional>
#include <string>

namespace tessel {

struct QuoteLogin {
    std::u16string username;
    // Kept in memory only: never written to the registry, a file or a log.
    std::u16string password;
    std::u16string tradeAccount;    // the trading account the quote server named, if any
    // Set by the user's login and logout and by closing; while set a lost link is not
    // reconnected. Cleared by a successful login.
    std::uint8_t userQuoteLogout = 1;

    std::function<bool(const std::u16string& host, std::uint32_t port)> connectServer;
    std::function<void()> disconnect;
};

// The port as the integer value of its leading digits; 0 when there are none.
std::uint32_t portOf(const std::u16string& port);

} // namespace tessel
