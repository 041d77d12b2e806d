/*
 * Builds a request with separate attributes for skipping cached answers and for not storing the
 * new one, plus a timeout.
 */
#include "platform/web_request.h"

namespace platform {

QNetworkRequest freshWebRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs);
    return request;
}

} // namespace platform
