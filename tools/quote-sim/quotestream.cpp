#include "quotestream.h"

#include "marketstats.h"
#include "pricelevels.h"
#include "quotefields.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace quotesim {

namespace {

constexpr qint64 kFullLink = 256 * 1024; // bytes waiting in a socket that count as a full link
constexpr uint64_t kFramesPerTurn = 1u << 16; // frames of "as fast as possible" per event-loop turn
constexpr size_t kMaxFrame = 255;
// Within a turn the market clock is read again once this many symbols were updated since it
// was last read (every round when more symbols are registered): a few tens of microseconds.
constexpr uint64_t kUpdatesPerClockRead = 256;

using Symbol = QuoteStream::Symbol;
using FieldRow = QuoteStream::FieldRow;

// The fields of each kind, in the order a frame carries them. A new field: a member of Symbol,
// its value set in step(), and a row here.
constexpr FieldRow kFields0[] = {
    {kTradeMark, nullptr, true}, // every update is a trade: it feeds the client's ticks and bars
    {kLast, &Symbol::last, false},
    {kBid, &Symbol::bid, false},
    {kAsk, &Symbol::ask, false},
    {kBidSize, &Symbol::bidSize, false},
    {kAskSize, &Symbol::askSize, false},
    {kMarketOrderFlags, &Symbol::marketOrderFlags, false},
    {kMarketOrderSize, &Symbol::marketOrderSize, false},
    {kVolume, &Symbol::volume, false},
    {kTickVolume, &Symbol::tickVolume, false},
    {kTime, &Symbol::time, false},
    {kHigh, &Symbol::high, false},
    {kLow, &Symbol::low, false},
    {kOpen, &Symbol::open, false},
    {kReference, &Symbol::reference, false},
    {kUpperLimit, &Symbol::upper, false},
    {kLowerLimit, &Symbol::lower, false},
    {kDelayFlags, &Symbol::delayFlags, false},
    {kEstimatedVolume, &Symbol::estimatedVolume, false},
    {kPrevHigh, &Symbol::prevHigh, false},
    {kPrevLow, &Symbol::prevLow, false},
    {kPrevVolume, &Symbol::prevVolume, false},
    {kTurnover, &Symbol::turnover, false},
    {kAveragePrice, &Symbol::averagePrice, false},
    {kCurrentPrice, &Symbol::currentPrice, false},
};
constexpr FieldRow kFields1[] = {
    {kBidPrice1, &Symbol::bid, false},          {kBidPrice1 + 1, &Symbol::bid2, false},
    {kBidPrice1 + 2, &Symbol::bid3, false},     {kBidPrice1 + 3, &Symbol::bid4, false},
    {kBidPrice1 + 4, &Symbol::bid5, false},     {kBidSize1, &Symbol::bidSize, false},
    {kBidSize1 + 1, &Symbol::bidSize2, false},  {kBidSize1 + 2, &Symbol::bidSize3, false},
    {kBidSize1 + 3, &Symbol::bidSize4, false},  {kBidSize1 + 4, &Symbol::bidSize5, false},
    {kAskPrice1, &Symbol::ask, false},          {kAskPrice1 + 1, &Symbol::ask2, false},
    {kAskPrice1 + 2, &Symbol::ask3, false},     {kAskPrice1 + 3, &Symbol::ask4, false},
    {kAskPrice1 + 4, &Symbol::ask5, false},     {kAskSize1, &Symbol::askSize, false},
    {kAskSize1 + 1, &Symbol::askSize2, false},  {kAskSize1 + 2, &Symbol::askSize3, false},
    {kAskSize1 + 3, &Symbol::askSize4, false},  {kAskSize1 + 4, &Symbol::askSize5, false},
};
// Futures: the book and the derived levels.
constexpr auto kFields1Futures = [] {
    std::array<FieldRow, std::size(kFields1) + 8> rows{};
    std::copy(std::begin(kFields1), std::end(kFields1), rows.begin());
    const FieldRow derived[] = {
        {kDerived1, &Symbol::derivedBid1, false},     {kDerived1 + 1, &Symbol::derivedBidSize1, false},
        {kDerived1 + 2, &Symbol::derivedAsk1, false}, {kDerived1 + 3, &Symbol::derivedAskSize1, false},
        {kDerived1 + 4, &Symbol::derivedBid2, false}, {kDerived1 + 5, &Symbol::derivedBidSize2, false},
        {kDerived1 + 6, &Symbol::derivedAsk2, false}, {kDerived1 + 7, &Symbol::derivedAskSize2, false},
    };
    std::copy(std::begin(derived), std::end(derived), rows.begin() + std::size(kFields1));
    return rows;
}();
// The statistics symbols' counts and totals (marketstats.h), in kind 0.
constexpr FieldRow kStatisticsFields[] = {
    {kOpen, &Symbol::open, false},        {kHigh, &Symbol::high, false},
    {kLow, &Symbol::low, false},          {kLast, &Symbol::last, false},
    {kVolume, &Symbol::volume, false},    {kTickVolume, &Symbol::tickVolume, false},
    {kBidSize, &Symbol::bidSize, false},  {kAskSize, &Symbol::askSize, false},
    {kTime, &Symbol::time, false},
    {kMatchedLots, &Symbol::matchedLots, false},           {kMatchedOrders, &Symbol::matchedOrders, false},
    {kPendingBuyLots, &Symbol::pendingBuyLots, false},     {kPendingSellLots, &Symbol::pendingSellLots, false},
    {kPendingBuyOrders, &Symbol::pendingBuyOrders, false}, {kPendingSellOrders, &Symbol::pendingSellOrders, false},
};
constexpr uint32_t kTradeMarkValue = 2;
static_assert(std::size(kFields0) <= QuoteStream::kMaxFields && kFields1Futures.size() <= QuoteStream::kMaxFields &&
              std::size(kStatisticsFields) <= QuoteStream::kMaxFields);
// Room for one frame being written: head, the longest code a registration can carry, every
// field at its widest, tail. Frames past 255 bytes are dropped once written.
constexpr size_t kFrameRoom = kQuoteFrameOverhead + 260 + QuoteStream::kMaxFields * kMaxCompactField;

struct FieldTable {
    const FieldRow* rows;
    size_t count;
};

// The fields a symbol streams in a kind.
FieldTable tableOf(const Symbol& s, int kind)
{
    if (kind == 0)
        return s.statistics ? FieldTable{kStatisticsFields, std::size(kStatisticsFields)}
                            : FieldTable{kFields0, std::size(kFields0)};
    return s.exchange == 2 ? FieldTable{kFields1Futures.data(), kFields1Futures.size()}
                           : FieldTable{kFields1, std::size(kFields1)};
}


QByteArray symbolKey(int exchange, const QByteArray& code)
{
    return QByteArray::number(exchange) + ':' + code;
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
    if (running_ && !links_.empty())
        timer_.start();
}

void QuoteStream::setRunning(bool running)
{
    running_ = running;
    if (running && !links_.empty())
        timer_.start();
    else
        timer_.stop();
}

QuoteStream::Symbol& QuoteStream::symbol(int exchange, const QByteArray& code)
{
    const QByteArray key = symbolKey(exchange, code);
    const auto found = symbolIndex_.constFind(key);
    if (found != symbolIndex_.constEnd())
        return symbols_[*found];
    Symbol& s = symbols_.emplace_back();
    s.number = symbols_.size() - 1;
    symbolIndex_.insert(key, s.number);
    s.exchange = exchange;
    s.code = code;
    const PriceLevel level = PriceLevelOf(seed_, exchange, code);
    s.reference = level.reference; // where the history's day bars end
    s.move = level.move;
    s.stepAt = level.stepAt;
    s.upperMove = level.upperMove;
    const PriceLimits limits = LimitsOf(level);
    s.upper = limits.upper;
    s.lower = limits.lower;
    s.open = s.high = s.low = s.last = s.reference;
    s.bid = std::max(s.lower, s.last - std::min(s.move, s.last));
    s.ask = s.last + s.move;
    s.time = server_.clock().hhmmss();
    s.bidSize = s.askSize = 1;
    if (exchange == 3)
        s.delayFlags = kDelayed;
    else if (exchange == 1 && code.endsWith('9'))
        s.delayFlags = kIntervalMatched;
    s.wholeMarket = code == "999999" || code == "999998";
    if (tapeNumber_)
        s.tapeNumber = tapeNumber_(exchange, code);
    if (IsMarketStatistics(exchange, code)) {
        StartMarketStatistics(s);
        s.delayFlags = 0;
        return s;
    }
    s.currentPrice = s.averagePrice = s.last;
    previousDay(s);
    if (fillFromOpen_)
        fillDay(s);
    dayNotes(s, s.time);
    return s;
}

void QuoteStream::fillDay(Symbol& s)
{
    // O(minutes of the day so far) per symbol, once, when it is first streamed.
    // A trade every 2 to 8 s (about twelve a minute, so a minute bar has a range of its own), each
    // as much volume and move as the live stream has in that time (its rate at the clock's pace),
    // so the live minutes go on from the day's as they were.
    const uint32_t now = server_.clock().hhmmss();
    const int until = int(now / 10000) * 3600 + int(now / 100 % 100) * 60 + int(now % 100);
    const double speed = server_.clock().speed();
    const double perSecond = rate_ > 0 ? double(rate_) / std::max(speed, 1.0) : 1.0;
    for (int t = MarketClock::kOpening, gap = 0; t < until; t += gap) {
        gap = 2 + int(random_() % 7);
        const int weight = std::max(1, int(std::lround(gap * perSecond)));
        step(s, uint32_t(t / 3600 * 10000 + t / 60 % 60 * 100 + t % 60), weight);
    }
    s.time = now;
}

void QuoteStream::previousDay(Symbol& s)
{
    const QDate today = QDate::fromString(QString::number(server_.clock().yyyymmdd()), QStringLiteral("yyyyMMdd"));
    const int from = today.addDays(-10).toString(QStringLiteral("yyyyMMdd")).toInt();
    const std::vector<SimBar> days = DayBars(seed_, s.exchange, s.code, from, int(server_.clock().yyyymmdd()));
    if (days.empty())
        return;
    s.prevHigh = days.back().high;
    s.prevLow = days.back().low;
    s.prevVolume = days.back().volume;
}

void QuoteStream::dayNotes(Symbol& s, uint32_t now)
{
    if (s.delayFlags & kIntervalMatched)
        s.delayFlags = s.last > s.reference ? s.delayFlags | kTrendUp : s.delayFlags & ~kTrendUp;
    if (!s.wholeMarket)
        return;
    // The day's volume so far carried on to the whole 270-minute session, read as hundreds of
    // millions: in hundredths, the volume times 270 over the minutes traded.
    const uint32_t t = now;
    const int minutes = std::clamp((int(t / 10000) - 9) * 60 + int(t / 100 % 100), 1, 270);
    s.estimatedVolume = uint32_t(std::min<uint64_t>(uint64_t(s.volume) * 270 / uint64_t(minutes), 99999999));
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

    auto link = std::find_if(links_.begin(), links_.end(), [&](const Link& l) { return l.session == &session; });
    if (closing) {
        const auto found = symbolIndex_.constFind(symbolKey(exchange, code));
        if (link != links_.end() && found != symbolIndex_.constEnd()) {
            for (int k = 0; k < 2; ++k) {
                if (kind != -1 && kind != k)
                    continue;
                const auto at = link->byKey.find(*found * 2 + static_cast<size_t>(k));
                if (at == link->byKey.end())
                    continue;
                // The last subscription takes the place of the closed one.
                const size_t position = at->second;
                link->byKey.erase(at);
                if (position + 1 != link->subs.size()) {
                    link->subs[position] = link->subs.back();
                    const Subscription& moved = link->subs[position];
                    link->byKey[moved.symbol->number * 2 + static_cast<size_t>(moved.kind)] = position;
                }
                link->subs.pop_back();
            }
        }
        QuoteServer::report("quotes closed " + QByteArray::number(exchange) + " " + code + " " +
                            QByteArray::number(kind));
        return;
    }
    if (kind != 0 && kind != 1)
        return;
    if (link == links_.end()) {
        links_.push_back({&session, {}, {}, {}});
        link = links_.end() - 1;
    }
    Symbol& s = symbol(exchange, code);
    const size_t key = s.number * 2 + static_cast<size_t>(kind);
    if (link->byKey.try_emplace(key, link->subs.size()).second)
        link->subs.push_back({&s, kind});
    QuoteServer::report("quotes registered " + QByteArray::number(exchange) + " " + code + " " +
                        QByteArray::number(kind));
    if (kind == 0 && registered_)
        registered_(session, exchange, code);
    if (running_)
        timer_.start();
}

void QuoteStream::step(Symbol& s, uint32_t now, int weight)
{
    if (s.statistics) {
        StepMarketStatistics(s, random_);
        s.time = now;
        return;
    }
    // Each update moves -3 .. +3 steps and trades 1 .. 50. A weighted trade stands for `weight`
    // updates: a sample of at most 16 of them, scaled (the move by the square root, as a random
    // walk's spread grows, the volume in proportion).
    int move = static_cast<int>(random_() % 7) - 3;
    uint32_t weightedVolume = 0;
    if (weight > 1) {
        const int drawn = std::min(weight, 16);
        for (int i = 1; i < drawn; ++i)
            move += static_cast<int>(random_() % 7) - 3;
        for (int i = 0; i < drawn; ++i)
            weightedVolume += 1 + random_() % 50;
        move = int(std::lround(move * std::sqrt(double(weight) / drawn)));
        weightedVolume = uint32_t(uint64_t(weightedVolume) * uint64_t(weight) / uint64_t(drawn));
    }
    int64_t next = static_cast<int64_t>(s.last) + int64_t(move) * s.move;
    const PriceLevel steps{s.reference, s.move, s.stepAt, s.upperMove};
    if (s.upperMove) {
        // A price table of two steps: one step an update, whatever the draw.
        next = WalkStep(steps, s.last, s.rising);
        move = s.rising ? 1 : -1;
    }
    if (next > s.upper)
        next = 2 * static_cast<int64_t>(s.upper) - next;
    if (next < s.lower)
        next = 2 * static_cast<int64_t>(s.lower) - next;
    s.last = static_cast<uint32_t>(std::clamp<int64_t>(next, s.lower, s.upper));
    s.high = std::max(s.high, s.last);
    s.low = std::min(s.low, s.last);
    s.bid = std::max(s.lower, StepBelow(steps, s.last));
    s.ask = std::min(s.upper, StepAbove(steps, s.last));
    s.tickVolume = weight > 1 ? weightedVolume : 1 + random_() % 50;
    s.volume += s.tickVolume;
    s.amount += uint64_t(s.last) * s.tickVolume;
    s.averagePrice = uint32_t(s.amount / s.volume);
    s.turnover = uint32_t(std::min<uint64_t>(s.amount / 100 / 1000, std::numeric_limits<uint32_t>::max()));
    s.currentPrice = s.last;
    s.time = now;
    dayNotes(s, now);
    // A fall is a trade at the bid: side 1, bit 0 of the flag word the update carries too.
    const int atBid = move < 0 ? 1 : 0;
    if (tape_ != nullptr)
        tape_->add(s.tapeNumber, s.time, s.last, s.tickVolume, s.volume, atBid, {s.bid, s.ask});
    s.bidSize = 1 + random_() % 200;
    s.askSize = 1 + random_() % 200;
    // About one update in sixteen has a market-price order at the best bid or ask.
    switch (random_() % 32) {
    case 0:
        s.marketOrderFlags = kMarketBid;
        s.marketOrderSize = s.bidSize * 100;
        break;
    case 1:
        s.marketOrderFlags = kMarketAsk;
        s.marketOrderSize = s.askSize * 100;
        break;
    default:
        s.marketOrderFlags = 0;
        s.marketOrderSize = 0;
    }
    s.marketOrderFlags |= static_cast<uint32_t>(atBid);
    if (s.fixedFlags >= 0)
        s.marketOrderFlags = static_cast<uint32_t>(s.fixedFlags);
    // The book: a tick apart below the best bid and above the best ask, within the limits.
    uint32_t* bids[] = {&s.bid2, &s.bid3, &s.bid4, &s.bid5};
    uint32_t* asks[] = {&s.ask2, &s.ask3, &s.ask4, &s.ask5};
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t inner[2] = {k ? *bids[k - 1] : s.bid, k ? *asks[k - 1] : s.ask};
        *bids[k] = std::max(s.lower, StepBelow(steps, inner[0]));
        *asks[k] = std::min(s.upper, StepAbove(steps, inner[1]));
    }
    for (uint32_t* size : {&s.bidSize2, &s.bidSize3, &s.bidSize4, &s.bidSize5, &s.askSize2, &s.askSize3, &s.askSize4,
                           &s.askSize5})
        *size = 1 + random_() % 500;
    if (s.exchange == 2) {
        // Derived levels: spread orders imply prices at and next to the best bid and ask.
        s.derivedBid1 = s.bid;
        s.derivedAsk1 = s.ask;
        s.derivedBid2 = s.bid2;
        s.derivedAsk2 = s.ask2;
        for (uint32_t* size : {&s.derivedBidSize1, &s.derivedAskSize1, &s.derivedBidSize2, &s.derivedAskSize2})
            *size = 1 + random_() % 30;
    }
}

