// The slot arena: block sizes by class, reuse of a released block by its own class only, blocks
// on cache lines, and slots that move between arena blocks, the heap and the room their record
// keeps for them as they grow and shrink.
#include "quonda/basics/bufslot.h"
#include "quonda/basics/slotarena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(SlotArena, ClassesRoundUpAndLargeBlocksKeepTheirSize)
{
    const std::pair<std::size_t, std::size_t> cases[] = {
        {1, 16}, {16, 16}, {17, 32}, {500, 512}, {512, 512}, {513, 640}, {4000, 4096}, {4096, 4096}, {4097, 4097}, {100000, 100000}};
    for (const auto& [asked, given] : cases)
        EXPECT_EQ(slotarena::BlockSize(asked), given) << asked;
}

TEST(SlotArena, AReleasedBlockServesItsOwnClassNext)
{
    std::uint8_t* a = slotarena::Allocate(200);
    std::uint8_t* b = slotarena::Allocate(200);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
    a[0] = 1, a[207] = 2;   // the whole class size is usable
    slotarena::Release(a, slotarena::BlockSize(200));
    std::uint8_t* other = slotarena::Allocate(40);   // another class does not take it
    EXPECT_NE(other, a);
    std::uint8_t* again = slotarena::Allocate(193);   // same class (208 bytes)
    EXPECT_EQ(again, a);
    for (std::uint8_t* p : {again, b})
        slotarena::Release(p, slotarena::BlockSize(200));
    slotarena::Release(other, slotarena::BlockSize(40));
}

TEST(SlotArena, ASlotKeepsItsBytesAsItGrowsOutOfTheArenaAndBack)
{
    _BUFSLOT slot{};
    const std::string small(30, 's'), large(6000, 'L'), medium(700, 'm');
    for (const std::string* text : {&small, &large, &medium, &small}) {
        ASSERT_NE(slot.Set(text->size(), text->data()), nullptr);
        EXPECT_EQ(std::string(slot.Text()), *text);
        EXPECT_EQ(slot.Size(), text->size());
        EXPECT_GE(slot.Capacity(), text->size() + 1);
    }
    EXPECT_EQ(slot.Capacity(), 6001u) << "a smaller text stays in the block it fits";
    slot.Free();
    EXPECT_TRUE(slot.Empty());
}

TEST(SlotArena, LineBlocksStartOnALineAndAreReusedByTheirClass)
{
    EXPECT_EQ(slotarena::LineBlockSize(1), 64u);
    EXPECT_EQ(slotarena::LineBlockSize(216), 256u);
    EXPECT_EQ(slotarena::LineBlockSize(1280), 1280u);
    std::uint8_t* blocks[5];
    for (std::uint8_t*& b : blocks) {
        b = slotarena::AllocateLines(1280);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % slotarena::kLine, 0u);
        std::memset(b, 7, 1280);
    }
    std::uint8_t* odd = slotarena::AllocateLines(100); // a block of another class keeps the lines too
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(odd) % slotarena::kLine, 0u);
    slotarena::ReleaseLines(blocks[2], slotarena::LineBlockSize(1280));
    EXPECT_EQ(slotarena::AllocateLines(1200), blocks[2]);
    EXPECT_EQ(slotarena::AllocateLines(5000), nullptr);
    for (std::uint8_t* b : blocks)
        slotarena::ReleaseLines(b, slotarena::LineBlockSize(1280));
    slotarena::ReleaseLines(odd, slotarena::LineBlockSize(100));
}

// A slot given room writes there while its bytes fit, keeps the room when freed, and moves to a
// block of its own (leaving the room alone) when they outgrow it; bytes that never fit stay put.
TEST(SlotArena, ASlotWritesInItsRoomWhileItFits)
{
    alignas(16) std::uint8_t room[64 + 1];
    room[64] = 0xAB; // beyond the room: never written
    _BUFSLOT slot{};
    const std::string fits(40, 'f'), exact(63, 'e'), grown(64, 'g');
    ASSERT_NE(slot.Set(fits.size(), fits.data()), nullptr); // an owned block first: moved in
    slot.UseRoom(room, 64);
    EXPECT_EQ(slot.data, room);
    EXPECT_TRUE(slot.InRoom());
    EXPECT_EQ(std::string(slot.Text()), fits);
    ASSERT_EQ(slot.Set(exact.size(), exact.data()), room);
    EXPECT_EQ(std::string(slot.Text()), exact);
    slot.Free();
    EXPECT_TRUE(slot.Empty());
    EXPECT_EQ(slot.data, room);
    EXPECT_STREQ(slot.Text(), "");
    ASSERT_NE(slot.Set(grown.size(), grown.data()), nullptr);
    EXPECT_NE(slot.data, room);
    EXPECT_FALSE(slot.InRoom());
    EXPECT_EQ(std::string(slot.Text()), grown);
    EXPECT_EQ(room[64], 0xAB);

    alignas(16) std::uint8_t small[16];
    slot.UseRoom(small, sizeof small); // 65 bytes do not fit: the slot stays in its block
    EXPECT_NE(slot.data, small);
    EXPECT_EQ(std::string(slot.Text()), grown);
    slot.Free();
    EXPECT_EQ(slot.data, nullptr);
}

} // namespace
