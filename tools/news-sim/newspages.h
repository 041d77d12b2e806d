#pragma once
// The related-files (news) pages of the demo market, as the information web server of a quote
// service answers them: GET /info/stk_rel_file.phtml?sno=<code>&no_search=Y&bgcolor=<word>
// [&lang=cn|tw]. The page names the commodity of the code and lists a few announcements made
// up from the code, in the language its address asks for, else in the browser's (its
// Accept-Language), and names the commodity in the script the program shows names in; its colours follow the background word (deep, black, white). Every text
// from the request is escaped before it goes into the page. The demo broker's account page is
// served beside them (accountpage.h), and so are the company and market pages of the
// information window (/app/profile.phtml, /info/margin.phtml, ...), each titled in its language
// by the name of the program's item that opens it and, for a company page, the commodity of its
// sno; a page the demo has no content for says so. The chart-information feed of the
// research window (chartfeed.h) is answered through them too.

#include "marketpages.h"
#include "universe.h"

#include <QByteArray>
#include <QHash>

#include <memory>

namespace newssim {

class ChartFeed;
class SelectionPages;

struct NewsResponse {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;   // UTF-8 HTML, or plain text for an error
    bool html = true;
};

class NewsPages {
public:
    static constexpr char kPath[] = "/info/stk_rel_file.phtml";

    explicit NewsPages(const quotesim::Universe& market);
    ~NewsPages();

    // The answer to a request with this method and target (path and query as sent);
    // `acceptLanguage`: the request's Accept-Language, the language of a page whose address
    // names none (and of the account page, whose address is the broker's).
    NewsResponse answer(const QByteArray& method, const QByteArray& target, const QByteArray& acceptLanguage = {}) const;
    // The name of the demo commodity of a code as a page in `lang` shows it (pagelanguage.h), or
    // empty.
    QString nameOfCode(const QByteArray& code, const QString& lang = {}) const;

private:
    NewsResponse infoPage(const QByteArray& method, const QByteArray& path, const QByteArray& query,
                          const QString& lang) const;

    QHash<QByteArray, const quotesim::USymbol*> byCode_;
    std::unique_ptr<const ChartFeed> chartFeed_;
    std::unique_ptr<const SelectionPages> selection_;   // the research window's pages
    MarketPages markets_;
};

} // namespace newssim
