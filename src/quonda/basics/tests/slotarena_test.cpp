// The slot arena: block sizes by class, reuse of a released block by its own class only, and
// slots that move between arena blocks and the heap as they grow and shrink.
#include "quonda/basics/bufslot.h"
#include "quonda/basics/slotarena.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
