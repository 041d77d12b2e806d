#pragma once
// The demo broker's account page: GET /account/query.phtml with the query values the order
// report window sends (from, bhno, cseq, idno, key, chksum, in either order, salesid ignored).
// The address is the program's and names no language: the page reads in the one the browser
// asks for (`lang` as pagelanguage.h reads it).
// The program scrambles branch and account with the link scrambler and the key it sends; the page
// reads them back with the same key over the built-in one, as a broker's page does, and shows a
// made-up statement for that branch and account. The identity number is never shown; every value
// is escaped before it goes into the page. A request without branch or account gets 400.

#include <QByteArray>
#include <QString>

namespace newssim {

struct NewsResponse;

constexpr char kAccountPath[] = "/account/query.phtml";

NewsResponse accountPage(const QByteArray& method, const QByteArray& query, const QString& lang = {});

} // namespace newssim
