/*
 * Answers ranking requests from a fixed catalogue and from the universe's listed stocks; which
 * stocks a list shows follows from its cid and round number alone. handle() sends round 0 at once,
 * then leaves a timer on the session that sends the later rounds through listFrames(). That timer,
 * named after the hid, is the only record of a registration, so replacing or ending one means
 * finding and deleting the timer.
 */
#include "rankingserver.h"

#include "basicsserver.h"
#include "quoteserver.h"

#include <QMap>
#include <QString>
#include <QTimer>

namespace quotesim {

namespace {

constexpr int kRankingType = 12;
constexpr int kCatalogueType = 9;
constexpr int kCatalogueSub = 13;
// serverFrame() returns an empty frame above 255 bytes, so this many entries, with the hid and cnt
// items, must fit into one frame.
constexpr int kEntriesPerFrame = 10;

QByteArray item(const char* key, const QByteArray& value) { return QByteArray(key) + '=' + value + ','; }
QByteArray item(const char* key, qint64 value) { return item(key, QByteArray::number(value)); }

// Reads "key=value," text. The empty part after the last comma has no '=' and is skipped, as is a
// part that starts with '='; of a repeated key the last value stays.
QMap<QByteArray, QByteArray> fields(const QByteArray& text)
{
    QMap<QByteArray, QByteArray> out;
    for (const QByteArray& part : text.split(',')) {
        const qsizetype eq = part.indexOf('=');
        if (eq > 0)
            out[part.left(eq)] = part.mid(eq + 1);
    }
    return out;
}

QString timerName(quint32 hid) { return QStringLiteral("ranking-%1").arg(hid); }

} // namespace

const QList<URanking>& RankingServer::catalogue()
{
    static const QList<URanking> entries = {
        {5, -1, u"條件選股", 9},    {5, kScreenA, u"法人連買", 10}, {5, kScreenB, u"量增價漲", 11},
        {5, 503, u"停用選股", 12, 0}, {2, 201, u"其他排行", 13},
        {1, -1, u"漲跌排行", 1},    {1, 101, u"漲幅前二十", 2},   {1, 102, u"跌幅前二十", 3},
        {1, 103, u"振幅前二十", 4}, {3, -1, u"成交排行", 5},      {3, 301, u"成交量前二十", 6},
        {3, 302, u"成交值前二十", 7}, {3, 303, u"週轉率前二十", 8},
    };
    return entries;
}

QList<QByteArray> RankingServer::catalogueAnswer(const ClientFrame& request) const
{
    // The sub type is the first byte of rest, so the test for an empty rest has to come before the
    // access.
    if (request.mainType != kCatalogueType || request.rest.isEmpty() ||
        static_cast<quint8>(request.rest[0]) != kCatalogueSub)
        return {};
    QList<QByteArray> out;
    for (const URanking& r : catalogue()) {
        // Each item brings its own closing comma, so the items can simply be joined. The records
        // keep the table's order; seq is sent but not sorted by.
        const QByteArray body = item("exc", 1) + item("ctype", r.ctype) + item("cid", r.cid) +
                                item("cn", Big5(QString::fromUtf16(r.name))) + item("seq", r.seq) + item("enable", r.enable);
        out.push_back(serverFrame(kCatalogueType, kCatalogueSub, body, {}, 1));
    }
    out.push_back(serverFrame(kCatalogueType, kCatalogueSub, item("xtime", BasicsServer::formatTime(universe_.version())), {}, 1));
    return out;
}

QList<QByteArray> RankingServer::listFrames(int exch, quint32 hid, int cid, int round) const
{
    // Listed stocks of exchange 1, a different stretch for each ranking and round.
    QList<const USymbol*> stocks;
    for (const USymbol& s : universe_.symbols())
        if (s.kind == SymbolKind::Stock && s.exch == 1 && !s.deleted)
            stocks.push_back(&s);
    QList<QByteArray> out;
    if (stocks.isEmpty())
        return out;
    const QByteArray head = item("hid", hid);
    QByteArray entries;
    int frame = 0;
    // The two screens take neighbouring stretches that overlap by kSharedScreenSymbols.
    const bool screen = cid == kScreenA || cid == kScreenB;
    // In round 0 screen A takes positions 0 to 19 and screen B 15 to 34, so they share 15 to 19.
    // Both move on by 3 each round, which keeps the overlap. It is exactly five only with at least
    // 35 stocks; with fewer, the wrap-around below adds more common symbols.
    const qsizetype screenStart = round * 3 + (cid == kScreenB ? kListSize - kSharedScreenSymbols : 0);
    for (int i = 0; i < kListSize; ++i) {
        // For the other rankings, cid 101 starts round 0 at 707 and goes on with 718, 729 and so
        // on, while cid 102 starts at 714. The remainder by the number of stocks brings these into
        // range.
        const qsizetype at = screen ? screenStart + i : cid * 7 + round * 3 + i * 11;
        const USymbol& s = *stocks[at % stocks.size()];
        // A negative sexc goes out as 65535, so code 1101 of exchange 1 without a sexc reads
        // "1:65535:1101:|".
        entries += QByteArray::number(s.exch) + ':' + QByteArray::number(s.sexc < 0 ? 65535 : s.sexc) + ':' + s.code + ":|";
        // Twenty entries give two frames, cnt=1 and cnt=2. The second condition sends the
        // remainder should the list size stop being a multiple of ten.
        if ((i + 1) % kEntriesPerFrame == 0 || i + 1 == kListSize) {
            out.push_back(serverFrame(kRankingType, 12, head + item("cnt", ++frame) + item("sno", entries), {}, exch));
            entries.clear();
        }
    }
    // Adding the round gives each refresh a different closing time although the universe's version
    // has not changed.
    out.push_back(serverFrame(kRankingType, 12, head + item("xtime", BasicsServer::formatTime(universe_.version() + round)), {}, exch));
    return out;
}

bool RankingServer::handle(Session& session, const ClientFrame& request) const
{
    if (request.mainType != kRankingType || request.rest.isEmpty() || static_cast<quint8>(request.rest[0]) != 12)
        return false;
    const QMap<QByteArray, QByteArray> f = fields(request.rest.mid(1));
    const quint32 hid = f.value("hid").toUInt();
    const int cid = f.value("cid").toInt();
    const int exch = request.third;
    // The request as it came, for whoever drives the server: FF, main type, exchange, the rest, EF FE.
    const QByteArray raw = QByteArray("\xFF") + char(request.mainType) + char(request.third) + request.rest + "\xEF\xFE";
    QuoteServer::report("ranking " + raw.toHex());
    // A registration replaces an earlier one under the same hid.
    delete session.findChild<QTimer*>(timerName(hid), Qt::FindDirectChildrenOnly);
    // The old timer is already gone here, so anything but reg=1, a missing reg included, ends the
    // registration. The frame still counts as handled.
    if (f.value("reg") != "1")
        return true;
    for (const QByteArray& frame : listFrames(exch, hid, cid, 0))
        session.send(frame);
    auto* timer = new QTimer(&session);   // dies with the link
    timer->setObjectName(timerName(hid));
    // The lambda keeps its own round, and the increment before use makes the first time-out send
    // round 1, as round 0 went out above. It also holds this, so the server must outlive the
    // sessions it has answered.
    QObject::connect(timer, &QTimer::timeout, &session, [this, &session, exch, hid, cid, round = 0]() mutable {
        for (const QByteArray& frame : listFrames(exch, hid, cid, ++round))
            session.send(frame);
    });
    timer->start(refreshMs_);
    return true;
}

} // namespace quotesim
