/*
 * Runs the demo order server on one thread around a poll loop. Received bytes are cut into frames,
 * checked, parsed and passed by class and number to an answering method, which queues its framed
 * answer on the connection; the loop writes the queues at the end of each round. Orders go to the
 * book, and its reports are stamped, kept in history_ when accepted, and sent; later queries for
 * reports, fills and positions are answered from that history. Controls such as setPrice() post
 * tasks that the loop's thread runs, woken through a pipe. start() sets everything up before the
 * thread begins, and stop() joins it before closing the sockets.
 */
#include "sim_server.h"

#include "demo_accounts.h"
#include "order_wire.h"
#include "reference_feed.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <tuple>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ordersim {

namespace {

// The longest wait of one round. Heartbeats and matching are checked between waits, so on a quiet
// link they can be this much late.
constexpr int kPollMs = 20;

// For deadlines inside the server only. The steady clock does not jump when the system time is
// set; market time comes from time_.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// 133015 becomes 13 * 3600 + 30 * 60 + 15 = 48615.
int secondsOfDay(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

std::string frameOf(std::string body, int hhmmss) {
    std::string frame;
    brokel::wire::buildFrame(body, secondsOfDay(hhmmss), nullptr, frame);
    return frame;
}

// Rewrites the checksum of a frame after it was edited, so that only the intended damage remains.
void refreshChecksum(std::string& frame) {
    // A frame ends in ",10=ddd,", eight characters, so this is the comma before the checksum
    // field. The sum covers everything up to and including that comma, and the digits begin four
    // characters on.
    const std::size_t at = frame.size() - 8;
    brokel::wire::checksumText(frame.data(), at + 1, frame.data() + at + 4);
}

void replaceField(std::string& frame, std::string_view field, std::string_view value) {
    // Takes the first match anywhere, even at the end of a longer tag number, so it suits only
    // fields near the front such as "9=". A field that is not found leaves the frame as it was.
    const std::size_t at = frame.find(field);
    if (at == std::string::npos) return;
    const std::size_t start = at + field.size();
    const std::size_t end = frame.find(',', start);
    frame.replace(start, end - start, value);
}

std::string heartbeatText(int date, int time) {
    return "1=8;2=8;19=" + std::to_string(date) + ";20=" + std::to_string(time) + ";";
}

// Reads the flags first, so that those already set are kept.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Used in both directions, name to kind and kind to name. A new kind needs a row here and a case
// in damagedFrame().
constexpr struct {
    Damage kind;
    std::string_view name;
} kDamageNames[] = {
    {Damage::Checksum, "checksum"},         {Damage::FrameLength, "frame-length"},
    {Damage::BodyLength, "body-length"},    {Damage::BeginString, "begin-string"},
    {Damage::TagPastTable, "tag-past-table"}, {Damage::CountPastData, "count-past-data"},
    {Damage::OverLong, "over-long"},
};

} // namespace

std::optional<Damage> damageFromName(std::string_view name) {
    for (const auto& d : kDamageNames)
        if (d.name == name) return d.kind;
    return std::nullopt;
}

std::vector<std::string_view> damageNames() {
    std::vector<std::string_view> names;
    for (const auto& d : kDamageNames) names.push_back(d.name);
    return names;
}

// Starts from a correct heartbeat and spoils one thing, so a reader's refusal can be put down to
// that one fault.
std::string damagedFrame(Damage kind, int date, int time) {
    std::string frame = frameOf(heartbeatText(date, time), time);
    switch (kind) {
    case Damage::Checksum: {
        const std::size_t at = frame.size() - 4;
        const int sum = std::stoi(frame.substr(at, 3));
        // One more than the true sum, modulo 256, is always wrong yet still in range: 7 becomes
        // 008 and 255 becomes 000.
        const std::string wrong = std::to_string((sum + 1) % 256);
        frame.replace(at, 3, std::string(3 - wrong.size(), '0') + wrong);
        break;
    }
    case Damage::FrameLength:
        replaceField(frame, "9=", "00999");
        refreshChecksum(frame);
        break;
    case Damage::BodyLength:
        replaceField(frame, "354=", "00999");
        refreshChecksum(frame);
        break;
    case Damage::BeginString:
        // The new text is as long as the old, so no other field moves and only the checksum must
        // be redone.
        frame.replace(0, 8, "8=FIX4.4");
        refreshChecksum(frame);
        break;
    case Damage::TagPastTable:
        // substr(8) drops the heartbeat's own "1=8;2=8;", which is written anew with the high tag
        // 900 right behind it. The frame itself is correct.
        frame = frameOf("1=8;2=8;900=1;" + heartbeatText(date, time).substr(8), time);
        break;
    case Damage::CountPastData:
        // Announces 500 bytes of text where three follow; the frame around it is correct.
        frame = frameOf("1=2;2=29;261=500;26=abc;", time);
        break;
    case Damage::OverLong:
        // Longer than any receive buffer: a reader must refuse it, not write past its buffer.
        frame = "8=FIX4.3,9=99999,35=B,34=1,49=MVRA,52=000000,347=MVR0002,354=40000,355=" +
                std::string(40000, 'a') + ",10=000,";
        break;
    }
    return frame;
}

// One terminal's link, owned by open_ and used on the server's thread.
struct OrderSimServer::Connection {
    int fd = -1;
    brokel::wire::FrameCutter cutter;
    // Framed bytes the socket has not taken yet.
    std::string out;
    // The accounts logged in on this link; they decide which orders it may send and where fills
    // are delivered.
    std::vector<DemoAccount> accounts;
};

// feed_ takes its seed from options_, since the parameter has been moved from by then.
OrderSimServer::OrderSimServer(SimOptions options) : options_(std::move(options)), feed_(options_.seed) {
    if (options_.password.empty()) options_.password = passwordFromEnvironment();
    if (options_.quotePort != 0) {
        // Prices and clock each get a tap of their own, and so a link of their own to the quote
        // server.
        feed_.follow(std::make_unique<QuoteTap>(options_.quotePort));
        time_.follow(std::make_unique<QuoteTap>(options_.quotePort));
    }
}

OrderSimServer::~OrderSimServer() { stop(); }

// Returns the port listened on, or 0 on failure with the listening socket closed again.
uint16_t OrderSimServer::start() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return 0;
    const int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With port 0 the system picks a free one, which getsockname() below reads back.
    address.sin_port = htons(options_.port);
    socklen_t size = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return 0;
    }
    setNonBlocking(listenFd_);
    int pipeFds[2];
    // Non-blocking at both ends: runTasks() reads until nothing is left, and a full pipe must not
    // hold up a caller of post().
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return 0;
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    port_ = ntohs(address.sin_port);
    stopping_ = false;
    nextHeartbeat_ = options_.heartbeatMs > 0 ? nowMs() + options_.heartbeatMs : 0;
    nextMatch_ = options_.matchMs > 0 ? nowMs() + options_.matchMs : 0;
    // Started last, because the loop uses the sockets, the pipe and the deadlines from its first
    // round.
    thread_ = std::thread([this] { run(); });
    return port_;
}

