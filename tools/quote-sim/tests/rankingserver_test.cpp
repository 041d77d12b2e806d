// The demo server's class sets and rankings as the terminal's class tree reads them.
#include "rankingserver.h"
#include "universe.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace quotesim;

// The body of a server frame: after 0xFF, length, exchange, main and sub type, up to 0xFE.
QByteArray bodyOf(const QByteArray& frame) { return frame.mid(5, frame.size() - 6); }

// Rows with grpid -1 act as classes and the other rows as groups. A group belongs to a class when
// sgrp, exch and grptp all agree, so the three are joined into one key and compared as text.
TEST(UniverseSets, EverySetHasAClassAndItsGroupsMatchAClass)
{
    const Universe u;
    // The closing bar is part of the search text, so a set name can't match a longer name that
    // merely begins with it.
    const char* sets[] = {"TWTGRP|", "TWX_SGRP|", "TWOGRP|", "TWOTC4|", "MVRA_CGRP|", "TWFX_QG_QFUT|",
                          "TWFX_QG_SFUT|", "TWFX_QG_QOPT|", "TWFX_QG_SOPT|"};
    for (const char* set : sets) {
        // Being a set, this counts distinct keys: two class rows with the same key still pass the
        // check for exactly one class.
        QSet<QString> classes;
        int groups = 0;
        for (const UGroup& g : u.groups())
            if (g.sset.contains(set) && g.grpid == -1)
                classes.insert(QStringLiteral("%1/%2/%3").arg(g.sgrp).arg(g.exch).arg(g.grptp));
        // This is a second pass because a group may stand before its class in the list; the
        // classes must be complete before a group is looked up.
        for (const UGroup& g : u.groups()) {
            if (!g.sset.contains(set) || g.grpid == -1)
                continue;
            ++groups;
            EXPECT_TRUE(classes.contains(QStringLiteral("%1/%2/%3").arg(g.sgrp).arg(g.exch).arg(g.grptp))) << set;
            EXPECT_FALSE(g.members.isEmpty()) << set << g.grpid;
        }
        EXPECT_EQ(classes.size(), 1) << set;
        // The two sets with "_QG_S" in their name may have a class and no groups; the other seven
        // need at least one group.
        if (!QByteArray(set).contains("_QG_S")) {
            EXPECT_GT(groups, 0) << set;
        }
    }
}

TEST(UniverseSets, AnOptionGroupSpansThreeMonthsAndAWeeklySeries)
{
    const Universe u;
    const UGroup* options = nullptr;
    // The first matching group is kept, and its members alone are examined below.
    for (const UGroup& g : u.groups())
        if (g.sset.contains("TWFX_QG_QOPT|") && g.grpid != -1 && !options)
            options = &g;
    ASSERT_NE(options, nullptr);
    QSet<QByteArray> months, weeks;
    for (int i : options->members) {
        // Members are indexes into symbols(), not codes. A W in the settlement month marks a
        // weekly series, and the conditional picks which set receives the value.
        const QByteArray setm = u.symbols()[i].setm;
        (setm.contains('W') ? weeks : months).insert(setm);
    }
    EXPECT_GE(months.size(), 3);
    EXPECT_EQ(weeks.size(), 1);
}

TEST(RankingServer, CatalogueHasItsClassesAScreenNotOfferedAndAForeignClassAndEndsWithItsTime)
{
    const Universe u;
    const RankingServer server(u);
    // QByteArray(1, char(13)) is a single byte of value 13, not text; the request's fields follow
    // it.
    const QList<QByteArray> frames = server.catalogueAnswer(ClientFrame{9, 1, QByteArray(1, char(13)) + "xtime=0,"});
    const qsizetype entries = RankingServer::catalogue().size();
    // One frame comes back for each catalogue entry, plus a closing one. This has to stop the test
    // on a mismatch, because the loop and the check after it index frames by the entry count.
    ASSERT_EQ(frames.size(), entries + 1);
    QMap<QByteArray, int> perType;
    int classes = 0, disabled = 0;
    for (qsizetype i = 0; i < entries; ++i) {
        const QByteArray body = bodyOf(frames[i]);
        EXPECT_TRUE(body.contains("enable=") && body.contains("seq=") && body.contains("cn=")) << body.constData();
        disabled += body.contains("enable=0,") ? 1 : 0;
        // The key is cut to eight characters, which is "ctype=1," with its comma. A class entry is
        // counted apart and its type is not tallied.
        if (body.contains("cid=-1,"))
            ++classes;
        else
            ++perType[body.mid(body.indexOf("ctype="), 8)];
    }
    EXPECT_EQ(classes, 3);
    EXPECT_EQ(disabled, 1);
    // The ten rankings here and the three classes make thirteen entries. Comparing whole maps also
    // fails on a type not listed, such as 4.
    const QMap<QByteArray, int> expected = {{"ctype=1,", 3}, {"ctype=2,", 1}, {"ctype=3,", 3}, {"ctype=5,", 3}};
    EXPECT_EQ(perType, expected);
    EXPECT_TRUE(bodyOf(frames[entries]).startsWith("xtime="));
    // The same main and sub type with a leading byte of 14 gets no answer, so that byte selects
    // the request.
    EXPECT_TRUE(server.catalogueAnswer(ClientFrame{9, 1, QByteArray(1, char(14))}).isEmpty());
}