size_t QuoteStream::writeFrame(Subscription& sub, char* out)
{
    Symbol& s = *sub.symbol;
    const FieldTable table = tableOf(s, sub.kind);
    const size_t codeLength = static_cast<size_t>(s.code.size());
    char* p = out;
    *p++ = static_cast<char>(0xFF);
    *p++ = 0; // the length, below
    *p++ = static_cast<char>(s.exchange);
    std::memcpy(p, s.code.constData(), codeLength);
    p += codeLength;
    *p++ = static_cast<char>(sub.kind == 0 ? 1 : 5);
    *p++ = static_cast<char>(s.decimals);
    char* const fields = p;
    // Kept in locals: the bytes written through p could otherwise be any of them.
    const bool all = sub.first;
    uint32_t* const subSent = sub.sent;
    uint32_t* const symbolSent = s.sent[sub.kind];
    uint32_t rows = 0;
    for (size_t r = 0; r < table.count; ++r) {
        const FieldRow& row = table.rows[r];
        const uint32_t value = row.always ? kTradeMarkValue : s.*row.value;
        if (!row.always) {
            if (!all && subSent[r] == value)
                continue;
            subSent[r] = value;
            symbolSent[r] = value;
            rows |= 1u << r;
        }
        p += writeCompactField(p, row.id, value);
    }
    s.sentRows[sub.kind] |= rows;
    sub.first = false;
    if (p == fields)
        return 0; // nothing changed

    *p++ = static_cast<char>(0xEF);
    *p++ = static_cast<char>(0xFE);
    const size_t length = static_cast<size_t>(p - out);
    if (length > kMaxFrame)
        return 0; // a code too long for the frame: not streamed
    out[1] = static_cast<char>(length);
    return length;
}

