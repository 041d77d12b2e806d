/*
 * Turns one decoded request into the list of frames that answer it, reading the generated market
 * and changing nothing in it. answer() picks the table by sub type and reduces what the client
 * holds to a time or a date; the table's method then skips records that are not newer and builds
 * text bodies, which push() frames. Except for contracts and dividends, a table's batch ends with
 * closing(), whose xtime a client can send back as its next starting point. classifyAnswer()
 * stands apart: it finds one group and packs its members into frames up to a size limit.
 */
#include "basicsserver.h"

#include <QDateTime>
#include <QMap>

namespace quotesim {

namespace {

constexpr int kBasics = 9;
constexpr int kExchangeInfo = 11;

// The trailing comma belongs to the item, so items are joined by plain concatenation. Nothing is
// escaped: a value must hold no comma of its own.
QByteArray item(const char* key, const QByteArray& value)
{
    return QByteArray(key) + '=' + value + ',';
}

QByteArray item(const char* key, int64_t value)
{
    return item(key, QByteArray::number(static_cast<qlonglong>(value)));
}

// A negative sexc means there is none, and the item is left out whole; 0 is a real value and is
// sent.
QByteArray sexcItem(int sexc)
{
    return sexc >= 0 ? item("sexc", sexc) : QByteArray();
}

// Appends a frame; a record that would not fit in one frame is left out (none of the
// generated ones comes near the limit).
void push(QList<QByteArray>& out, int exch, int subType, const QByteArray& body, const QByteArray& text = {})
{
    // Callers number their records by out.size() + 1, so a record dropped here leaves no gap in
    // cnt.
    const QByteArray f = serverFrame(kBasics, subType, body, text, exch);
    if (!f.isEmpty())
        out.push_back(f);
}

} // namespace

QByteArray BasicsServer::formatTime(int64_t t)
{
    return QDateTime::fromSecsSinceEpoch(t).toString("yyyyMMddHHmmss").toLatin1();
}

// Takes 14 digits, or 8 for a date alone, which then means its midnight: 20240305 is read as
// 20240305000000. Longer text is cut to 14 characters first; any other length, or an impossible
// date, gives 0.
int64_t BasicsServer::parseTime(const QByteArray& text)
{
    const QString s = QString::fromLatin1(text.left(14));
    if (s.size() != 8 && s.size() != 14)
        return 0; // "0" and anything unreadable ask for everything
    const QDateTime d = QDateTime::fromString(s.size() == 8 ? s + "000000" : s, "yyyyMMddHHmmss");
    return d.isValid() ? d.toSecsSinceEpoch() : 0;
}

QByteArray BasicsServer::closing(int exch, const QByteArray& extra) const
{
    return item("exc", exch) + extra + item("xtime", formatTime(universe_.version()));
}

QList<QByteArray> BasicsServer::answer(const ClientFrame& request) const
{
    if (request.mainType != kBasics || request.rest.isEmpty())
        return {};
    const int exch = request.third;
    // The cast keeps a byte above 127 from turning into a negative sub type.
    const int subType = static_cast<uint8_t>(request.rest[0]);
    const QByteArray text = request.rest.mid(1);
    // Long form "xtime=<time>,[sexc=<n>,]"; short form "<date>[sexc=<n>,]", where the date
    // (or "0") runs straight into the optional item.
    int64_t since = 0;
    // -1 stands for a request without a sexc item; an item that holds no number reads as 0.
    int sexc = -1;
    const qsizetype sexcAt = text.indexOf("sexc=");
    if (sexcAt >= 0)
        sexc = text.mid(sexcAt + 5).split(',').value(0).toInt();
    // The short form's date is compared as a date (yyyymmdd), whatever the time zone.
    int sinceDate = 0;
    // Only one starting point is set: since by the long form, sinceDate by the short one. A table
    // that takes the other sees 0, as if the client held nothing. In the short form the text
    // before "sexc=" counts, so "20240305sexc=4," gives 20240305.
    if (text.startsWith("xtime="))
        since = parseTime(text.mid(6).split(',').value(0));
    else
        sinceDate = text.left(sexcAt >= 0 ? sexcAt : text.size()).left(8).toInt();
    switch (subType) {
    case 2: return dividends(exch, sinceDate);
    // The requested exchange is not passed on: contracts of all exchanges go out in one batch.
    case 8: return contracts(sinceDate);
    case 11: return sessions(exch, since);
    case 12: return priceTables(exch, since);
    case 14: return groups(exch, since);
    case 15: {
        // The first request after a login: the exchange information follows the names, and
        // the client asks for each exchange's tables when it arrives.
        QList<QByteArray> out = exchangeNames(since);
        out += exchangeInformation();
        return out;
    }
    case 16: return symbols(exch, sexc, since);
    case 17: return secondSymbols(exch, since);
    case 18: return quoteIds(exch, since);
    default: return {};
    }
}

QList<QByteArray> BasicsServer::exchangeNames(int64_t since) const
{
    QList<QByteArray> out;
    for (const UExchange& e : universe_.exchanges()) {
        // No exchange is compared by a time of its own; the market's version decides for the whole
        // list, so either all names go out or just the closing record.
        if (universe_.version() <= since)
            break; // the client is current
        push(out, 0, 15,
             item("cnt", out.isEmpty() ? 1 : out.size() + 1) + item("name", e.name) + item("exc", e.exch)
                 + sexcItem(e.sexc) + item("tmzone", e.tmzone) + item("seq", e.seq));
    }
    push(out, 0, 15, closing(0));
    return out;
}

QList<QByteArray> BasicsServer::symbols(int exch, int sexc, int64_t since) const
{
    QList<QByteArray> out;
    for (const USymbol& s : universe_.symbols()) {
        // A record updated exactly at the client's time counts as known. This fits the closing
        // record: a client that sends back its xtime gets only what changed after that version.
        if (s.exch != exch || s.updated <= since)
            continue;
        // Both sides must agree on being 4: a request with sexc=4 gets only those symbols, while
        // any other value, or none (-1), gets the rest of exchange 1. For other exchanges sexc
        // does not filter.
        if (exch == 1 && (sexc == 4) != (s.sexc == 4))
            continue; // the second board is asked for on its own
        QByteArray body = item("cnt", out.size() + 1) + item("sno", s.code) + item("name", s.name) + item("exc", s.exch)
                          + sexcItem(s.sexc);
        // A deletion carries only the items that identify the symbol, plus the flag.
        if (s.deleted) {
            body += item("flag", -1);
        } else {
            if (!s.comn.isEmpty())
                body += item("comn", s.comn);
            if (!s.poc.isEmpty())
                body += item("poc", s.poc);
            if (!s.setm.isEmpty())
                body += item("setm", s.setm);
            body += item("eprc", s.eprc) + item("prctp", s.prctp) + item("unit", s.unit) + item("grp", s.grp)
                    + item("flag", 0);
            if (s.ldate != 0)
                body += item("ldate", s.ldate);
        }
        push(out, exch, 16, body);
    }
    // Repeats the sexc that was asked for, not a record's, so the closings of exchange 1's two
    // boards can be told apart.
    push(out, exch, 16, closing(exch, sexcItem(sexc)));
    return out;
}

QList<QByteArray> BasicsServer::secondSymbols(int exch, int64_t since) const
{
    QList<QByteArray> out;
    for (const USecond& s : universe_.seconds()) {
        if (s.exch != exch || s.updated <= since)
            continue;
        // An empty scgp or rsno is left out rather than sent as an item without a value.
        push(out, exch, 17,
             item("cnt", out.size() + 1) + item("sno", s.code) + item("exc", s.exch) + sexcItem(s.sexc)
                 + item("issue", static_cast<int64_t>(s.issue)) + item("sinf", "##:" + s.sinf)
                 + (s.scgp.isEmpty() ? QByteArray() : item("scgp", s.scgp))
                 + (s.rsno.isEmpty() ? QByteArray() : item("rsno", s.rsno)));
    }
    push(out, exch, 17, closing(exch));
    return out;
}

QList<QByteArray> BasicsServer::groups(int exch, int64_t since) const
{
    QList<QByteArray> out;
    for (const UGroup& g : universe_.groups()) {
        if (g.exch != exch || g.updated <= since)
            continue;
        push(out, exch, 14,
             item("cnt", out.size() + 1) + item("cn", g.name) + item("exc", g.exch) + item("grptp", g.grptp)
                 + item("sgrp", g.sgrp) + item("grpid", g.grpid) + item("qtetp", g.qtetp) + item("seq", g.seq)
                 + item("fcode", g.fcode) + item("sset", g.sset));
    }
    push(out, exch, 14, closing(exch));
    return out;
}

QList<QByteArray> BasicsServer::priceTables(int exch, int64_t since) const
{
    QList<QByteArray> out;
    for (const UPriceTable& p : universe_.priceTables()) {
        if (p.exch != exch || p.updated <= since)
            continue;
        // Unlike symbols and groups, these records carry no cnt; the same holds for sessions and
        // quote ids.
        push(out, exch, 12,
             item("exc", p.exch) + item("prctp", p.prctp) + item("cmt", p.cmt) + item("fmtprc", p.fmtprc)
                 + item("decp", p.decp) + item("dp", p.dp) + item("showdp", p.showdp) + item("dpfmt", p.dpfmt)
                 + item("sd", p.sd) + item("ed", p.ed));
    }
    push(out, exch, 12, closing(exch));
    return out;
}

QList<QByteArray> BasicsServer::sessions(int exch, int64_t since) const
{
    QList<QByteArray> out;
    for (const USession& s : universe_.sessions()) {
        if (s.exch != exch || s.updated <= since)
            continue;
        push(out, exch, 11,
             item("exc", s.exch) + item("prctp", s.prctp) + item("trdtm", s.trdtm) + item("cmt", s.cmt)
                 + item("sd", s.sd) + item("ed", s.ed));
    }
    push(out, exch, 11, closing(exch));
    return out;
}

QList<QByteArray> BasicsServer::quoteIds(int exch, int64_t since) const
{
    QList<QByteArray> out;
    for (const UQuoteId& q : universe_.quoteIds()) {
        if (q.exch != exch || q.updated <= since)
            continue;
        QByteArray broker;
        if (!q.trdppl.isEmpty())
            broker += item("trdppl", q.trdppl);
        if (!q.trdtel.isEmpty())
            broker += item("trdtel", q.trdtel);
        push(out, exch, 18,
             item("sno", q.code) + item("qsid", q.qsid) + item("idna", q.idna) + broker + item("exc", q.exch)
                 + sexcItem(q.sexc) + item("udate", q.udate));
    }
    push(out, exch, 18, closing(exch));
    return out;
}

QList<QByteArray> BasicsServer::contracts(int sinceDate) const
{
    // Positional: main exchange, sub exchange, commodity, name, two numbers, type, date, text,
    // a number, the mode (1 first, 2 more, 0 closing); then items.
    QList<QByteArray> out;
    for (const UContract& c : universe_.contracts()) {
        // Compared by whole days: a contract updated on the very date the client holds counts as
        // known, whatever the hour.
        if (DateOf(c.updated) <= sinceDate)
            continue;
        // Taken from the frames already sent, not from the loop's position, so the first frame is
        // marked 1 even when earlier contracts were skipped.
        const QByteArray mode = out.isEmpty() ? "1" : "2";
        // The frame header names exchange 1 for each contract; the contract's own exchange is the
        // first field of the body.
        push(out, 1, 8,
             QByteArray::number(c.exch) + ',' + QByteArray::number(c.sexc) + ',' + c.comn + ',' + c.name + ",0,0,"
                 + QByteArray::number(c.tp) + ',' + QByteArray::number(c.date) + ",,0," + mode + ','
                 + item("bet", QByteArray::number(c.bet)) + item("curr", c.curr) + item("cmr", QByteArray::number(c.cmr))
                 + item("mcmr", QByteArray::number(c.mcmr)) + item("fmr", QByteArray::number(c.fmr))
                 + item("udlystk", c.underlying));
    }
    // The same positions as above, with the trading date as the date and mode 0 at the end. It is
    // sent even when no contract changed, so the batch still has an end.
    push(out, 1, 8, "0,0,,,0,0,0," + QByteArray::number(universe_.tradingDate()) + ",,0,0,");
    return out;
}

QList<QByteArray> BasicsServer::dividends(int exch, int sinceDate) const
{
    // The code is the frame's header text; positional: number, ex-rights date, value, A, B, C,
    // D, and the update date (non-zero on the last record only).
    QList<QByteArray> out;
    // Collected before framing, because the last record must be known: it alone carries the update
    // date and so ends the batch. Without a match the answer is empty, with no closing record.
    QList<const UDividend*> sent;
    for (const UDividend& d : universe_.dividends())
        if (d.exch == exch && DateOf(d.updated) > sinceDate)
            sent.push_back(&d);
    for (int i = 0; i < sent.size(); ++i) {
        const UDividend& d = *sent[i];
        // For three records the update fields are 0, 0 and the trading date.
        const int update = i + 1 == sent.size() ? universe_.tradingDate() : 0;
        push(out, exch, 2,
             "1," + QByteArray::number(d.date) + ',' + QByteArray::number(d.value) + ',' + QByteArray::number(d.a) + ','
                 + QByteArray::number(d.b) + ',' + QByteArray::number(d.c) + ',' + QByteArray::number(d.d) + ','
                 + QByteArray::number(update) + ',',
             d.code);
    }
    return out;
}

QList<QByteArray> BasicsServer::classifyAnswer(const ClientFrame& request) const
{
    if (request.mainType != 12 || request.rest.isEmpty() || static_cast<uint8_t>(request.rest[0]) != 14)
        return {};
    QMap<QByteArray, QByteArray> items;
    for (const QByteArray& part : request.rest.mid(1).split(',')) {
        const qsizetype eq = part.indexOf('=');
        if (eq > 0)
            items[part.left(eq)] = part.mid(eq + 1);
    }
    const UGroup* group = nullptr;
    // A key missing from the request reads as 0 and so matches a group numbered 0. The search runs
    // to the end, so the last of several matches wins.
    for (const UGroup& g : universe_.groups())
        if (g.exch == request.third && g.grptp == items.value("grptp").toInt() && g.sgrp == items.value("sgrp").toInt()
            && g.grpid == items.value("grpid").toInt())
            group = &g;
    if (group == nullptr)
        return {};
    constexpr int kClassify = 12;
    // The request's cpos comes back unchanged in each frame of the answer.
    const QByteArray hid = item("hid", items.value("cpos"));
    QList<QByteArray> out;
    QByteArray entries;
    // Here cnt numbers the frames, not the entries within them.
    auto flush = [&] {
        const QByteArray f = serverFrame(kClassify, 14, hid + item("cnt", out.size() + 1) + item("sno", entries), {}, group->exch);
        if (!f.isEmpty())
            out.push_back(f);
        entries.clear();
    };
    // Members are positions in the universe's symbol list, so they hold only as long as that list
    // keeps its order.
    for (const int i : group->members) {
        const USymbol& s = universe_.symbols()[i];
        if (s.deleted)
            continue;
        const QByteArray entry = QByteArray::number(s.exch) + ':' + QByteArray::number(s.sexc < 0 ? 65535 : s.sexc) + ':'
                                 + s.code + ":|";
        // Flushing before the entry is added keeps entries whole. With 14-byte entries such as
        // 1:65535:1234:| a frame takes 12 (168 bytes); the 13th would make 182 and starts the next
        // frame.
        if (entries.size() + entry.size() > 180)
            flush();
        entries += entry;
    }
    if (!entries.isEmpty())
        flush();
    // Sent also when the group has no live member, as the only frame then.
    const QByteArray closing = serverFrame(kClassify, 14, hid + item("xtime", formatTime(universe_.version())), {}, group->exch);
    if (!closing.isEmpty())
        out.push_back(closing);
    return out;
}

QList<QByteArray> BasicsServer::exchangeInformation() const
{
    QList<QByteArray> out;
    QList<int> seen;
    const int today = universe_.tradingDate();
    // The calendar day before, not the previous trading day: on a Monday this is the Sunday.
    const int yesterday = DateOf(TimeOfDate(today) - 86400);
    for (const UExchange& e : universe_.exchanges()) {
        // An exchange can be listed more than once; its first entry supplies the time zone and
        // later ones are passed over.
        if (seen.contains(e.exch))
            continue;
        seen.push_back(e.exch);
        const QByteArray body = QByteArray::number(today) + ',' + QByteArray::number(yesterday) + ",1,"
                                + item("stm", QByteArray("090000")) + item("rundate", today) + item("clr", QByteArray("y"))
                                + item("tz", e.tmzone) + item("tdate", today);
        const QByteArray f = serverFrame(kExchangeInfo, 1, body, {}, e.exch);
        if (!f.isEmpty())
            out.push_back(f);
    }
    return out;
}

} // namespace quotesim
