#include "selectionpages.h"

#include "pricelevels.h"

#include "platform/codepage.h"

namespace newssim {

namespace {

constexpr uint32_t kQuoteSeed = 1;   // the live quotes' seed (quotestream.h)

QString nameOf(const quotesim::USymbol& s)
{
    return QString::fromStdU16String(platform::toWide(std::string_view(s.name.constData(), size_t(s.name.size())), 950)).trimmed();
}

QString command(const char* run, const QString& code, const QString& price = QString())
{
    QString address = QStringLiteral("orvale.appcmd:run=%1&mexc=1&sno=%2&time=0930").arg(QLatin1String(run), code);
    if (!price.isEmpty())
        address += QStringLiteral("&price=") + price;
    return address.toHtmlEscaped();
}

} // namespace

QString SelectionPrice(const quotesim::USymbol& stock)
{
    return QString::number(quotesim::PriceLevelOf(kQuoteSeed, stock.exch, stock.code).reference / 100.0, 'f', 2);
}

SelectionPages::SelectionPages(const quotesim::Universe& market)
{
    QString rows;
    int listed = 0;
    for (const quotesim::USymbol& s : market.symbols()) {
        if (s.deleted || s.kind != quotesim::SymbolKind::Stock || s.exch != 1 || s.sexc == 4 || listed == kStocks)
            continue;
        ++listed;
        const QString code = QString::fromLatin1(s.code), price = SelectionPrice(s);
        rows += QStringLiteral("<tr><td><a class=\"show\" href=\"%1\">%2 %3</a></td><td><a class=\"kchart\" href=\"%4\">K</a></td>"
                               "<td><a class=\"order\" href=\"%5\">Buy</a></td><td><a class=\"price\" href=\"%6\">Buy at %7</a></td></tr>")
                    .arg(command("show", code), code.toHtmlEscaped(), nameOf(s).toHtmlEscaped(), command("kchart", code),
                         command("order", code), command("order", code, price), price.toHtmlEscaped());
    }
    const QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Pemtro stock selection</title>"
                                        "<style>body{margin:8px;font:13px sans-serif}h1{font-size:16px;margin:0 0 6px}"
                                        "table{border-collapse:collapse}td{padding:3px 8px;border-bottom:1px solid #c0c0c0}"
                                        "</style></head><body><h1>Pemtro stock selection</h1><table>%1</table></body></html>")
                             .arg(rows);
    page_.body = html.toUtf8();
}

const NewsResponse* SelectionPages::answer(const QByteArray& method, const QByteArray& path) const
{
    if (path != kPath)
        return nullptr;
    return method == "HEAD" ? &head_ : &page_;
}

} // namespace newssim
