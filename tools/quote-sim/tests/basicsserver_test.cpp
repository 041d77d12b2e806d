// The demo server's basics answers: whole tables for time 0, only the changes since a stored
// update time, frames that keep to the protocol's limits.
#include "basicsserver.h"

#include <gtest/gtest.h>

namespace {

using namespace quotesim;

// The sub type travels as the first byte of rest, ahead of the request's text.
ClientFrame basicsRequest(int exch, int subType, const QByteArray& text)
{
    return ClientFrame{9, exch, QByteArray(1, char(subType)) + text};
}

// Checks the frame's shape and returns its body (after the main and sub type).
QByteArray body(const QByteArray& f, int subType, int exch)
{
    EXPECT_EQ(static_cast<uint8_t>(f[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(f[1]), f.size());
    EXPECT_LE(f.size(), 255);
    EXPECT_EQ(static_cast<uint8_t>(f[2]), exch);
    EXPECT_EQ(static_cast<uint8_t>(f.back()), 0xFE);
    // The search starts behind the three leading bytes because printable text may stand before the
    // main type; such text cannot contain the byte 9.
    const qsizetype type = f.indexOf(char(9), 3);
    EXPECT_EQ(static_cast<uint8_t>(f[type + 1]), subType);
    // Leaves out both type bytes and the end byte. In a 16-byte frame without text the main type
    // is at 3, so the body is the 10 bytes from 5 on.
    return f.mid(type + 2, f.size() - type - 3);
}

// Takes the 14 characters after "xtime=" in the last frame, in the form a later request sends
// back. The list must not be empty.
QByteArray closingTime(const QList<QByteArray>& frames, int subType, int exch)
{
    const QByteArray last = body(frames.back(), subType, exch);
    const qsizetype at = last.indexOf("xtime=");
    EXPECT_GE(at, 0);
    return last.mid(at + 6, 14);
}

TEST(BasicsServer, FirstRequestGetsTheWholeTableAndTheClosingRecord)
{
    const Universe u({.seed = 2, .stocks = 100});
    const BasicsServer server(u);
    const QList<QByteArray> frames = server.answer(basicsRequest(1, 16, "xtime=0,"));
    int expected = 0;
    // A request without sexc covers the exchange's symbols except those of sexc 4, which have to
    // be asked for separately, as below. The closing record adds one frame to the count.
    for (const USymbol& s : u.symbols())
        expected += s.exch == 1 && s.sexc != 4 ? 1 : 0;
    ASSERT_EQ(frames.size(), expected + 1);
    EXPECT_TRUE(body(frames[0], 16, 1).startsWith("cnt=1,sno="));
    EXPECT_EQ(closingTime(frames, 16, 1), BasicsServer::formatTime(u.version()));

    const QList<QByteArray> board = server.answer(basicsRequest(1, 16, "xtime=0,sexc=4,"));
    EXPECT_GT(board.size(), 1);
    EXPECT_TRUE(body(board.back(), 16, 1).contains("sexc=4,xtime="));
    // The loop stops before the last frame, since the closing record has sexc at its start and is
    // checked above.
    for (int i = 0; i + 1 < board.size(); ++i)
        EXPECT_TRUE(body(board[i], 16, 1).contains(",sexc=4,"));
}

TEST(BasicsServer, LaterRequestGetsOnlyWhatChanged)
{
    // Not const, because Advance() changes it later; the server is built once and must answer from
    // the changed universe.
    Universe u({.seed = 2, .stocks = 100, .overseasShare = 0});
    const BasicsServer server(u);
    const QByteArray stored = closingTime(server.answer(basicsRequest(1, 16, "xtime=0,")), 16, 1);
    EXPECT_EQ(server.answer(basicsRequest(1, 16, "xtime=" + stored + ",")).size(), 1) << "nothing new: the closing record";

    u.Advance(2, 1, 3);
    int changed = 0, deleted = 0;
    // A change can fall on either side of the sexc split, so both requests are made with the same
    // stored time and their records added up.
    for (const int sexc : {-1, 4}) {
        const QByteArray text = "xtime=" + stored + "," + (sexc == 4 ? QByteArray("sexc=4,") : QByteArray());
        const QList<QByteArray> frames = server.answer(basicsRequest(1, 16, text));
        for (int i = 0; i + 1 < frames.size(); ++i) {
            ++changed;
            deleted += body(frames[i], 16, 1).contains("flag=-1,") ? 1 : 0;
        }
        EXPECT_EQ(closingTime(frames, 16, 1), BasicsServer::formatTime(u.version()));
    }
    // The sum of the three arguments of Advance(): each change must show up exactly once over both
    // requests, and one of them as a deletion.
    EXPECT_EQ(changed, 2 + 1 + 3);
    EXPECT_EQ(deleted, 1);
}

TEST(BasicsServer, EveryTableAnswersInItsOwnForm)
{
    const Universe u({.seed = 9, .stocks = 300});
    const BasicsServer server(u);
    for (const int st : {11, 12, 14, 17, 18}) {
        const QList<QByteArray> frames = server.answer(basicsRequest(1, st, "xtime=0,"));
        ASSERT_FALSE(frames.isEmpty()) << st;
        EXPECT_TRUE(body(frames.back(), st, 1).contains("xtime=")) << st;
    }
    const QList<QByteArray> names = server.answer(basicsRequest(0, 15, "xtime=0,"));
    int info = 0;
    // These frames have main type 11 and no text, so the types are at 3 and 4. body() would not do
    // here, as it looks for main type 9.
    for (const QByteArray& f : names)
        info += f[3] == char(11) && f[4] == char(1) ? 1 : 0;
    EXPECT_EQ(info, 5) << "one exchange-information frame per exchange after the names";

    const QList<QByteArray> contracts = server.answer(basicsRequest(1, 8, "0"));
    // At least two records are needed, because the first and the last must carry different marks
    // in the same field.
    ASSERT_GE(contracts.size(), 2);
    // value() gives an empty string for a record with too few fields, so a short record fails the
    // comparison instead of reading out of range.
    EXPECT_TRUE(body(contracts[0], 8, 1).split(',').value(10) == "1") << "the first record opens the batch";
    EXPECT_TRUE(body(contracts.back(), 8, 1).split(',').value(10) == "0") << "the last one closes it";
    // The date from the closing record is sent back as the request's whole text; with nothing
    // newer, a single record answers it.
    const QByteArray date = body(contracts.back(), 8, 1).split(',').value(7);
    EXPECT_EQ(server.answer(basicsRequest(1, 8, date)).size(), 1) << "the short form carries the date";

    const QList<QByteArray> dividends = server.answer(basicsRequest(1, 2, "0"));
    ASSERT_FALSE(dividends.isEmpty());
    EXPECT_EQ(body(dividends.back(), 2, 1).split(',').value(7).toInt(), u.tradingDate());
    // An unknown sub type gets no frames at all, not even a closing record.
    EXPECT_TRUE(server.answer(basicsRequest(1, 99, "xtime=0,")).isEmpty());
}

TEST(BasicsServer, ClassifyAnswersListTheGroupsMembersUnderTheAskedHandle)
{
    const Universe u({.seed = 9, .stocks = 300});
    const BasicsServer server(u);
    const UGroup& g = u.groups()[0];
    // The handle goes out as cpos and has to come back as hid in every frame.
    const QByteArray ask = "grptp=" + QByteArray::number(g.grptp) + ",sgrp=" + QByteArray::number(g.sgrp) + ",grpid="
                           + QByteArray::number(g.grpid) + ",cpos=4242,xtime=0,qte=N,";
    const QList<QByteArray> frames = server.classifyAnswer(ClientFrame{12, g.exch, QByteArray(1, char(14)) + ask});
    ASSERT_GE(frames.size(), 2);
    int entries = 0;
    for (const QByteArray& f : frames) {
        EXPECT_LE(f.size(), 255);
        // Without text the body starts at 5, after the three leading bytes and the two types.
        EXPECT_TRUE(f.mid(5).startsWith("hid=4242,"));
        // Each member's entry brings one '|', so counting them over all frames gives the number of
        // members however they are spread.
        entries += f.count('|');
    }
    EXPECT_EQ(entries, g.members.size());
    EXPECT_TRUE(frames.back().contains("xtime="));
    // A group that does not exist gets an empty answer, unlike a known one, which ends with an
    // xtime.
    EXPECT_TRUE(server.classifyAnswer(ClientFrame{12, g.exch, QByteArray(1, char(14)) + "grptp=99,"}).isEmpty());
}

} // namespace
