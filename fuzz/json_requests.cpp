// The data centre's local JSON service: a client's bytes sent over loopback as a program on
// this machine sends them, cut into requests and parsed by the client's thread, each request
// run (registrations, releases, field lists) and every registered quote pushed to the client.
// The requests are run as soon as they are queued, so that the client is still there for them
// when its bytes end.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "quonda/json/jsonioservice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <thread>

namespace {

struct Service {
    std::recursive_mutex lock;
    std::set<int64_t> handles;
    int64_t next = 0;
    jsonsvc::JsonIOService* service = nullptr;

    Service()
    {
        jsonsvc::QuoteSource source;
        source.Register = [this](int exc, int sExc, const std::string& symbol, int type) -> int64_t {
            if (type == 0 || symbol.empty() || exc < 0 || sExc < 0)
                return 0;
            handles.insert(++next);
            return next;
        };
        source.FieldValue = [](int64_t handle, int fieldId, bool* isInteger) {
            if (isInteger)
                *isInteger = fieldId % 2 == 0;
            return fieldId % 5 == 4 ? std::nan("") : double(handle) * 10.25 + fieldId;
        };
        source.QuoteName = [](int64_t handle) { return "1-65535-" + std::to_string(handle); };
        // Runs on the client's thread, in the harness only: nothing else runs on the owner's.
        source.Wake = [this] {
            std::lock_guard guard(lock);
            service->RunPending();
            for (int64_t handle : handles)
                service->PushQuote(handle);
        };
        service = new jsonsvc::JsonIOService(source);
        if (!service->Open(0))
            std::abort();
    }
    ~Service()
    {
        service->Close();
        delete service;
    }
};

} // namespace

TESSEL_FUZZ_TARGET(json_requests)
{
    fuzz::setUp();
    // A service of its own per input: what one input leaves behind never reaches the next.
    const auto s = std::make_unique<Service>();
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(s->service->Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        std::abort();
    // A service that stops answering fails the input instead of holding it up for ever.
    const timeval patience{20, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // The greeting first: the service has taken the client on, so it is counted below.
    // (A blocking call returns early when the fuzzer's timer signal comes in: it is made again.)
    char greeting[64];
    ssize_t got;
    while ((got = ::recv(socket, greeting, sizeof greeting, 0)) < 0 && errno == EINTR) {
    }
    if (got <= 0)
        std::abort();
    // The replies are read as they come, so that the service's queue to this client drains.
    std::thread reader([socket] {
        char buffer[4096];
        for (ssize_t n = 1; n > 0 || (n < 0 && errno == EINTR);)
            n = ::recv(socket, buffer, sizeof buffer, 0);
    });
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    ::shutdown(socket, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s->service->ClientCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::shutdown(socket, SHUT_RDWR);
    reader.join();
    ::close(socket);
    return 0;
}
