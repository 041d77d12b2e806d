#pragma once
// The demo server's basics: answers to the basics requests (client main type 9) from the
// generated market, and the exchange-information frames sent after a login.
//
// A request names a table (sub type), an exchange and the update time the client holds; the
// answer is one frame per record changed since then (all records for time 0) and a closing
// record that carries the market's current version as the new update time. Deleted symbols
// are sent with a negative flag.

#include "serverframe.h"
#include "universe.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace quotesim {

class BasicsServer {
public:
    explicit BasicsServer(const Universe& universe) : universe_(universe) {}

    // The frames that answer one client frame of main type 9; empty for other requests. The
    // answer to the exchange names (the first request after a login) ends with the exchange
    // information.
    QList<QByteArray> answer(const ClientFrame& request) const;
    // The members of a classification group, asked for with main type 12, sub type 14: frames
    // of "hid" (the handle the request carried), "cnt" and "sno" entries, then the closing
    // "xtime". Empty for other requests or an unknown group.
    QList<QByteArray> classifyAnswer(const ClientFrame& request) const;
    // One exchange-information frame (main type 11, sub type 1) per exchange.
    QList<QByteArray> exchangeInformation() const;

    // Times as the protocol writes them, in local time: yyyymmddhhmmss and its reading back.
    static QByteArray formatTime(int64_t t);
    static int64_t parseTime(const QByteArray& text);

private:
    QList<QByteArray> exchangeNames(int64_t since) const;
    QList<QByteArray> symbols(int exch, int sexc, int64_t since) const;
    QList<QByteArray> secondSymbols(int exch, int64_t since) const;
    QList<QByteArray> groups(int exch, int64_t since) const;
    QList<QByteArray> priceTables(int exch, int64_t since) const;
    QList<QByteArray> sessions(int exch, int64_t since) const;
    QList<QByteArray> quoteIds(int exch, int64_t since) const;
    QList<QByteArray> contracts(int sinceDate) const;
    QList<QByteArray> dividends(int exch, int sinceDate) const;
    // The closing record of a batch.
    QByteArray closing(int exch, const QByteArray& extra = {}) const;

    const Universe& universe_;
};

} // namespace quotesim
