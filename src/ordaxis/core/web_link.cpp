/*
 * Builds web addresses with query parameters and hands http and https ones to the desktop to open.
 */
#include "ordaxis/core/web_link.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace ordaxis {

bool openWebPage(const QUrl& url)
{
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        qWarning("web page: refused an address that is not a web page");
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QUrl webPageAddress(const QString& base, const std::vector<std::pair<QString, QString>>& query)
{
    if (base.isEmpty())
        return {};
    QUrl url(base);
    // Starting from the base's own query keeps the parameters it already has.
    QUrlQuery items(url);
    // Encoding first keeps a value's own separators out of the query: a&b goes in as a%26b.
    for (const auto& [name, value] : query)
        items.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(items);
    return url;
}

} // namespace ordaxis
