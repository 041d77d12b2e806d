/*
 * Builds the page once for each language in the constructor and afterwards only hands out pointers
 * to the stored responses. The market is read during construction alone, so later changes to it do
 * not show, and a returned pointer is valid as long as the SelectionPages object lives.
 */
#include "selectionpages.h"

#include "pagelanguage.h"
#include "pricelevels.h"

namespace newssim {

namespace {

constexpr uint32_t kQuoteSeed = 1;   // the live quotes' seed (quotestream.h)

// The order fixes the index of each page in pages_, and answer() picks by the same numbers.
constexpr const char* kLanguages[] = {"", "cn", "tw"};

QString command(const char* run, const QString& code, const QString& price = QString())
{
    QString address = QStringLiteral("orvale.appcmd:run=%1&mexc=1&sno=%2&time=0930").arg(QLatin1String(run), code);
    if (!price.isEmpty())
        address += QStringLiteral("&price=") + price;
    // The address goes into an href attribute, so its "&" signs have to become "&amp;".
    return address.toHtmlEscaped();
}

} // namespace

QString SelectionPrice(const quotesim::USymbol& stock)
{
    // The reference is divided by 100 and written with two decimals, so 12345 becomes "123.45".
    return QString::number(quotesim::PriceLevelOf(kQuoteSeed, stock.exch, stock.code).reference / 100.0, 'f', 2);
}

SelectionPages::SelectionPages(const quotesim::Universe& market)
{
    for (std::size_t n = 0; n < pages_.size(); ++n) {
        const QString lang = QLatin1String(kLanguages[n]);
        const QString buy = inLanguage(lang, {"Buy", u"买进", u"買進"});
        const QString buyAt = inLanguage(lang, {"Buy at %1", u"以 %1 买进", u"以 %1 買進"});
        QString rows;
        int listed = 0;
        for (const quotesim::USymbol& s : market.symbols()) {
            // Symbols that are passed over do not count towards kStocks; once that many are
            // listed, the rest of the market is skipped.
            if (s.deleted || s.kind != quotesim::SymbolKind::Stock || s.exch != 1 || s.sexc == 4 || listed == kStocks)
                continue;
            ++listed;
            const QString code = QString::fromLatin1(s.code), price = SelectionPrice(s);
            rows += QStringLiteral("<tr><td><a class=\"show\" href=\"%1\">%2 %3</a></td><td><a class=\"kchart\" href=\"%4\">K</a></td>"
                                   "<td><a class=\"order\" href=\"%5\">%6</a></td><td><a class=\"price\" href=\"%7\">%8</a></td></tr>")
                        .arg(command("show", code), code.toHtmlEscaped(), commodityName(s.name, lang).toHtmlEscaped(),
                             command("kchart", code), command("order", code), buy.toHtmlEscaped(), command("order", code, price),
                             buyAt.arg(price).toHtmlEscaped());
        }
        const QString title = inLanguage(lang, {"Pemtro stock selection", u"Pemtro选股宝", u"Pemtro選股寶"});
        const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                                            "<style>body{margin:8px;font:13px sans-serif}h1{font-size:16px;margin:0 0 6px}"
                                            "table{border-collapse:collapse}td{padding:3px 8px;border-bottom:1px solid #c0c0c0}"
                                            "</style></head><body><h1>%1</h1><table>%2</table></body></html>")
                                 .arg(title.toHtmlEscaped(), rows);
        pages_[n].body = html.toUtf8();
    }
}

const NewsResponse* SelectionPages::answer(const QByteArray& method, const QByteArray& path, const QString& lang) const
{
    if (path != kPath)
        return nullptr;
    // head_ keeps its defaults, status 200 with an empty body, and serves every language.
    if (method == "HEAD")
        return &head_;
    // Any language other than "cn" and "tw" gets the English page.
    return &pages_[lang == QLatin1String("cn") ? 1 : lang == QLatin1String("tw") ? 2 : 0];
}

} // namespace newssim