void QuoteStream::dropClosedLinks()
{
    std::erase_if(links_, [](const Link& l) { return l.session.isNull(); });
}

void QuoteStream::tick()
{
    dropClosedLinks();
    if (links_.empty() || server_.stalled()) {
        if (links_.empty())
            timer_.stop();
        return;
    }
    // As fast as the link takes them: rounds until a link holds enough for the next turn, or
    // a turn's worth of frames is made (so commands and new clients still get their turn).
    const bool flood = rate_ == 0;
    const int rounds = flood ? std::numeric_limits<int>::max() : std::max(1, rate_ * timer_.interval() / 1000);
    const uint64_t turnEnd = framesSent_ + kFramesPerTurn;
    if (server_.clock().speed() != 1.0 && (!timeSent_.isValid() || timeSent_.elapsed() >= 1000)) {
        // The clients' exchange clocks run at the wall's pace between time frames: keep them
        // on a market clock that runs faster or stands still.
        server_.broadcastServerTime(true);
        timeSent_.start();
    }
    for (Link& link : links_)
        link.waiting = link.session->pending(); // the link moves only between turns
    uint32_t now = 0;
    uint64_t updates = 0, updatesAtRead = 0;
    for (int round = 0; round < rounds; ++round) {
        if (flood && (framesSent_ >= turnEnd || std::any_of(links_.begin(), links_.end(), [](const Link& l) {
                          return l.waiting + static_cast<qint64>(l.used) > kFullLink;
                      })))
            break;
        ++round_;
        if (round == 0 || updates - updatesAtRead >= kUpdatesPerClockRead) {
            now = server_.clock().hhmmss(); // a round is one moment of the market
            updatesAtRead = updates;
        }
        for (Link& link : links_) {
            const size_t room = link.subs.size() * kFrameRoom;
            if (link.batch.size() < link.used + room)
                link.batch.resize(link.used + room);
            char* out = link.batch.data() + link.used;
            for (Subscription& sub : link.subs) {
                if (sub.symbol->steppedRound != round_) {
                    step(*sub.symbol, now);
                    sub.symbol->steppedRound = round_;
                    ++updates;
                }
                const size_t n = writeFrame(sub, out);
                out += n;
                framesSent_ += n > 0 ? 1 : 0;
            }
            link.used = static_cast<size_t>(out - link.batch.data());
        }
    }
    for (Link& link : links_) {
        if (link.used > 0)
            link.session->send(link.batch.data(), static_cast<qsizetype>(link.used));
        link.used = 0;
    }
}

