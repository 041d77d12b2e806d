#pragma once
// The market, news and ranking pages of the program's information windows: the news index,
// brokers' opinions, consultants, sector distribution, six rankings, global indices, market
// overview, two RSS groups, ten investment reports and the three screening pages. They are
// served like the company pages (titled by their name, in the colours of their background
// word); this part gives each page its name, as the program's menu item or button that opens it
// says, and, for a ranking, the demo market's first stocks in an order of the ranking's own, in
// the page's language (pagelanguage.h). The other pages have no content in the demo.

#include "universe.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QUrlQuery;

namespace newssim {

class MarketPages {
public:
    explicit MarketPages(const quotesim::Universe& market);

    // True for a path of these pages.
    static bool serves(const QByteArray& path);
    // The page's name in `lang`: a ranking's by its type, a report's by its number.
    static QString name(const QByteArray& path, const QUrlQuery& query, const QString& lang);
    // The page's own part of the body in `lang` (HTML, every text from the request escaped);
    // empty for a page the demo has no content for.
    QString body(const QByteArray& path, const QUrlQuery& query, const QString& lang) const;

private:
    struct Stock {
        QString code;
        QByteArray name;   // as the quote server sends it
    };
    QList<Stock> stocks_;
};

} // namespace newssim