// Must not be called from the server's own thread, for instance from onBody: a thread cannot join
// itself. A second call finds nothing to join and returns.
void OrderSimServer::stop() {
    if (!thread_.joinable()) return;
    // Set before the empty task is posted, so the loop sees it as soon as the pipe wakes it.
    stopping_ = true;
    post([] {});
    thread_.join();
    // Only now, with the thread gone, does nothing else use the links. Bytes still queued on them
    // are dropped.
    for (auto& [fd, c] : open_) ::close(fd);
    open_.clear();
    connections_ = 0;
    for (int* fd : {&listenFd_, &wakeRead_, &wakeWrite_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void OrderSimServer::post(std::function<void()> task) {
    {
        // The lock covers just the push. The byte is written after it, so the thread it wakes
        // finds the task in the list.
        std::lock_guard lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    const char byte = 1;
    if (wakeWrite_ >= 0) [[maybe_unused]] auto n = ::write(wakeWrite_, &byte, 1);
}

void OrderSimServer::runTasks() {
    char drain[64];
    // The pipe is emptied before the tasks are taken. The other way round, a task posted in
    // between could lose its wake-up byte and lie there until the next one.
    while (::read(wakeRead_, drain, sizeof drain) > 0) {
    }
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(tasksMutex_);
        // The tasks run from a local list without the lock, so a task may itself call post(); what
        // it adds runs in a later round.
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void OrderSimServer::dropLinks() {
    // close() erases the link from open_, so the loop takes the first one afresh each time instead
    // of holding an iterator.
    post([this] {
        while (!open_.empty()) close(*open_.begin()->second);
    });
}

void OrderSimServer::stall(int ms) {
    // During a stall run() still carries out tasks but does not accept, read or write; what is
    // queued meanwhile goes out afterwards. A stall of 0 ends one under way.
    post([this, ms] { stallUntil_ = nowMs() + ms; });
}

void OrderSimServer::sendDamaged(Damage kind) {
    int date = 0, time = 0;
    time_.dateTime(date, time);
    post([this, frame = damagedFrame(kind, date, time)] { broadcast(frame); });
}

void OrderSimServer::sendHeartbeat() {
    post([this] { broadcast(framed(heartbeatBody())); });
}

void OrderSimServer::holdClock(int date, int time) {
    // Holds only the date and time inside heartbeats; frame times and report stamps go on with the
    // market clock.
    post([this, date, time] { heldClock_ = std::make_pair(date, time); });
}

void OrderSimServer::sendBody(std::string body) {
    post([this, body = std::move(body)] { broadcast(framed(body)); });
}

void OrderSimServer::sendRaw(std::string bytes) {
    post([this, bytes = std::move(bytes)] { broadcast(bytes); });
}

void OrderSimServer::setPrice(const std::string& symbol, double price) {
    post([this, symbol, price] {
        // Price and matching are one task, so no other order or price step comes between them.
        feed_.set(symbol, price);
        for (const auto& r : book_.match(options_.maxLot)) deliver(r);
    });
}

// Uses the caller's lot limit for this pass in place of the configured one.
void OrderSimServer::matchNow(int maxLot) {
    post([this, maxLot] {
        for (const auto& r : book_.match(maxLot)) deliver(r);
    });
}

void OrderSimServer::setRiskAnswer(RiskValues values) {
    post([this, values = std::move(values)] { riskAnswer_ = values; });
}

void OrderSimServer::failNextOrder(std::string message) {
    // Waits for the next new order of a logged-in account; changes and cancels leave it standing.
    // A second call before that replaces the message.
    post([this, message = std::move(message)] { nextOrderError_ = message; });
}

std::vector<std::string> OrderSimServer::receivedBodies() const {
    std::lock_guard lock(bodiesMutex_);
    return bodies_;
}

// Looks through all bodies received since the server was made, so one that came before the call
// counts too. match runs with bodiesMutex_ held and must not call receivedBodies().
bool OrderSimServer::waitForBody(const std::function<bool(const std::string&)>& match, int timeoutMs) const {
    std::unique_lock lock(bodiesMutex_);
    return bodiesChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const auto& b : bodies_)
            if (match(b)) return true;
        return false;
    });
}

std::string OrderSimServer::heartbeatBody() const {
    int date = 0, time = 0;
    if (heldClock_)
        std::tie(date, time) = *heldClock_;
    else
        time_.dateTime(date, time);
    return heartbeatText(date, time) + "263=" + options_.hostName + ";";
}

// Reaches every open link, logged in or not. It only queues; the bytes leave when the loop comes
// to writeTo().
void OrderSimServer::broadcast(const std::string& bytes) {
    for (auto& [fd, c] : open_) c->out.append(bytes);
}

void OrderSimServer::queueBody(Connection& c, std::string body) { c.out.append(framed(std::move(body))); }

std::string OrderSimServer::framed(std::string body) const {
    int date = 0, time = 0;
    time_.dateTime(date, time);
    return frameOf(std::move(body), time);
}

void OrderSimServer::close(Connection& c) {
    // The number is copied first because the erase below destroys the connection. The caller must
    // not touch c afterwards.
    const int fd = c.fd;
    ::close(fd);
    open_.erase(fd);
    connections_ = static_cast<int>(open_.size());
}

void OrderSimServer::acceptOne() {
    // Takes one connection a round; others waiting keep the listening socket readable and are
    // taken in the next rounds.
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    // Turns off the delay that gathers small writes, so short reports leave at once.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    open_[fd] = std::move(c);
    connections_ = static_cast<int>(open_.size());
    ++accepted_;
}

// Returns false when the link is finished, and leaves closing it to the loop.
bool OrderSimServer::readFrom(Connection& c) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // Frames are handled while the cutter is still at work on this connection, so the
            // handlers may queue answers but must not close it.
            c.cutter.feed(
                buffer, static_cast<std::size_t>(n),
                [&](const char* frame, std::size_t length) { handleFrame(c, frame, length); }, [](const char*) {});
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        return false; // closed by the peer or failed
    }
}

