#pragma once
// A small HTTP/1.0 server on loopback for the news pages and, when it is given one, the risk
// service: one request per connection, answered and closed. A request whose head is not
// complete within 16 KB is refused.

#include "newspages.h"
#include "riskservice.h"

#include <QTcpServer>

namespace newssim {

class NewsServer : public QTcpServer {
public:
    explicit NewsServer(const NewsPages& pages, const RiskService* risk = nullptr, QObject* parent = nullptr);

private:
    void serve(class QTcpSocket* socket);

    const NewsPages& pages_;
    const RiskService* risk_;
};

} // namespace newssim
