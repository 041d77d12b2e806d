#pragma once
// A small HTTP/1.0 server on loopback for the news pages: one request per connection, answered
// and closed. A request whose head is not complete within 16 KB is refused.

#include "newspages.h"

#include <QTcpServer>

namespace newssim {

class NewsServer : public QTcpServer {
public:
    explicit NewsServer(const NewsPages& pages, QObject* parent = nullptr);

private:
    void serve(class QTcpSocket* socket);

    const NewsPages& pages_;
};

} // namespace newssim
