#pragma once
// The demo chart-information service: the research window's analysis items of a commodity,
// GET /chart/tchart.php?req=tchart.sun&sno=<code> (the code percent-encoded), answered as plain
// text records, one a line:
//   ((mt=1,st=0,req=tchart.sun,sno=<code>,td=<yyyymmdd>,cnt=<n>,bs=<hhmm>-<item>-<L|S>|...|,))
// for the weekdays of the last 150 days up to today. The items of a code and day are always the
// same (the code and the date seed them); about a quarter of the days have none and get no
// record. A code the demo market does not know gets an empty answer, another request 400.
// `news-sim --dictionary <file>` writes the item dictionary that goes with the items.

#include "newspages.h"

#include <QByteArray>
#include <QDate>
#include <QSet>

namespace newssim {

class ChartFeed {
public:
    static constexpr char kPath[] = "/chart/tchart.php";
    static constexpr int kDays = 150;
    // The items the demo service gives out: code and display text.
    struct Item {
        const char* code;
        const char16_t* text;
    };
    static constexpr Item kItems[] = {
        {"A01", u"均線多頭排列"}, {"A02", u"突破季線"}, {"B11", u"KD黃金交叉"}, {"B17", u"量增價漲"},
        {"C02", u"MACD翻紅"},     {"C05", u"跌破月線"}, {"D08", u"外資連續賣超"},
    };

    explicit ChartFeed(const quotesim::Universe& market);

    // The answer to a request of the feed's path (path and query as sent), as of today.
    NewsResponse answer(const QByteArray& target) const;
    // The records of a code up to `today`, oldest first.
    static QByteArray records(const QByteArray& code, QDate today);
    // The item dictionary of the demo's user ("SRCKchatInfo.dat"): UTF-16LE lines ended by CR LF,
    // code TAB a second field TAB display text.
    static QByteArray dictionary();

private:
    QSet<QByteArray> codes_;
};

} // namespace newssim
