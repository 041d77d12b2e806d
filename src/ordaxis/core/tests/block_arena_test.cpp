// The block arena the report rows come from: reuse, chunks mapped and given back, threads.
#include "ordaxis/core/block_arena.h"
#include "ordaxis/core/trading_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

using namespace ordaxis;

TEST(BlockArena, BlocksAreAlignedApartAndAFreedOneIsHandedOutAgain)
{
    BlockArena arena(100);
    EXPECT_EQ(arena.blockSize(), 112u);
    std::vector<char*> blocks;
    for (int i = 0; i < 50; ++i) {
        auto* block = static_cast<char*>(arena.allocate());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        std::memset(block, i, arena.blockSize());   // the whole block is usable
        blocks.push_back(block);
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(blocks[static_cast<std::size_t>(i)][111], static_cast<char>(i)) << "block " << i << " was overwritten";
    EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), blocks.size());
    arena.deallocate(blocks[7]);
    EXPECT_EQ(arena.allocate(), blocks[7]);
    arena.deallocate(nullptr);
    EXPECT_EQ(arena.chunkCount(), 1u);
}

TEST(BlockArena, AChunkGoesBackWhenItsLastBlockIsFreedButTheOneBeingFilledStays)
{
    BlockArena arena(4000);
    const std::size_t perChunk = arena.blocksPerChunk();
    ASSERT_GT(perChunk, 100u);
    std::vector<void*> first, second;
    for (std::size_t i = 0; i < perChunk; ++i)
        first.push_back(arena.allocate());
    EXPECT_EQ(arena.chunkCount(), 1u);
    second.push_back(arena.allocate());   // the first chunk is full
    EXPECT_EQ(arena.chunkCount(), 2u);

    // A freed block of the full chunk is used once the filling chunk runs out.
    arena.deallocate(first[3]);
    for (std::size_t i = 1; i < perChunk; ++i)
        second.push_back(arena.allocate());
    EXPECT_EQ(arena.chunkCount(), 2u);
    EXPECT_EQ(arena.allocate(), first[3]);
    EXPECT_EQ(arena.chunkCount(), 2u);

    // The first chunk is the one being filled now: emptied, the second one is given back and
    // the first one stays mapped.
    for (void* block : second)
        arena.deallocate(block);
    EXPECT_EQ(arena.chunkCount(), 1u);
    for (void* block : first)
        arena.deallocate(block);
    EXPECT_EQ(arena.chunkCount(), 1u);
    // Made and dropped over and over, a block maps nothing new.
    for (int i = 0; i < 1000; ++i)
        arena.deallocate(arena.allocate());
    EXPECT_EQ(arena.chunkCount(), 1u);
}

TEST(BlockArena, ThreadsNeverShareABlock)
{
    BlockArena arena(64);
    constexpr int kThreads = 4, kBlocks = 20000;
    std::vector<std::vector<void*>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&arena, &mine = taken[static_cast<std::size_t>(t)]] {
            for (int i = 0; i < kBlocks; ++i) {
                mine.push_back(arena.allocate());
                if (i % 3 == 0) {
                    arena.deallocate(mine.back());
                    mine.pop_back();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::set<void*> all;
    std::size_t count = 0;
    for (const auto& mine : taken) {
        all.insert(mine.begin(), mine.end());
        count += mine.size();
    }
    EXPECT_EQ(all.size(), count);
}

TEST(BlockArena, ReportRowsComeFromTheArenaAndKeepTheirLongTexts)
{
    // A row's long text lives on the heap: the arena's chunks must keep it reachable (the leak
    // checker of the sanitizer build would report it otherwise) and deleting the row frees it.
    auto row = std::make_unique<tagORDERREPORT>();
    const std::string longText(200, 'x');
    row->Msg.Assign(longText.c_str());
    std::vector<std::unique_ptr<tagORDERREPORT>> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back(std::make_unique<tagORDERREPORT>());
    EXPECT_EQ(row->Msg.view(), longText);
    EXPECT_EQ(rows.back()->KeyNo.view(), "--");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(rows.back().get()) % 16, 0u);
}