// The symbols of one list of a ranking, as "exch:sub:code" entries.
QList<QByteArray> listOf(const RankingServer& server, int cid, int round)
{
    QList<QByteArray> out;
    const QList<QByteArray> frames = server.listFrames(1, 7, cid, round);
    // The last frame closes the list and carries no symbols, so it is left out.
    for (const QByteArray& f : frames.mid(0, frames.size() - 1)) {
        const QByteArray body = bodyOf(f);
        // This relies on sno being the last field: everything after "sno=" is taken and the body's
        // final byte dropped.
        const QByteArray sno = body.mid(body.indexOf("sno=") + 4).chopped(1);
        // A list such as "a|b|" splits into "a", "b" and an empty piece, which is skipped.
        for (const QByteArray& entry : sno.split('|'))
            if (!entry.isEmpty())
                out.push_back(entry);
    }
    return out;
}

TEST(RankingServer, TheTwoScreensShareExactlyFiveSymbolsInEveryRound)
{
    const Universe u;
    const RankingServer server(u);
    for (int round = 0; round < 4; ++round) {
        const QList<QByteArray> a = listOf(server, RankingServer::kScreenA, round);
        const QList<QByteArray> b = listOf(server, RankingServer::kScreenB, round);
        ASSERT_EQ(a.size(), RankingServer::kListSize);
        ASSERT_EQ(b.size(), RankingServer::kListSize);
        const QSet<QByteArray> setA(a.begin(), a.end()), setB(b.begin(), b.end());
        // The size checks above count entries; this one shows that none is repeated, without which
        // the shared count would mean little.
        EXPECT_EQ(setA.size(), RankingServer::kListSize) << round;
        // intersect() changes the set it is called on, so it works on a copy of setA.
        EXPECT_EQ(QSet<QByteArray>(setA).intersect(setB).size(), RankingServer::kSharedScreenSymbols) << round;
        if (round > 0) {
            // Lists are compared in order, so the same symbols in another order also count as a
            // change.
            EXPECT_NE(a, listOf(server, RankingServer::kScreenA, round - 1));
        }
    }
}

TEST(RankingServer, AListHasTwentySymbolsAndChangesFromRoundToRound)
{
    const Universe u;
    const RankingServer server(u);
    // The parsing follows listOf, with checks on the frames added: the 7 passed in must come back
    // as hid in the list frames and in the closing frame.
    const auto symbols = [&](int round) {
        QList<QByteArray> out;
        const QList<QByteArray> frames = server.listFrames(1, 7, 101, round);
        EXPECT_TRUE(bodyOf(frames.last()).startsWith("hid=7,xtime="));
        for (const QByteArray& f : frames.mid(0, frames.size() - 1)) {
            const QByteArray body = bodyOf(f);
            EXPECT_TRUE(body.startsWith("hid=7,cnt=")) << body.constData();
            const QByteArray sno = body.mid(body.indexOf("sno=") + 4).chopped(1);
            for (const QByteArray& entry : sno.split('|'))
                if (!entry.isEmpty())
                    out.push_back(entry);
        }
        return out;
    };
    const QList<QByteArray> first = symbols(0);
    EXPECT_EQ(first.size(), RankingServer::kListSize);
    EXPECT_TRUE(first[0].startsWith("1:65535:") || first[0].startsWith("1:4:")) << first[0].constData();
    EXPECT_NE(first, symbols(1));
}

} // namespace