QuoteStream::Last QuoteStream::last(int exchange, const QByteArray& code)
{
    const Symbol& s = symbol(exchange, code);
    return {s.last, s.decimals, s.upper, s.lower};
}

void QuoteStream::reportLast() const
{
    for (const Symbol& s : symbols_) {
        for (int kind = 0; kind < 2; ++kind) {
            if (s.sentRows[kind] == 0)
                continue;
            QByteArray line = "last " + QByteArray::number(s.exchange) + " " + s.code + " " + QByteArray::number(kind);
            const FieldTable table = tableOf(s, kind);
            for (size_t r = 0; r < table.count; ++r) {
                if ((s.sentRows[kind] & (1u << r)) == 0)
                    continue;
                line += " " + QByteArray::number(table.rows[r].id) + "=" + QByteArray::number(s.sent[kind][r]);
            }
            QuoteServer::report(line);
        }
    }
    QuoteServer::report("last end " + QByteArray::number(framesSent_));
}

void QuoteStream::push(const QList<QByteArray>& words)
{
    const int exchange = words.value(0).toInt();
    const QByteArray code = words.value(1);
    const auto found = symbolIndex_.constFind(symbolKey(exchange, code));
    if (code.isEmpty() || found == symbolIndex_.constEnd()) {
        QuoteServer::report("quotes push: unknown symbol");
        return;
    }
    const Symbol& s = symbols_[*found];
    int decimals = s.decimals;
    QByteArray fields;
    bool mark = false;
    for (const QByteArray& word : words.mid(2)) {
        const qsizetype eq = word.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = word.left(eq);
        const qint64 value = word.mid(eq + 1).toLongLong();
        if (name == "dec") {
            decimals = static_cast<int>(value);
            continue;
        }
        mark = mark || name.toInt() == 20;
        appendCompactField(fields, name.toInt(), static_cast<uint32_t>(value));
    }
    if (!mark)
        appendCompactField(fields, 20, 2);
    const QByteArray frame = quoteFrame(exchange, code, 1, decimals, fields);
    int clients = 0;
    for (Link& link : links_) {
        if (link.session.isNull() || frame.isEmpty() || !link.byKey.count(s.number * 2))
            continue;
        link.session->send(frame.constData(), frame.size());
        ++clients;
    }
    QuoteServer::report("quotes pushed " + QByteArray::number(clients));
}

