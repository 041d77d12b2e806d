// The receive queue: a bounded byte ring between the receive thread and the window thread.
#include "quonda/receivering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace quonda;

namespace {

// Byte i of the stream: a lost, repeated, reordered or torn chunk shows.
uint8_t byteAt(size_t i)
{
    return static_cast<uint8_t>(i * 131 + i / 251);
}

TEST(ReceiveRing, ChunksComeOutWholeAndInOrderAcrossManyLaps)
{
    // A small ring and odd read sizes: chunks meet the end of the ring at every offset, with
    // room for a wrap mark and without.
    ReceiveRing ring(256, 8);
    constexpr size_t kChunks = 20000;
    std::vector<size_t> sizes(kChunks); // what the writer committed, published with the chunk
    std::thread writer([&] {
        size_t at = 0;
        for (size_t k = 0; k < kChunks; ++k) {
            const std::span<uint8_t> room = ring.beginWrite(1 + (k * 37) % 61);
            ASSERT_FALSE(room.empty());
            for (size_t i = 0; i < room.size(); ++i)
                room[i] = byteAt(at + i);
            at += room.size();
            sizes[k] = room.size();
            ring.commitWrite(room.size());
        }
    });
    size_t k = 0, at = 0, maxUsed = 0;
    while (k < kChunks) {
        const std::span<const uint8_t> chunk = ring.front();
        if (chunk.empty()) {
            std::this_thread::yield();
            continue;
        }
        maxUsed = std::max(maxUsed, ring.used());
        ASSERT_EQ(chunk.size(), sizes[k]) << "chunk " << k;
        for (size_t i = 0; i < chunk.size(); ++i)
            ASSERT_EQ(chunk[i], byteAt(at + i)) << "chunk " << k << " byte " << i;
        at += chunk.size();
        ring.popFront();
        ++k;
    }
    writer.join();
    EXPECT_TRUE(ring.empty());
    EXPECT_LE(maxUsed, ring.capacity());
}

TEST(ReceiveRing, AFullRingHoldsTheWriterUntilTheReaderMakesRoom)
{
    ReceiveRing ring(1024, 64);
    // Fill it: reads of up to 200 bytes until the writer would have to wait.
    size_t written = 0;
    while (ring.capacity() - ring.used() >= 200 + 8) {
        const std::span<uint8_t> room = ring.beginWrite(200);
        std::memset(room.data(), 0x5A, room.size());
        written += room.size();
        ring.commitWrite(room.size());
    }
    EXPECT_GT(written, 700u);

    std::atomic<bool> gotRoom{false};
    std::thread writer([&] {
        for (;;) {
            const std::span<uint8_t> room = ring.beginWrite(200);
            if (room.size() >= 64) {
                gotRoom = true;
                ring.commitWrite(room.size());
                return;
            }
            // Less than a useful read: the ring hands out what fits; take it and ask again.
            if (room.empty())
                return;
            ring.commitWrite(room.size());
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ring.writerWaits() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(ring.writerWaits(), 1u) << "the writer waits for room";
    EXPECT_FALSE(gotRoom) << "the writer went on into a full ring";
    while (!gotRoom) {
        if (!ring.front().empty())
            ring.popFront();
        std::this_thread::yield();
    }
    writer.join();
    EXPECT_LE(ring.used(), ring.capacity());
}

TEST(ReceiveRing, StoppingTheWriterEndsItsWaitAndClearDropsWhatWasPublished)
{
    ReceiveRing ring(1024, 64);
    // The writer fills the ring until it has to wait, then is stopped as a closing link would.
    std::atomic<bool> ended{false};
    std::thread writer([&] {
        for (;;) {
            const std::span<uint8_t> room = ring.beginWrite(64);
            if (room.empty())
                break;
            ring.commitWrite(room.size());
        }
        ended = true;
    });
    while (ring.writerWaits() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(ended);
    ring.stopWriter();
    writer.join();
    EXPECT_TRUE(ring.beginWrite(64).empty()); // stopped until resumed

    ring.resumeWriter();
    EXPECT_FALSE(ring.empty());
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_TRUE(ring.front().empty());
    // Room again after the clear, for a read as large as a quarter of the ring.
    EXPECT_GE(ring.beginWrite(256).size(), 64u);
}

} // namespace
