#pragma once
// The stock-selection pages of the research window: GET /selection/a1.phtml lists a few stocks
// of the demo market's main board, each with the page commands the window carries out:
//   orvale.appcmd:run=show&mexc=1&sno=<code>&time=0930            (switch the commodity)
//   orvale.appcmd:run=kchart&mexc=1&sno=<code>&time=0930          (the daily K chart)
//   orvale.appcmd:run=order&mexc=1&sno=<code>&time=0930           (the order ticket at price 0)
//   orvale.appcmd:run=order&mexc=1&sno=<code>&time=0930&price=<p> (the ticket at the previous close
//                                                                   the live quotes start from)
// The page reads in the language of the browser (its address names none) and names the stocks in
// the script the program shows names in (pagelanguage.h).

#include "newspages.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace newssim {

// The price of a stock's priced order link.
QString SelectionPrice(const quotesim::USymbol& stock);

class SelectionPages {
public:
    static constexpr char kPath[] = "/selection/a1.phtml";
    static constexpr int kStocks = 8;

    explicit SelectionPages(const quotesim::Universe& market);

    // The page for the method in `lang` (pagelanguage.h); null for a path that is not a
    // selection page.
    const NewsResponse* answer(const QByteArray& method, const QByteArray& path, const QString& lang = {}) const;

private:
    std::array<NewsResponse, 3> pages_;   // English, simplified, traditional
    NewsResponse head_;
};

} // namespace newssim
