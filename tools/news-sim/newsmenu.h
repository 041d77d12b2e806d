#pragma once
// The pages of the terminal's two-pane news window and of its information tool window:
//
//   GET /news/announce.phtml?compid=<company>&softn=<software>[&lang=cn|tw]
//       the announcement menu of a broker's installation
//   GET /news/stock_news.phtml?sno=<code>[&lang=cn|tw]
//       the news menu of a commodity (its name when the demo market knows the code)
//   GET /news/article.phtml?id=<n>&about=<text>[&lang=cn|tw]
//       an article, titled by its subject
//   GET /video/popular/menu.phtml
//       the popular-video menu of the information tool window
//
// Each page reads in the language its address asks for, else in the browser's (its
// Accept-Language), and names a commodity in the script the program shows names in
// (pagelanguage.h); a menu's article links carry its language.
//
// A menu lists its articles as "orvale.appcmd:" command links (time, run=WebNews and the
// article's absolute address percent-encoded, ":" as %3A and "/" as %2F), which the news window
// opens in its right pane. The address is built from the request's Host header (a host of
// letters, digits, dots, dashes and a port), else from 127.0.0.1 and the server's port. The
// same query gives the same page every time; every text from the request is escaped.

#include "newspages.h"

#include <QByteArray>

namespace newssim {

bool isNewsMenuPath(const QByteArray& path);

// `head` is the request's head (request line and header lines); `localPort` the port the
// request came in on.
NewsResponse newsMenuPage(const NewsPages& pages, const QByteArray& method, const QByteArray& target,
                          const QByteArray& head, quint16 localPort);

// The value of a request head's header `name` (in any case), empty without it.
QByteArray requestHeader(const QByteArray& head, const QByteArray& name);

// The Host header of a request head when it is a plain host with an optional port, else empty.
QByteArray requestHost(const QByteArray& head);

} // namespace newssim
