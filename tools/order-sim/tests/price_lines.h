#pragma once
// A price service of a few lines standing in for the demo quote server's: it answers each
// request line from a table of its own, so a test says what the quote server tells.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Answers its table's request lines ("error <line>" for others) on every link, each on a thread
// of its own, until it is stopped.
class PriceLines {
public:
    explicit PriceLines(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] { accept(); });
    }
    ~PriceLines() { stop(); }
    void stop() {
        if (!thread_.joinable()) return;
        ::shutdown(listen_, SHUT_RDWR);
        thread_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int link : links_) ::shutdown(link, SHUT_RDWR);
        }
        for (auto& t : served_) t.join();
        for (const int link : links_) ::close(link);
        ::close(listen_);
    }
    uint16_t port = 0;

private:
    void accept() {
        for (;;) {
            const int link = ::accept(listen_, nullptr, nullptr);
            if (link < 0) return;
            std::lock_guard lock(mutex_);
            links_.push_back(link);
            served_.emplace_back([this, link] { serve(link); });
        }
    }
    void serve(int link) {
        std::string input;
        char buffer[256];
        ssize_t n;
        while ((n = ::recv(link, buffer, sizeof buffer, 0)) > 0) {
            input.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = input.find('\n')) != std::string::npos;) {
                const std::string line = input.substr(0, nl);
                input.erase(0, nl + 1);
                const auto it = answers_.find(line);
                const std::string answer = (it == answers_.end() ? "error " + line : it->second) + "\n";
                ::send(link, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
        }
    }
    const std::map<std::string, std::string> answers_;
    int listen_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<int> links_;
    std::vector<std::thread> served_;
};
