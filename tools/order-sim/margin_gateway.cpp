/*
 * Runs a one-thread HTTP server that reads a request head, works out a margin, a premium or the
 * quota page, and closes the connection. start() opens the socket and launches run(), which
 * accepts one client at a time and hands it to serve(). For a margin query the path is queryPairs,
 * then marginAnswer, where an empty text means refusal and becomes a 403. onRequest_ is called on
 * the gateway's thread, so whatever it touches must allow that.
 */
#include "margin_gateway.h"

#include "quota_page.h"
#include "reference_feed.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ordersim {

namespace {

// Turns %XX into its byte and '+' into a space. A '%' without two hex digits behind it stays as it
// is: "%41+%4" becomes "A %4".
std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// The sum of the UTF-16 code units of UTF-8 text (32-bit, wrapping).
std::uint32_t utf16Sum(const std::string& text)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The shift leaves just the lead byte's data bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        std::uint32_t point = length == 1 ? c : c & (0x7F >> length);
        // The bound on i + k keeps a sequence cut off by the end of the text from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Above 0xFFFF a character is two UTF-16 units and both are added: U+1F600 counts as
        // 0xD83D + 0xDE00.
        if (point > 0xFFFF)
            sum += 0xD800 + ((point - 0x10000) >> 10) + 0xDC00 + ((point - 0x10000) & 0x3FF);
        else
            sum += point;
        i += static_cast<std::size_t>(length);
    }
    return sum;
}

// Splits at '&' before decoding, so an encoded %26 stays inside its value. Parts without '=' are
// dropped, which keeps the bare "GetMargin" out of the check sum. Keys are not decoded.
std::vector<std::pair<std::string, std::string>> queryPairs(const std::string& target)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::size_t start = target.find('?');
    if (start == std::string::npos)
        return pairs;
    std::size_t at = start + 1;
    while (at <= target.size()) {
        std::size_t end = target.find('&', at);
        if (end == std::string::npos)
            end = target.size();
        const std::string part = target.substr(at, end - at);
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos)
            pairs.emplace_back(part.substr(0, eq), percentDecoded(part.substr(eq + 1)));
        at = end + 1;
    }
    return pairs;
}

} // namespace

std::string marginAnswer(const std::vector<std::pair<std::string, std::string>>& pairs, std::int32_t weight)
{
    // Every value except the check itself is summed, even under unknown or repeated keys, although
    // `values` keeps only the last of a repeated key. For ftype=1 and qty=2 the sum is 49 + 50 =
    // 99, the check text is 99 x 7919 = 783981, and the answer is cogtamt=368000.
    std::uint32_t sum = 0;
    std::map<std::string, std::string> values;
    std::string check;
    for (const auto& [key, value] : pairs) {
        if (key == "chksum") {
            check = value;
            continue;
        }
        sum += utf16Sum(value);
        values[key] = value;
    }
    // The product is taken unsigned so that it wraps, then read as signed, so a check can be
    // negative. The comparison is of text, so "0123" does not match "123".
    if (check.empty() || check != std::to_string(static_cast<std::int32_t>(sum * static_cast<std::uint32_t>(weight))))
        return {};
    // A missing key reads as empty text, and a missing or non-numeric quantity as 0.
    const long long qty = std::atoll(values["qty"].c_str());
    const std::string& kind = values["ftype"];
    if (kind == "1")
        return "cogtamt=" + std::to_string(kDemoFuturesMargin * qty) + ";";
    if (kind != "2")
        return {};
    // An option trial with any other bs1, or none, is priced as a sale. A buy of 2 at 12.5 gives
    // 12.5 x 50 x 2 = 1250.
    if (values["bs1"] == "B") {
        const double premium = std::strtod(values["price"].c_str(), nullptr) * kDemoOptionPointValue * double(qty);
        return "optpremium=" + std::to_string(std::llround(premium)) + ";";
    }
    return "cogtamt=" + std::to_string(kDemoOptionMargin * qty) + ";";
}

MarginGateway::MarginGateway(std::function<void(const std::string&)> onRequest) : onRequest_(std::move(onRequest)) {}

MarginGateway::~MarginGateway() { stop(); }

std::uint16_t MarginGateway::start(std::uint16_t port)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return 0;
    const int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // getsockname writes the bound port back into address, which is how the caller learns the port
    // when it asked for 0.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return 0;
    }
    // The thread starts only once the socket listens, so a client can connect as soon as start()
    // returns.
    thread_ = std::thread([this] { run(); });
    return ntohs(address.sin_port);
}

void MarginGateway::stop()
{
    // The thread is joined before the socket is closed, because run() still polls it. A second
    // call, such as the destructor's after an explicit stop(), does nothing more. stopping_ stays
    // set, so an object serves for one run.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    listenFd_ = -1;
}

void MarginGateway::run()
{
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The wait of 100 ms bounds how long an idle gateway takes to notice stopping_.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            serve(fd);
            ::close(fd);
        }
    }
}

void MarginGateway::serve(int fd)
{
    // The request head, at most 8 KB, within 2 s.
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t methodEnd = head.find(' ');
    // If there is no space at all, methodEnd + 1 wraps to 0, the second search fails as well and
    // the target is left empty, which ends in a 403.
    const std::size_t targetEnd = head.find(' ', methodEnd + 1);
    const std::string target =
        methodEnd == std::string::npos || targetEnd == std::string::npos ? std::string() : head.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    const bool quota = head.rfind("GET ", 0) == 0 && isQuotaPage(target);
    std::string answer;
    if (quota) {
        answer = quotaPage(TradingDate());
        if (onRequest_)
            onRequest_("quota " + target);
    } else {
        const bool ours = target.rfind("/gateway/index.phtml?GetMargin", 0) == 0;
        answer = ours ? marginAnswer(queryPairs(target)) : std::string();
        // Without a '?' the find result plus 1 wraps to 0, so the whole target is reported.
        if (onRequest_)
            onRequest_("margin " + target.substr(std::min(target.size(), target.find('?') + 1)) + " -> " +
                       (answer.empty() ? "refused" : answer));
    }
    const std::string response = (answer.empty() ? std::string("HTTP/1.1 403 Forbidden\r\n") : std::string("HTTP/1.1 200 OK\r\n")) +
                                 "Content-Type: " + (quota ? "text/html; charset=utf-8" : "text/plain") +
                                 "\r\nCache-Control: no-store\r\nContent-Length: " + std::to_string(answer.size()) +
                                 "\r\nConnection: close\r\n\r\n" + answer;
    std::size_t sent = 0;
    while (sent < response.size()) {
        // send may take only part of the response, hence the loop. MSG_NOSIGNAL turns a client
        // that has gone away into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace ordersim