void OrderSimServer::writeTo(Connection& c) {
    while (!c.out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed link into an error instead of a signal that would
        // end the process.
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        // What the socket did not take stays queued, and run() then waits for the socket to become
        // writable. A broken link is closed on the reading side.
        if (n <= 0) return;
        c.out.erase(0, static_cast<std::size_t>(n));
    }
}

void OrderSimServer::handleFrame(Connection& c, const char* frame, std::size_t length) {
    brokel::wire::ReceivedFrame received;
    // readFrame() returns a non-empty text for a frame it refuses; such a frame is dropped without
    // an answer.
    if (!brokel::wire::readFrame(frame, length, received).empty()) return;
    handleBody(c, std::move(received.body));
}

void OrderSimServer::handleBody(Connection& c, std::string body) {
    // Called on the server's thread, so a slow callback holds up all links.
    if (options_.onBody)
        options_.onBody(body);
    {
        std::lock_guard lock(bodiesMutex_);
        // Recorded before parsing and before any answer, so waitForBody() also sees bodies that do
        // not parse and can return before the answer has gone out.
        bodies_.push_back(body);
    }
    bodiesChanged_.notify_all();
    brokel::wire::TagTable tags;
    if (!tags.parse(body.data(), body.size())) return;
    const long cls = tags.number(1);
    const long sub = tags.number(2);
    if (cls == 9 && sub == 1) answerLogin(c, tags);
    if (cls == 2)
        for (auto& answer : answerReference(tags, riskAnswer_)) queueBody(c, std::move(answer));
    if (cls == 1 && (sub == 1 || sub == 2 || sub == 20)) answerOrder(c, tags);
    if (cls == 2 && sub == 8) answerReports(c, tags);
    if (cls == 2 && sub == 20) answerForeignReports(c, tags);
    if (cls == 2 && (sub == 6 || sub == 34)) answerPositions(c, tags);
    if (cls == 2 && (sub == 19 || sub == 21)) answerHistory(c, tags);
    if (cls == 9 && sub == 11) {
        // A logout takes the account off this link only. Its history stays and can be asked for
        // after the next login.
        std::erase_if(c.accounts, [&](const DemoAccount& a) {
            return a.branch == tags.text(4) && a.account == tags.text(5);
        });
    }
}

