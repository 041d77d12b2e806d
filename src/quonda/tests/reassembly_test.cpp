#include "quonda/frame.h"
#include "quonda/framereassembler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quonda;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes frame(int length, uint8_t mainType)
{
    Bytes f(static_cast<size_t>(length), 0x41);
    f[0] = 0xFF;
    f[1] = static_cast<uint8_t>(length);
    f[2] = 0;
    f[3] = mainType;
    if (length > 5) f[4] = 1;
    f[static_cast<size_t>(length) - 1] = 0xFE;
    return f;
}

struct Collector {
    std::vector<Bytes> frames;
    FrameReassembler reassembler{[this](const uint8_t* p, int n) { frames.emplace_back(p, p + n); }};
    void feed(const Bytes& stream, const std::vector<size_t>& cuts)
    {
        size_t at = 0;
        for (size_t cut : cuts) {
            reassembler.pumpPiece(stream.data() + at, static_cast<int>(cut - at));
            at = cut;
        }
        if (at < stream.size()) reassembler.pumpPiece(stream.data() + at, static_cast<int>(stream.size() - at));
    }
};

TEST(FrameReassembly, FramesSplitAtEveryByteBoundaryComeBackWhole)
{
    Bytes stream;
    const Bytes a = frame(9, 1), b = frame(40, 5), c = frame(4, 16);
    for (const Bytes* f : {&a, &b, &c}) stream.insert(stream.end(), f->begin(), f->end());
    for (size_t cut = 1; cut < stream.size(); ++cut) {
        for (size_t cut2 = cut + 1; cut2 <= stream.size(); cut2 += 7) {
            Collector col;
            col.feed(stream, {cut, cut2});
            ASSERT_EQ(col.frames.size(), 3u) << cut << "," << cut2;
            EXPECT_EQ(col.frames[0], a);
            EXPECT_EQ(col.frames[1], b);
            EXPECT_EQ(col.frames[2], c);
            EXPECT_FALSE(col.reassembler.partialPending());
        }
    }
}

TEST(FrameReassembly, TheLookAheadSeesEachPiecesWholeFramesBeforeTheHandlerTakesThem)
{
    // Per piece: a frame completed from the last piece, 20 whole frames (more than one batch),
    // and the start of the next; then garbage after two frames.
    std::vector<Bytes> sent;
    Bytes stream;
    for (int i = 0; i < 44; ++i) {
        sent.push_back(frame(9 + i % 5, static_cast<uint8_t>(1 + i % 3)));
        stream.insert(stream.end(), sent.back().begin(), sent.back().end());
    }
    std::vector<Bytes> shown, handled;
    std::vector<size_t> shownBeforeHandled; // frames shown when each was handled
    FrameReassembler r([&](const uint8_t* p, int n) {
        handled.emplace_back(p, p + n);
        shownBeforeHandled.push_back(shown.size());
    }, [&](const FrameSpan* frames, int count) {
        EXPECT_LE(count, FrameReassembler::kBatch);
        for (int i = 0; i < count; ++i)
            shown.emplace_back(frames[i].data, frames[i].data + frames[i].length);
    });
    const size_t half = stream.size() / 2 + 3; // inside a frame
    r.pumpPiece(stream.data(), static_cast<int>(half));
    r.pumpPiece(stream.data() + half, static_cast<int>(stream.size() - half));
    EXPECT_EQ(handled, sent);
    EXPECT_EQ(shown, sent); // in order, the completed partial frame too, each once
    for (size_t i = 0; i < handled.size(); ++i)
        EXPECT_GT(shownBeforeHandled[i], i) << i;

    Bytes tail = frame(9, 1);
    const Bytes second = frame(12, 5);
    tail.insert(tail.end(), second.begin(), second.end());
    tail.push_back(0x00);
    tail.push_back(0xFF);
    shown.clear();
    handled.clear();
    r.pumpPiece(tail.data(), static_cast<int>(tail.size()));
    EXPECT_EQ(handled, (std::vector<Bytes>{frame(9, 1), second}));
    EXPECT_EQ(shown, handled);
    EXPECT_EQ(r.droppedBytes(), 2u);
    EXPECT_FALSE(r.partialPending());
}

TEST(FrameReassembly, PiecesOfTheReceiveQueue)
{
    // A 260-byte piece with one 255-byte frame and the first 5 bytes of the next.
    const Bytes big = frame(255, 1), next = frame(20, 5);
    Bytes stream = big;
    stream.insert(stream.end(), next.begin(), next.end());
    Collector col;
    col.feed(stream, {260});
    ASSERT_EQ(col.frames.size(), 2u);
    EXPECT_EQ(col.frames[0], big);
    EXPECT_EQ(col.frames[1], next);

    // A piece that is exactly one frame goes straight through; several frames in one piece.
    Collector whole;
    whole.feed(frame(30, 1), {});
    Bytes three = frame(5, 1);
    for (int i = 0; i < 2; ++i) three.insert(three.end(), {0xFF, 5, 0, 1, 0xFE});
    whole.feed(three, {});
    EXPECT_EQ(whole.frames.size(), 4u);
}

TEST(FrameReassembly, DamagedInputIsDroppedAndCountedNotFatal)
{
    struct Case {
        const char* what;
        Bytes piece;
    } cases[] = {
        {"length 0", {0xFF, 0x00, 0x10, 0x20}},
        {"length 1", {0xFF, 0x01}},
        {"length 2", {0xFF, 0x02, 0x00}},
        {"length 3", {0xFF, 0x03, 0x00, 0xFE}},
        {"garbage first", {0x10, 0xFF, 0x05, 0x00, 0x01, 0xFE}},
    };
    for (const Case& c : cases) {
        Collector col;
        col.feed(c.piece, {});
        EXPECT_TRUE(col.frames.empty()) << c.what;
        EXPECT_GT(col.reassembler.droppedBytes(), 0u) << c.what;
        // The next piece that begins a frame is read normally.
        col.feed(frame(6, 1), {});
        EXPECT_EQ(col.frames.size(), 1u) << c.what;
    }
    // A one-byte partial whose length byte arrives as 0 in the next piece.
    Collector lone;
    lone.feed({0xFF}, {});
    lone.feed({0x00, 0x01}, {});
    EXPECT_FALSE(lone.reassembler.partialPending());
    lone.feed(frame(6, 1), {});
    EXPECT_EQ(lone.frames.size(), 1u);
}

TEST(FrameFormat, WholeFramesAndTheMainType)
{
    const Bytes f = {0xFF, 0x09, 0x00, 'a', 'b', 0x0E, 0x19, 'x', 0xFE};
    EXPECT_TRUE(isWholeFrame(f.data(), 9));
    EXPECT_FALSE(isWholeFrame(f.data(), 8));        // length byte past the data
    EXPECT_EQ(mainTypeOffset(f.data(), 9), 5);      // after the printable text
    const Bytes noEnd = {0xFF, 0x05, 0x00, 0x01, 0x00};
    EXPECT_FALSE(isWholeFrame(noEnd.data(), 5));
    const Bytes text = {0xFF, 0x05, 0x00, 'a', 0xFE};
    EXPECT_EQ(mainTypeOffset(text.data(), 5), -1);
}

} // namespace
