// The order book's record pool: pieces never overlap (also across block ends), a piece handed
// back serves the next take of its size only, and sizes above the pooled ones still work.
#include "brokel/order_record.h"
#include "brokel/record_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(RecordPool, PiecesAreDistinctAcrossBlocksAndReusedOnlyForTheirSize) {
    brokel::RecordPool pool;
    constexpr std::size_t kSize = sizeof(brokel::OrderRecord);
    std::vector<unsigned char*> pieces;
    for (int i = 0; i < 8000; ++i) { // about three blocks
        auto* piece = static_cast<unsigned char*>(pool.take(kSize));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(brokel::OrderRecord), 0u);
        std::memset(piece, i & 0xff, kSize);
        pieces.push_back(piece);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const unsigned char mark = static_cast<unsigned char>(i & 0xff);
        ASSERT_EQ(pieces[i][0], mark) << i;
        ASSERT_EQ(pieces[i][kSize - 1], mark) << i;
    }

    pool.give(pieces[17], kSize);
    pool.give(pieces[18], kSize);
    void* small = pool.take(64);
    EXPECT_NE(small, pieces[17]);
    EXPECT_NE(small, pieces[18]);
    EXPECT_EQ(pool.take(kSize), pieces[18]) << "the last piece handed back comes first";
    EXPECT_EQ(pool.take(kSize), pieces[17]);

    constexpr std::size_t kLarge = 64 * 1024;
    auto* large = static_cast<unsigned char*>(pool.take(kLarge));
    std::memset(large, 0x5a, kLarge);
    EXPECT_EQ(pieces[100][0], 100);
    pool.give(large, kLarge);
}

TEST(RecordPool, RowsOfAnEntryGrowAndCopyInThePool) {
    brokel::RecordPool pool;
    brokel::OrderEntry entry(&pool, brokel::OrderRecord{});
    for (int i = 0; i < 40; ++i) { // past the pooled sizes, into the heap
        brokel::OrderRecord row;
        row.tqty = i;
        row.setMsg("row " + std::to_string(i) + " with a message longer than a short string");
        entry.Actions.push_back(row);
    }
    brokel::RecordRows copy = entry.Actions;
    entry.Actions.erase(entry.Actions.begin(), entry.Actions.begin() + 20);
    ASSERT_EQ(copy.size(), 40u);
    ASSERT_EQ(entry.Actions.size(), 20u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(copy[static_cast<std::size_t>(i)].tqty, i);
    EXPECT_EQ(entry.Actions.front().Msg, "row 20 with a message longer than a short string");
}

} // namespace