void OrderSimServer::answerLogin(Connection& c, const brokel::wire::TagTable& tags) {
    const char type = tags.text(48)[0];
    // A login of type ' ' is looked up by the login id in tag 28, others by the account number in
    // tag 5.
    const std::string_view who = type == ' ' ? tags.text(28) : tags.text(5);
    const auto accounts = matchLogin(type, who, tags.text(4), tags.text(47), options_.password);
    if (accounts.empty()) {
        queueBody(c, std::string("1=9;2=2;4=") + tags.text(4) + ";5=" + std::string(who) + ";48=" + std::string(1, type) +
                         ";26=Login failed: unknown account or wrong password.;");
        return;
    }
    for (const auto& a : accounts) {
        queueBody(c, "1=9;2=1;4=" + a.branch + ";5=" + a.account + ";48=" + std::string(1, a.type) + ";28=" +
                         std::string(a.loginId) + ";29=" + a.name + ";31=" + std::to_string(a.idCmt) + ";");
        // The account's information names its holder: the login answer's name is not the one a
        // terminal keeps.
        queueBody(c, "1=2;2=1;4=" + a.branch + ";5=" + a.account + ";48=" + std::string(1, a.type) + ";29=" + a.name +
                         ";");
        c.accounts.push_back(a);
    }
    // Tells how many accounts matched. Two accounts give four bodies, then 59=2, then the exchange
    // states.
    queueBody(c, "1=9;2=1;59=" + std::to_string(accounts.size()) + ";");
    for (auto& state : exchangeStatesAfterLogin()) queueBody(c, std::move(state));
}

