#pragma once
// The demo broker's account page: GET /account/query.phtml with the query values the order
// report window sends (from, bhno, cseq, idno, key, chksum, in either order, salesid ignored).
// It shows a made-up statement for the branch and account as received (still scrambled). The
// identity number is never shown; every value is escaped before it goes into the page. A
// request without branch or account gets 400.

#include <QByteArray>

namespace newssim {

struct NewsResponse;

constexpr char kAccountPath[] = "/account/query.phtml";

NewsResponse accountPage(const QByteArray& method, const QByteArray& query);

} // namespace newssim