void QuoteStream::setLimits(const QList<QByteArray>& words)
{
    const int exchange = words.value(0).toInt();
    const QByteArray code = words.value(1);
    const auto found = symbolIndex_.constFind(symbolKey(exchange, code));
    bool upperOk = false, lowerOk = false;
    const uint32_t upper = words.value(2).toUInt(&upperOk);
    const uint32_t lower = words.value(3).toUInt(&lowerOk);
    if (code.isEmpty() || found == symbolIndex_.constEnd()) {
        QuoteServer::report("quotes limits: unknown symbol");
        return;
    }
    if (!upperOk || !lowerOk || lower > upper) {
        QuoteServer::report("quotes limits: bad prices");
        return;
    }
    Symbol& s = symbols_[*found];
    s.upper = upper;
    s.lower = lower;
    s.last = std::clamp(s.last, lower, upper);
    s.bid = std::max(s.lower, s.last - std::min(s.move, s.last));
    s.ask = std::min(s.upper, s.last + s.move);
    s.fixedFlags = -1;
    for (const QByteArray& word : words.mid(4))
        if (word.startsWith("flags="))
            s.fixedFlags = word.mid(6).toLongLong();
    QuoteServer::report("quotes limits " + QByteArray::number(exchange) + " " + code);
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
    } else if (what == "push") {
        push(words.mid(2));
    } else if (what == "limits") {
        setLimits(words.mid(2));
    } else {
        QuoteServer::report("unknown command quotes " + what);
    }
    return true;
}

} // namespace quotesim