// Returns the first link found with the account logged in, so with two such links just one gets
// the delivery.
OrderSimServer::Connection* OrderSimServer::connectionOf(const OrderAccount& account) {
    for (auto& [fd, c] : open_)
        for (const auto& a : c->accounts)
            if (a.branch == account.branch && a.account == account.account) return c.get();
    return nullptr;
}

void OrderSimServer::stamp(Report& report) {
    // Say the last stamp ends in .123 and the clock has not moved: an order report gets .124, and
    // a fill right after it gets .125, rounded up to .130.
    int64_t ms = time_.nowMs();
    // Strictly later than the last report; a clock that went back by more than a minute began
    // its session again and is followed.
    if (ms <= lastStamp_ && lastStamp_ - ms < kSessionLapMs) ms = lastStamp_ + 1;
    // A fill's time goes out in hundredths of a second: it falls on one, so that it never reads
    // earlier than the report of the order it fills.
    if (report.kind == Report::Kind::Deal) ms = (ms + 9) / 10 * 10;
    lastStamp_ = ms;
    int date = 0, time = 0;
    MarketTime::dateTimeOf(ms, date, time);
    char text[16];
    std::snprintf(text, sizeof text, "%06d.%03d", time, static_cast<int>(ms % 1000));
    report.stamp = text;
    // The entry time is that of the order's first kept report. This is why stamp() must run before
    // the report joins history_: otherwise a new order would find itself there with no entry time.
    const auto it = history_.find(report.order.keyNo);
    report.entered = it != history_.end() && !it->second.empty() ? it->second.front().entered : report.stamp;
}

void OrderSimServer::send(Connection& c, const Report& report, bool history) {
    int date = 0, time = 0;
    time_.dateTime(date, time);
    queueBody(c, report.kind == Report::Kind::Deal ? dealReportBody(report, date, report.stamp, history)
                                                   : orderReportBody(report, date, report.stamp, history));
}

// Takes a copy, since stamping changes the report.
void OrderSimServer::deliver(Report report) {
    stamp(report);
    // Refused reports are not kept, so the later queries never show them.
    if (report.ok && !report.order.keyNo.empty()) history_[report.order.keyNo].push_back(report);
    if (Connection* c = connectionOf(report.order.request.account)) send(*c, report, false);
    // Without a link the account learns of it from the reports query after its next login.
}

void OrderSimServer::answerReports(Connection& c, const brokel::wire::TagTable& tags) {
    const OrderAccount account = requestAccount(tags);
    for (const auto& [key, reports] : history_) {
        // front() needs a report in each list, which holds because a list is created only when a
        // report is pushed into it.
        const OrderAccount& owner = reports.front().order.request.account;
        if (owner.branch != account.branch || owner.account != account.account) continue;
        for (const auto& r : reports) send(c, r, true);
    }
}

void OrderSimServer::answerForeignReports(Connection& c, const brokel::wire::TagTable& tags) {
    // Each foreign order of the asking account as it stands now, one row each, oldest first.
    const OrderAccount account = requestAccount(tags);
    int date = 0, time = 0;
    time_.dateTime(date, time);
    for (const auto& [key, reports] : history_) {
        // The last report carries the order's present state; the fills are gathered separately
        // from all of them.
        const Report& last = reports.back();
        const NewOrder& order = last.order.request;
        if (order.tran != 'S' || order.account.branch != account.branch || order.account.account != account.account)
            continue;
        std::vector<const Report*> fills;
        for (const Report& r : reports)
            if (r.kind == Report::Kind::Deal) fills.push_back(&r);
        queueBody(c, foreignOrderRowBody(last, fills, date));
    }
}

