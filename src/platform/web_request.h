#pragma once
// Asking a web service (an address isWebAddress accepts, platform/web_browser.h) for an answer
// that changes from one query to the next: always from the server, never from a cache and
// never kept in one.

#include <QNetworkRequest>
#include <QUrl>

namespace platform {

// A GET request of the address that bypasses the cache and gives up after timeoutMs without data.
QNetworkRequest freshWebRequest(const QUrl& url, int timeoutMs);

} // namespace platform
