#include "quotestream.h"

#include "historydata.h"
#include "quotefields.h"

#include <algorithm>

namespace quotesim {

namespace {

constexpr qint64 kFullLink = 256 * 1024; // bytes waiting in a socket that count as a full link
constexpr int kRoundsPerTurn = 64;       // rounds of "as fast as possible" per event-loop turn

uint32_t hhmmss(uint32_t seconds)
{
    seconds %= 86400;
    return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

} // namespace

QuoteStream::QuoteStream(QuoteServer& server, uint32_t seed) : server_(server), seed_(seed), random_(seed)
{
    server_.setHandler(1, [this](Session& session, const ClientFrame& frame) { registration(session, frame); });
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    setRate(rate_);
}

void QuoteStream::setRate(int perSecond)
{
    rate_ = std::max(0, perSecond);
    timer_.setInterval(rate_ == 0 ? 0 : std::max(1, 1000 / rate_));
    if (running_ && !subs_.empty())
        timer_.start();
}

void QuoteStream::setRunning(bool running)
{
    running_ = running;
    if (running && !subs_.empty())
        timer_.start();
    else
        timer_.stop();
}

QuoteStream::Symbol& QuoteStream::symbol(int exchange, const QByteArray& code)
{
    auto [it, added] = symbols_.try_emplace({exchange, code});
    Symbol& s = it->second;
    if (added) {
        s.exchange = exchange;
        s.code = code;
        s.reference = ReferencePrice(seed_, exchange, code); // where the history's day bars end
        s.upper = s.reference + s.reference / 10;
        s.lower = s.reference - s.reference / 10;
        s.open = s.high = s.low = s.last = s.reference;
        s.bid = s.last - 1;
        s.ask = s.last + 1;
    }
    return s;
}

void QuoteStream::registration(Session& session, const ClientFrame& frame)
{
    // "<code>,0,ba5=<kind>,..." or "<code>,-1,..."
    const QList<QByteArray> items = frame.rest.split(',');
    if (items.size() < 2 || items[0].isEmpty())
        return;
    const QByteArray& code = items[0];
    const bool closing = items[1] == "-1";
    int kind = -1;
    for (const QByteArray& item : items)
        if (item.startsWith("ba5="))
            kind = item.mid(4).toInt();
    const int exchange = frame.third;

    auto same = [&](const Subscription& s) {
        return s.session == &session && s.symbol->exchange == exchange && s.symbol->code == code &&
               (kind == -1 || s.kind == kind);
    };
    if (closing) {
        subs_.erase(std::remove_if(subs_.begin(), subs_.end(), same), subs_.end());
        QuoteServer::report("quotes closed " + QByteArray::number(exchange) + " " + code + " " +
                            QByteArray::number(kind));
        return;
    }
    if (kind != 0 && kind != 1)
        return;
    if (std::none_of(subs_.begin(), subs_.end(), same))
        subs_.push_back({&session, &symbol(exchange, code), kind});
    QuoteServer::report("quotes registered " + QByteArray::number(exchange) + " " + code + " " +
                        QByteArray::number(kind));
    if (running_)
        timer_.start();
}

void QuoteStream::step(Symbol& s)
{
    const int move = static_cast<int>(random_() % 7) - 3; // -3 .. +3 ticks
    int64_t next = static_cast<int64_t>(s.last) + move;
    if (next > s.upper)
        next = 2 * static_cast<int64_t>(s.upper) - next;
    if (next < s.lower)
        next = 2 * static_cast<int64_t>(s.lower) - next;
    s.last = static_cast<uint32_t>(std::clamp<int64_t>(next, s.lower, s.upper));
    s.high = std::max(s.high, s.last);
    s.low = std::min(s.low, s.last);
    s.bid = std::max(s.lower, s.last - 1);
    s.ask = std::min(s.upper, s.last + 1);
    s.tickVolume = 1 + random_() % 50;
    s.volume += s.tickVolume;
    if (onTrade_)
        onTrade_(s.exchange, s.code, s.last, s.tickVolume, s.volume, move > 0 ? 1 : 0, hhmmss(clock_));
    s.buyOrders = 1 + random_() % 500;
    s.sellOrders = 1 + random_() % 500;
}

QByteArray QuoteStream::frameFor(Subscription& sub)
{
    Symbol& s = *sub.symbol;
    std::map<int, uint32_t>& sent = s.sent[sub.kind];
    QByteArray fields;
    auto put = [&](int id, uint32_t value) {
        if (!sub.first) {
            auto it = sent.find(id);
            if (it != sent.end() && it->second == value)
                return;
        }
        appendCompactField(fields, id, value);
        sent[id] = value;
    };
    if (sub.kind == 0) {
        // Every update is a trade: it feeds the client's ticks and bars.
        appendCompactField(fields, kTradeMark, 2);
        put(kLast, s.last);
        put(kBid, s.bid);
        put(kAsk, s.ask);
        put(kVolume, s.volume);
        put(kTickVolume, s.tickVolume);
        put(kTime, hhmmss(clock_));
        put(kHigh, s.high);
        put(kLow, s.low);
        put(kOpen, s.open);
        put(kReference, s.reference);
        put(kUpperLimit, s.upper);
        put(kLowerLimit, s.lower);
    } else {
        put(kBuyOrders, s.buyOrders);
        put(kSellOrders, s.sellOrders);
    }
    sub.first = false;
    if (fields.isEmpty())
        return {};
    return quoteFrame(s.exchange, s.code, sub.kind == 0 ? 1 : 5, kQuoteDecimals, fields);
}

void QuoteStream::tick()
{
    subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [](const Subscription& s) { return s.session.isNull(); }),
                subs_.end());
    if (subs_.empty() || server_.stalled()) {
        if (subs_.empty())
            timer_.stop();
        return;
    }
    const int rounds = rate_ == 0 ? kRoundsPerTurn : std::max(1, rate_ * timer_.interval() / 1000);
    for (int round = 0; round < rounds; ++round) {
        if (rate_ == 0 && std::any_of(subs_.begin(), subs_.end(), [](const Subscription& s) {
                return s.session->pending() > kFullLink;
            }))
            return;
        ++clock_;
        std::vector<Symbol*> stepped;
        for (Subscription& sub : subs_) {
            if (std::find(stepped.begin(), stepped.end(), sub.symbol) == stepped.end()) {
                step(*sub.symbol);
                stepped.push_back(sub.symbol);
            }
            const QByteArray frame = frameFor(sub);
            if (!frame.isEmpty()) {
                sub.session->send(frame);
                ++framesSent_;
            }
        }
    }
}

void QuoteStream::reportLast() const
{
    for (const auto& [key, s] : symbols_) {
        for (int kind = 0; kind < 2; ++kind) {
            if (s.sent[kind].empty())
                continue;
            QByteArray line = "last " + QByteArray::number(s.exchange) + " " + s.code + " " + QByteArray::number(kind);
            for (const auto& [id, value] : s.sent[kind])
                line += " " + QByteArray::number(id) + "=" + QByteArray::number(value);
            QuoteServer::report(line);
        }
    }
    QuoteServer::report("last end " + QByteArray::number(framesSent_));
}

bool QuoteStream::command(const QList<QByteArray>& words)
{
    if (words.value(0) != "quotes")
        return false;
    const QByteArray what = words.value(1);
    if (what == "rate") {
        setRate(words.value(2).toInt());
        QuoteServer::report("quotes rate " + QByteArray::number(rate_));
    } else if (what == "stop" || what == "start") {
        setRunning(what == "start");
        QuoteServer::report("quotes " + what + " " + QByteArray::number(framesSent_));
    } else if (what == "last") {
        reportLast();
    } else {
        QuoteServer::report("unknown command quotes " + what);
    }
    return true;
}

} // namespace quotesim