void OrderSimServer::answerHistory(Connection& c, const brokel::wire::TagTable& tags) {
    // The order steps (2-19) or the fills (2-21) of one order of the asking account, oldest first.
    const OrderAccount account = requestAccount(tags);
    // An unknown order number gets no answer at all, and neither does an order of another account.
    const auto it = history_.find(std::string(tags.text(9)));
    if (it == history_.end()) return;
    const bool fills = tags.number(2) == 21;
    int date = 0, time = 0;
    time_.dateTime(date, time);
    for (const Report& r : it->second) {
        const OrderAccount& owner = r.order.request.account;
        if (owner.branch != account.branch || owner.account != account.account) return;
        if ((r.kind == Report::Kind::Deal) != fills) continue;
        std::string body = fills ? dealReportBody(r, date, r.stamp, true) : orderReportBody(r, date, r.stamp, true);
        // Swaps the leading class and number for those of the query. The inner find stops at the
        // first ';' and the outer at the second, so exactly the first two fields go and the rest
        // of the report body stays.
        body.replace(0, body.find(';', body.find(';') + 1) + 1, fills ? "1=2;2=21;" : "1=2;2=19;");
        queueBody(c, body);
    }
}

void OrderSimServer::answerPositions(Connection& c, const brokel::wire::TagTable& tags) {
    const OrderAccount account = requestAccount(tags);
    const std::string sub = tags.text(2);
    const std::string head = "1=2;2=" + sub + ";4=" + account.branch + ";5=" + account.account + ";48=" +
                             std::string(1, account.type) + ";";
    // The header goes out alone first, so an account without fills still gets it and the end body.
    queueBody(c, head);
    // Today's balance of each symbol from the account's fills: stock as a net quantity, futures
    // as long and short.
    // Sums in 64 bits: many fills of the largest quantity an order carries overflow 32.
    struct Net {
        // Points into history_, which does not change while this answer is built.
        const NewOrder* order = nullptr;
        std::int64_t bought = 0;
        std::int64_t sold = 0;
        double boughtValue = 0, soldValue = 0;   // quantity times fill price, for the costs
    };
    std::map<std::string, Net> nets;
    for (const auto& [key, reports] : history_) {
        for (const auto& r : reports) {
            const NewOrder& o = r.order.request;
            if (r.kind != Report::Kind::Deal || o.account.branch != account.branch || o.account.account != account.account)
                continue;
            Net& n = nets[o.symbol];
            n.order = &o;
            (o.side == 'B' ? n.bought : n.sold) += r.dealQty;
            (o.side == 'B' ? n.boughtValue : n.soldValue) += r.dealQty * r.dealPrice;
        }
    }
    for (const auto& [symbol, n] : nets) {
        const bool stock = n.order->tran == 'C' || n.order->tran == 'D' || n.order->tran == 'E' || n.order->tran == 'F';
        // A foreign contract is kept in its own currency, with the average fill price of each side.
        // Its market kind is 16, the kind the library reports for the foreign account.
        const bool foreign = n.order->tran == 'S';
        std::string body = head + "51=" + std::to_string(n.order->mExch) + ";52=" + std::to_string(n.order->sExch) +
                           ";32=" + (stock ? "1" : foreign ? "16" : "7") + ";11=0;13=" + symbol + (foreign ? ";79=USD;" : ";79=TWD;");
        // The average fill price of a side (64=5), its cost: the profit of a position is reckoned from it.
        const auto cost = [](char side, double value, int quantity) {
            // A side without fills costs 0, which avoids dividing by zero. Two bought at 100 and
            // one at 103 give 303 / 3 = 101.
            char row[64];
            std::snprintf(row, sizeof row, "64=5;17=%c;65=%.6g;", side, quantity ? value / quantity : 0.0);
            return std::string(row);
        };
        if (stock) {
            // With 5 bought and 8 sold the net is -3: the row says S and 3, with the average price
            // of the sales. A net of 0 goes out as B and 0.
            const std::int64_t net = n.bought - n.sold;
            body += "60=2;64=4;17=" + std::string(net < 0 ? "S" : "B") + ";65=" + std::to_string(net < 0 ? -net : net) + ";" +
                    (net < 0 ? cost('S', n.soldValue, n.sold) : cost('B', n.boughtValue, n.bought));
        } else {
            // The group's count covers the fill records a foreign contract adds.
            body += std::string(foreign ? "60=6;" : "60=4;") + "64=4;17=B;65=" + std::to_string(n.bought) +
                    ";64=4;17=S;65=" + std::to_string(n.sold) + ";";
            if (foreign) body += "64=2;17=B;65=" + std::to_string(n.bought) + ";64=2;17=S;65=" + std::to_string(n.sold) + ";";
            body += cost('B', n.boughtValue, n.bought) + cost('S', n.soldValue, n.sold);
        }
        queueBody(c, body);
    }
    queueBody(c, "1=2;2=" + sub + ";59=1;");
}

