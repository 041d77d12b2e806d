/*
 * Asks a quote server on the local machine for last prices and for its clock, over one TCP
 * connection that stays open between calls. Both queries build request lines and hand them to
 * round, which connects when needed, sends, and passes each answer line to a callback that parses
 * it. A failed round closes the socket, so the next query starts on a new connection.
 */
#include "quote_tap.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace ordersim {

QuoteTap::~QuoteTap() { close(); }

void QuoteTap::close() {
    if (fd_ >= 0) ::close(fd_);
    // Resetting the descriptor makes connect open a new socket next time and makes a second close
    // do nothing.
    fd_ = -1;
}

bool QuoteTap::connect() {
    if (fd_ >= 0) return true;
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    return true;
}

// The result has one entry per ask, in the same order; an entry stays empty when its answer is
// missing or malformed. Answers taken before a round fails are kept, which is why its return value
// is not needed here.
std::vector<std::optional<QuoteTap::Quote>> QuoteTap::last(const std::vector<Ask>& asks) {
    std::vector<std::optional<Quote>> quotes(asks.size());
    if (asks.empty()) return quotes;
    std::string request;
    for (const Ask& a : asks) request += "last " + std::to_string(a.exchange) + " " + a.code + "\n";
    // One answer line per request, in order: "<exchange> <code> <price> <decimals> <upper> <lower>"
    // (a quote server that does not tell the limits ends after the decimals).
    round(request, asks.size(), [&](std::size_t i, const std::string& line) {
        std::istringstream words(line);
        int exchange = -1, decimals = -1;
        std::string code;
        long long price = -1;
        // The answer must repeat the exchange and code asked for, so a line out of step is dropped
        // instead of pricing the wrong symbol.
        if (!(words >> exchange >> code >> price >> decimals) || exchange != asks[i].exchange || code != asks[i].code ||
            price < 0 || decimals < 0 || decimals > 9)
            return;
        // Prices come as whole numbers with a count of decimals: 10550 with 2 decimals is 105.5.
        const double scale = std::pow(10.0, decimals);
        Quote q;
        q.last = static_cast<double>(price) / scale;
        long long upper = -1, lower = -1;
        if (words >> upper >> lower && lower > 0 && upper >= lower) {
            q.upper = static_cast<double>(upper) / scale;
            q.lower = static_cast<double>(lower) / scale;
        }
        quotes[i] = q;
    });
    return quotes;
}

std::optional<QuoteTap::ClockReading> QuoteTap::clock() {
    // The answer: "clock <milliseconds since 1970> <speed>".
    std::optional<ClockReading> reading;
    round("clock\n", 1, [&](std::size_t, const std::string& line) {
        std::istringstream words(line);
        std::string word;
        ClockReading r;
        // A speed of 0 is accepted; a time of 0 or below is not.
        if (words >> word >> r.ms >> r.speed && word == "clock" && r.ms > 0 && r.speed >= 0) reading = r;
    });
    return reading;
}

bool QuoteTap::round(const std::string& request, std::size_t lines,
                     const std::function<void(std::size_t, const std::string&)>& take) {
    if (!connect()) return false;
    for (std::size_t sent = 0; sent < request.size();) {
        // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error return instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            close();
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    // One deadline covers all the answers together, on a clock that changes of the system time do
    // not move.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    std::string input;
    std::size_t answered = 0;
    while (answered < lines) {
        std::size_t nl;
        // A single read may bring several lines or break one off midway; the unfinished tail stays
        // in input until the next read completes it.
        while (answered < lines && (nl = input.find('\n')) != std::string::npos) {
            take(answered++, input.substr(0, nl));
            input.erase(0, nl + 1);
        }
        if (answered == lines) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
            (n = ::recv(fd_, buffer, sizeof buffer, 0)) <= 0) {
            close(); // answers still on their way would be taken for the next round's
            return false;
        }
        input.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace ordersim
