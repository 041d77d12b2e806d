/*
 * Makes up a chart-analysis feed from hashes instead of stored data. The constructor collects the
 * codes still listed in the market; answer() checks a request against them and hands a known code
 * to records(), which builds the text day by day. dictionary() stands apart from the requests and
 * gives the display texts of the item codes that the records use.
 */
#include "chartfeed.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <iterator>

namespace newssim {

ChartFeed::ChartFeed(const quotesim::Universe& market)
{
    for (const quotesim::USymbol& s : market.symbols())
        if (!s.deleted)
            codes_.insert(s.code);
}

QByteArray ChartFeed::records(const QByteArray& code, QDate today)
{
    QByteArray out;
    for (QDate day = today.addDays(-kDays + 1); day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        // Seeding per code and day, not once per call, keeps a day's items the same while the
        // window of days moves on. Only the low 32 bits of the product are used.
        QRandomGenerator random(quint32(qHash(code)) ^ quint32(day.toJulianDay() * 2654435761u));
        if (random.bounded(4) == 0)
            continue; // a day without items
        const int count = 1 + int(random.bounded(4));
        QByteArray items;
        for (int i = 0; i < count; ++i) {
            const int minute = 9 * 60 + int(random.bounded(270));
            // Minute 545 becomes 905 and, padded, 0905; the draw spans 0900 to 1329.
            items += QByteArray::number(minute / 60 * 100 + minute % 60).rightJustified(4, '0') + '-' +
                     kItems[random.bounded(quint32(std::size(kItems)))].code + '-' +
                     (random.bounded(2) == 0 ? 'L' : 'S') + '|';
        }
        out += "((mt=1,st=0,req=tchart.sun,sno=" + code + ",td=" + day.toString(u"yyyyMMdd").toLatin1() +
               ",cnt=" + QByteArray::number(count) + ",bs=" + items + ",))\r\n";
    }
    return out;
}

QByteArray ChartFeed::dictionary()
{
    QString text;
    for (const Item& item : kItems)
        text += QLatin1String(item.code) + QStringLiteral("\tdemo\t") + QString::fromUtf16(item.text) + QStringLiteral("\r\n");
    QByteArray bytes;
    // Low byte first, whatever the machine's own order; no byte order mark is written.
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

NewsResponse ChartFeed::answer(const QByteArray& target) const
{
    const qsizetype mark = target.indexOf('?');
    const QUrlQuery query(QString::fromUtf8(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    if (query.queryItemValue(QStringLiteral("req")) != QLatin1String("tchart.sun"))
        return {400, "Bad Request", "unknown request\n", false};
    const QByteArray code = query.queryItemValue(QStringLiteral("sno"), QUrl::FullyDecoded).toLatin1();
    NewsResponse response;
    response.html = false;
    response.body = codes_.contains(code) ? records(code, QDate::currentDate()) : QByteArray();
    return response;
}

} // namespace newssim