OrderChange OrderSimServer::changeOf(const brokel::wire::TagTable& tags) const {
    // Tag 192 says what a change is: 'Y' a new price (tag 16) for what remains, the quantity as it
    // is; 'N' the quantity lowered to tag 14 (tag 15 the part taken away), the price as it is.
    // A change without it (a foreign account's) does what it carries: a quantity below what
    // remains lowers it, a price other than the order's becomes its price.
    OrderChange change;
    // Null for an unknown order number; the price is then read with a denominator of 0, and a
    // quantity counts only with kind 'N'.
    const BookOrder* order = book_.find(tags.text(9));
    const char kind = tags.text(192)[0];
    if (kind != 'N' && tags.has(16)) {
        bool market = false;
        const double price = requestPrice(tags.text(16), tags.text(181), market, order ? order->request.denominator : 0);
        // Without the flag, a price of nothing or 0 is no new price unless the kind says market.
        const bool marketKind = strcasecmp(tags.text(181), "MKT") == 0 || strcasecmp(tags.text(181), "MTL") == 0;
        if (kind == 'Y' || !market || marketKind) {
            change.price = price;
            change.market = market;
            if (market) change.priceCode = marketPriceCode(tags.text(16), tags.text(181));
            change.priceKind = tags.text(181);
        }
    }
    const int quantity = static_cast<int>(tags.number(14));
    // Without tag 192, a 3 for an order with 5 remaining lowers it to 3, while 5 or more leaves
    // the quantity alone.
    if (kind == 'N' || (kind != 'Y' && order && tags.has(14) && quantity < order->remaining()))
        change.quantity = quantity;
    return change;
}

void OrderSimServer::logRequest(const brokel::wire::TagTable& tags, const OrderAccount& account, char action,
                                const std::string& keyNo, bool ok, const std::string& reason) const {
    if (!options_.onRequest) return;
    // An empty field becomes "-", so that each word of the line keeps its place.
    const auto field = [&tags](int tag) {
        const std::string text = tags.text(tag);
        return text.empty() ? std::string("-") : text;
    };
    std::string line = action == 'I' ? "order" : action == 'C' ? "change" : "cancel";
    line += " " + account.branch + "-" + account.account + " " + (keyNo.empty() ? std::string("-") : keyNo);
    // A new order reads: order, account, order number, side, symbol, quantity, price, price kind,
    // result. A change leaves out side and symbol, a cancel also the quantity and the price.
    if (action == 'I') line += " " + field(17) + " " + field(13);
    if (action != 'D') line += " " + field(14) + " " + field(16) + " " + field(181);
    line += ok ? " ok" : " refused";
    if (!ok && !reason.empty()) line += ": " + reason;
    options_.onRequest(line);
}

