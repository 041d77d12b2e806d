#pragma once
// The demo server's rankings: the catalogue a client asks for after its login (client main
// type 9, sub type 13: one record per class and ranking, each with exc, ctype, cid, cn, seq and
// enable, then the closing xtime), and the ranking lists (client main type 12, sub type 12):
// "reg=1" registers a ranking under the client's hid and answers at once with 20 symbols in
// "sno" entries, then again every few seconds with a fresh list until "reg=0" or the link ends.

#include "serverframe.h"
#include "universe.h"

#include <QByteArray>
#include <QList>

namespace quotesim {

class Session;

struct URanking {
    int ctype;
    int cid;            // -1: the heading of a class
    const char16_t* name;
    int seq;
    int enable = 1;     // 0: not offered to the user
};

class RankingServer {
public:
    static constexpr int kListSize = 20;

    explicit RankingServer(const Universe& universe, int refreshMs = 3000)
        : universe_(universe), refreshMs_(refreshMs) {}

    // Two classes with three rankings each; a class of two screens whose lists share exactly
    // kSharedScreenSymbols symbols in every round, with a third screen not offered; and a
    // ranking of a class the terminal does not show (ctype 2). The screens come first in the
    // answer though their seq puts them last.
    static const QList<URanking>& catalogue();
    static constexpr int kScreenA = 501, kScreenB = 502;
    static constexpr int kSharedScreenSymbols = 5;

    // The catalogue frames for a client frame of main type 9, sub type 13; empty otherwise.
    QList<QByteArray> catalogueAnswer(const ClientFrame& request) const;
    // Handles a client frame of main type 12, sub type 12: registers (answering at once and
    // refreshing on a timer owned by the session) or deregisters. False for other frames.
    bool handle(Session& session, const ClientFrame& request) const;
    // The frames of one list of a ranking: its symbols for a refresh round, then the closing.
    QList<QByteArray> listFrames(int exch, quint32 hid, int cid, int round) const;

private:
    const Universe& universe_;
    int refreshMs_;
};

} // namespace quotesim
