/*
 * Answers history requests from two sources: ticks and minute bars come from the tape of live
 * trades, day, week and month bars from the generated series. attach must run first, as it hands
 * the tape to the stream and installs the handler that calls answer. Both keep pointers to this
 * object, so it has to stay in place while they are in use. answer picks the records, packs each
 * with Fields and fills frames up to the size limit.
 */
#include "historyserver.h"

#include "dailystatsdata.h"
#include "quotefields.h"

#include <QDate>

namespace quotesim {

namespace {

constexpr int kDecimals = 2;
constexpr int kEndOfRecord = 59;
constexpr int kMaxBody = kMaxServerFrame - 40; // room for the frame's head, code and tail

// Ticks carry a time but no date, day, week and month bars a date but no time, and minute bars
// both. Field 59 goes last, as it ends the record.
QByteArray Fields(const SimBar& b, int period, bool startsDay)
{
    QByteArray f;
    if (startsDay) { // the side volumes of the day start here
        appendCompactField(f, 11, 0);
        appendCompactField(f, 12, 0);
    }
    if (period == 10 || period == 15)
        appendCompactField(f, 15, static_cast<uint32_t>(b.time));
    if (period != 10)
        appendCompactField(f, 37, static_cast<uint32_t>(b.date));
    if (period == 17 || period == 18)
        appendCompactField(f, 62, static_cast<uint32_t>(b.secondDate));
    if (period != 10) {
        appendCompactField(f, 1, b.open);
        appendCompactField(f, 2, b.high);
        appendCompactField(f, 3, b.low);
    } else {
        appendCompactField(f, 10, b.own);
        appendCompactField(f, 38, static_cast<uint32_t>(b.side));
        // The book each trade left, as the live update carried it: a tick list shows it.
        if (b.bid != 0)
            appendCompactField(f, 6, b.bid);
        if (b.ask != 0)
            appendCompactField(f, 7, b.ask);
    }
    appendCompactField(f, 4, b.close);
    appendCompactField(f, 8, b.volume);
    appendCompactField(f, kEndOfRecord, 0);
    return f;
}

} // namespace

void HistoryServer::trade(int exchange, const QByteArray& code, uint32_t price, uint32_t own, uint32_t running,
                          int side, uint32_t time, TradeBook book)
{
    tape_.add(tapeNumber(exchange, code), time, price, own, running, side, book);
}

uint32_t HistoryServer::tapeNumber(int exchange, const QByteArray& code)
{
    // The size is read before the insertion, so the first symbol gets 0 and the next 1; a known
    // one keeps its number.
    return numbers_.try_emplace({exchange, code}, static_cast<uint32_t>(numbers_.size())).first->second;
}

void HistoryServer::attach(QuoteServer& server, QuoteStream& stream)
{
    stream.onTrades(&tape_, [this](int exchange, const QByteArray& code) { return tapeNumber(exchange, code); });
    server.setHandler(2, [this](Session& session, const ClientFrame& frame) {
        const QList<QByteArray> frames = answer(frame);
        for (const QByteArray& f : frames)
            session.send(f);
        // A count of 0 marks a request that could not be read; a readable one gives at least 3,
        // the start frame and two end frames.
        QuoteServer::report("history " + frame.rest.split(',').value(0) + " " + QByteArray::number(frames.size()));
    });
}

QList<QByteArray> HistoryServer::answer(const ClientFrame& frame) const
{
    const QList<QByteArray> items = frame.rest.split(',');
    if (items.size() < 8 || items[0].isEmpty())
        return {};
    const QByteArray& code = items[0];
    const int period = items[1].toInt();
    const int gap = std::max(1, items[2].toInt());
    const int fromDate = items[3].toInt();
    const int fromTime = items[4].toInt();
    const int toDate = items[5].toInt();
    const int sexc = items[7].toInt();
    const int exchange = frame.third;

    std::vector<SimBar> records;
    if (period == 10 || period == 15) {
        // Looks the symbol up without tapeNumber, so a request gives out no new number; a symbol
        // without one simply has no ticks.
        const auto it = numbers_.find({exchange, code});
        std::vector<SimBar> ticks = it != numbers_.end() ? tape_.of(it->second) : std::vector<SimBar>{};
        for (SimBar& t : ticks)
            t.date = t.secondDate = toDate;
        records = period == 10 ? std::move(ticks) : MinuteBars(ticks, gap);
        // Only what the client lacks: records from the second (or minute) of its last one on,
        // as later trades of that second may be missing; the client drops what it holds.
        if (fromDate == toDate)
            std::erase_if(records, [&](const SimBar& r) { return r.time < fromTime; });
    } else if (period >= 16 && period <= 18) {
        // A week or month asked from its middle is sent whole.
        QDate from(fromDate / 10000, fromDate / 100 % 100, fromDate % 100);
        // Thursday 20240627 goes back to Monday 20240624 for a week, and to 20240601 for a month.
        if (from.isValid() && period == 17)
            from = from.addDays(1 - from.dayOfWeek());
        if (from.isValid() && period == 18)
            from = QDate(from.year(), from.month(), 1);
        const int start = from.isValid() ? from.year() * 10000 + from.month() * 100 + from.day() : fromDate;
        // The end date serves as the trading date, so the newest day used is the weekday before
        // it.
        records = Aggregate(DayBars(seed_, exchange, code, start, toDate), period);
    }

    QList<QByteArray> frames;
    QByteArray head("\x00\x00", 2);
    appendCompactField(head, 15, 0);
    appendCompactField(head, 37, static_cast<uint32_t>(toDate));
    head += static_cast<char>(period);
    head += static_cast<char>(gap);
    head += static_cast<char>(sexc == 65535 ? 255 : sexc);
    frames.append(serverFrame(7, 1, head, code, exchange));

    const int mainType = period == 10 ? 12 : 8;
    QByteArray body;
    auto flush = [&] {
        if (body.isEmpty())
            return;
        // Tick frames carry the decimals as the first byte of the body and have a fixed sub type
        // of 2; bar frames carry the decimals as the sub type.
        QByteArray whole = mainType == 12 ? QByteArray(1, static_cast<char>(kDecimals)) + body : body;
        whole += '\xEF';
        frames.append(serverFrame(mainType, mainType == 12 ? 2 : kDecimals, whole, code, exchange));
        body.clear();
    };
    // Only an answer that begins with the day's first trade may set the side volumes to zero. One
    // from 093015 of the same day continues what the client holds.
    const bool wholeDay = fromDate != toDate || fromTime == 0;
    for (const SimBar& r : records) {
        const QByteArray f = Fields(r, period, period == 10 && wholeDay && &r == &records.front());
        // Sends the full body before adding the record, so no record is split between two frames.
        if (body.size() + f.size() > kMaxBody - code.size())
            flush();
        body += f;
    }
    flush();
    if (period == 16 && HasDailyStats(exchange, code))
        frames.append(DailyStatsFrames(seed_, exchange, code, records));
    const QByteArray end("\x00\x00", 2);
    frames.append(serverFrame(7, 242, end, code, exchange));
    frames.append(serverFrame(7, 242, end, code, exchange));
    return frames;
}

} // namespace quotesim