void OrderSimServer::answerOrder(Connection& c, const brokel::wire::TagTable& tags) {
    const OrderAccount account = requestAccount(tags);
    const char action = tags.text(6)[0];
    Report report;
    bool logged = false;
    // The account must be logged in on this very link; a login on another one does not count.
    for (const auto& a : c.accounts) logged = logged || (a.branch == account.branch && a.account == account.account);
    if (!logged) {
        report.ok = false;
        report.action = action;
        report.order.request = newOrderOf(tags);
        report.order.keyNo = tags.text(9);
        report.message = "Order refused: the account is not logged in.";
        logRequest(tags, account, action, tags.text(9), false, report.message);
        stamp(report);
        // The refusal goes to the asking link and is not kept in the history.
        send(c, report, false);
        return;
    }
    if (action == 'I' && nextOrderError_) {
        const std::string message = *nextOrderError_;
        // Cleared before the answer, so it hits a single order. That order never reaches the book.
        nextOrderError_.reset();
        logRequest(tags, account, action, tags.text(9), false, message);
        queueBody(c, "1=8;2=7;4=" + account.branch + ";5=" + account.account + ";195=" + std::string(tags.text(195)) +
                         ";261=" + std::to_string(message.size()) + ";26=" + message + ";");
        return;
    }
    if (action == 'C') {
        report = book_.change(account, tags.text(9), changeOf(tags));
    } else if (action == 'D') {
        report = book_.cancel(account, tags.text(9));
    } else {
        report = book_.place(newOrderOf(tags));
    }
    // A new order's number comes from the book's report, while changes and cancels name theirs in
    // the request.
    logRequest(tags, account, action, action == 'I' ? report.order.keyNo : std::string(tags.text(9)), report.ok,
               report.message);
    // A refusal may come back without an order in it, seen by its empty account; the request's own
    // fields are filled in so that the report names what was asked.
    if (!report.ok && report.order.request.account.account.empty()) {
        report.order.request = newOrderOf(tags);
        report.order.keyNo = tags.text(9);
    }
    stamp(report);
    if (report.ok) history_[report.order.keyNo].push_back(report);
    // Sent before matching, so the terminal hears of the order before its fills.
    send(c, report, false);
    if (report.ok && action == 'I') {
        // The pass covers the whole book and may fill other accounts' orders, so each fill goes
        // through deliver() to the link of its owner.
        for (const auto& r : book_.match(options_.maxLot)) deliver(r);
        // What an immediate order ("IOC", "FOK", "FAK") leaves after its first pass is cancelled.
        const BookOrder* placed = book_.find(report.order.keyNo);
        if (placed && placed->working() && OrderBook::Immediate(placed->request)) {
            // If the pass fills 4 of an immediate order for 10, the terminal gets the order's
            // report, the fills and then this cancel of the remaining 6.
            Report expired = book_.cancel(account, report.order.keyNo);
            stamp(expired);
            if (expired.ok) history_[expired.order.keyNo].push_back(expired);
            send(c, expired, false);
        }
    }
}

void OrderSimServer::run() {
    while (!stopping_) {
        // Built anew each round, since links come and go. The wake-up pipe is always first, and
        // during a stall it is the only entry.
        std::vector<pollfd> fds;
        fds.push_back({wakeRead_, POLLIN, 0});
        const int64_t now = nowMs();
        const bool stalled = now < stallUntil_;
        if (!stalled) {
            fds.push_back({listenFd_, POLLIN, 0});
            // Writability is asked for only when bytes are waiting: an idle socket is nearly
            // always writable and would end every wait at once.
            for (auto& [fd, c] : open_) fds.push_back({fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
        }
        ::poll(fds.data(), fds.size(), kPollMs);
        if (fds[0].revents & POLLIN) runTasks();
        if (stalled || stopping_) continue;
        if (nextHeartbeat_ && nowMs() >= nextHeartbeat_) {
            // Counted from now, not from the missed deadline, so a long stall is followed by one
            // heartbeat and not a burst.
            nextHeartbeat_ = nowMs() + options_.heartbeatMs;
            broadcast(framed(heartbeatBody()));
        }
        if (nextMatch_ && nowMs() >= nextMatch_) {
            nextMatch_ = nowMs() + options_.matchMs;
            // Prices move before the pass, so the fills are made after the new step.
            feed_.step();
            for (const auto& r : book_.match(options_.maxLot)) deliver(r);
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].fd == listenFd_) {
                if (fds[i].revents & POLLIN) acceptOne();
                continue;
            }
            // A task run earlier in this round may have closed the link, so it is looked up again
            // before use.
            auto it = open_.find(fds[i].fd);
            if (it == open_.end()) continue;
            Connection& c = *it->second;
            // Hang-ups and errors are read as well: the read takes what is left and then reports
            // the end, which closes the link.
            if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !readFrom(c)) {
                close(c);
                continue;
            }
        }
        // Goes over every link, not just the ready ones, because answers, fills and heartbeats of
        // this round may have been queued on any of them.
        for (auto it = open_.begin(); it != open_.end(); ++it) writeTo(*it->second);
    }
}

} // namespace ordersim
