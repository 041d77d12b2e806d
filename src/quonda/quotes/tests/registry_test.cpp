/*
 * Tests the registration side of the quotes: the bytes of a register frame, and a registry that
 * counts holders per kind, sends frames when the first holder comes or the last one goes, and
 * finds its records by code. The Registry fixture puts three symbols into basics tables, and the
 * recorder behind it keeps each sent frame as text, so most tests act on the registry and then
 * compare that list. Later tests save a registry to disk, load it into a second one and commit it.
 * Those need the environment variable TESSEL_TEST_SCRATCH to name a directory that can be written.
 */
#include "quotesfixture.h"

#include "quonda/quotes/registerframe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

using quotes::kBothKinds;
using quotestest::AddSymbol;
using quotestest::Printable;

namespace {

// Gives the text a frame should have, built by the same function whose bytes the next test pins
// down, so later tests can compare recorded frames without spelling them out.
std::string frameText(std::string_view code, int16_t exch, uint16_t sExch, int kind, bool closing)
{
    const std::vector<uint8_t> f = quotes::BuildRegisterFrame(code, exch, sExch, kind, closing);
    return Printable(f.data(), static_cast<int>(f.size()));
}

// The exchange goes out as its low byte, so 0x0102 is written as <02>. A sub exchange of 0xFFFF
// leaves the sexc item out, kNoKind leaves the ba5 item out, and the item after the code is 0 to
// register and -1 to close.
TEST(RegisterFrame, BytesOfEveryForm)
{
    struct Case {
        int16_t exch;
        uint16_t sExch;
        int kind;
        bool closing;
        const char* expected;
    } cases[] = {
        {1, 0xFFFF, 0, false, "<FF><01><01>2330,0,ba5=0,<EF><FE>"},
        {1, 0xFFFF, 1, false, "<FF><01><01>2330,0,ba5=1,<EF><FE>"},
        {2, 3, 0, false, "<FF><01><02>2330,0,ba5=0,sexc=3,<EF><FE>"},
        {0x0102, 0xFFFF, 0, true, "<FF><01><02>2330,-1,ba5=0,<EF><FE>"},
        {2, 3, quotes::kNoKind, true, "<FF><01><02>2330,-1,sexc=3,<EF><FE>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameText("2330", c.exch, c.sExch, c.kind, c.closing), c.expected) << c.expected;
}

// The fixture is a base class, so the tables, the registry and the recorded frames are members the
// tests use directly. SetUp adds symbols but registers none, which leaves the frame lists empty
// when a test begins.
class Registry : public ::testing::Test, protected quotestest::RegistryFixture {
protected:
    void SetUp() override
    {
        // The price table and the exchange info belong to exchange 1, the exchange of 2330 and
        // 1101. TXF sits on exchange 2 and has neither.
        quotestest::AddPriceTable(tables, 1, 1, 2);
        quotestest::AddExchangeInfo(tables, 1, 1700000000);
        tsmc = AddSymbol(tables, "2330", 1, 0xFFFF, "TSMC");
        // Sub exchange 4 is what puts "sexc=4" into this symbol's frames, while the other two
        // symbols have 0xFFFF and send no such item.
        sub = AddSymbol(tables, "1101", 1, 4, "Cement");
        future = AddSymbol(tables, "TXF", 2, 0xFFFF, "Index future");
    }
    _SINFO* tsmc = nullptr;
    _SINFO* sub = nullptr;
    _SINFO* future = nullptr;
};

// The holder count of kind 0 goes 1, 2, 1, 0, and a frame leaves at the step from 0 to 1 and at
// the step from 1 to 0. CloseSymbol returns true for the second of these steps alone.
TEST_F(Registry, OnlyFirstHolderRegistersAndOnlyLastCloses)
{
    _REGQUOTE* a = registry.RegSymbol2(tsmc, 0);
    _REGQUOTE* b = registry.RegSymbol2(tsmc, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(frames, (std::vector<std::string>{"<FF><01><01>2330,0,ba5=0,<EF><FE>"}));
    EXPECT_EQ(a->Holders0, 2);
    EXPECT_EQ(a->State, kRegSent);

    EXPECT_FALSE(registry.CloseSymbol(a, 0));
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_TRUE(registry.CloseSymbol(a, 0));
    EXPECT_EQ(frames.back(), "<FF><01><01>2330,-1,ba5=0,<EF><FE>");
    // A close without a holder must neither send a frame nor push the count below 0. A count of -1
    // would make the next registration look like something other than a first holder.
    EXPECT_FALSE(registry.CloseSymbol(a, 0));
    EXPECT_EQ(frames.size(), 2u);
    // The record stays and is reused by the next registration.
    EXPECT_EQ(registry.RegSymbol2(tsmc, 0), a);
    // The count was back at 0, so this registration is a first holder again and sends the third
    // frame.
    EXPECT_EQ(frames.size(), 3u);
}

// Registers with both kinds at once, then moves the two counts separately to show that neither
// affects the other's frames.
TEST_F(Registry, KindsCountApartAndBothKindsSendsTwoFrames)
{
    _REGQUOTE* r = registry.RegSymbol2(sub, kBothKinds);
    EXPECT_EQ(frames, (std::vector<std::string>{"<FF><01><01>1101,0,ba5=0,sexc=4,<EF><FE>",
                                                "<FF><01><01>1101,0,ba5=1,sexc=4,<EF><FE>"}));
    EXPECT_EQ(r->Holders0, 1);
    EXPECT_EQ(r->Holders1, 1);
    // Kind 1 now has two holders and kind 0 has one, so the first close of kind 0 below is its
    // last while the first close of kind 1 is not.
    registry.RegSymbol2(sub, 1);
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_TRUE(registry.CloseSymbol(r, 0));
    EXPECT_FALSE(registry.CloseSymbol(r, 1));
    // Kind 0 has no holder left here and kind 1 has one. The closing frame goes out for kind 1
    // although the result is false, so a caller cannot take false from a close of both kinds to
    // mean that nothing was sent.
    EXPECT_FALSE(registry.CloseSymbol(r, kBothKinds)); // closes kind 1's last holder, reports false
    EXPECT_EQ(frames.back(), "<FF><01><01>1101,-1,ba5=1,sexc=4,<EF><FE>");
    EXPECT_EQ(r->Holders0 + r->Holders1, 0);
    // Another kind closes without a ba5 item and counts nothing.
    EXPECT_TRUE(registry.CloseSymbol(r, 7));
    EXPECT_EQ(frames.back(), "<FF><01><01>1101,-1,sexc=4,<EF><FE>");
    EXPECT_FALSE(registry.CloseSymbol(nullptr, 0));
    EXPECT_EQ(registry.RegSymbol2(nullptr, 0), nullptr);
}

// Registering by exchange and code must find the symbol record and copy what belongs to it. The Dp
// of 2 and the FmtDeciamlPoint of 7 set by AddPriceTable come back as Decp and PrcValue, and the
// exchange info's AppDate comes back as ExcDate.
TEST_F(Registry, RegistrationTakesSymbolExchangeAndPriceTable)
{
    _REGQUOTE* r = registry.RegSymbol(1, 0xFFFF, u"2330", 0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->Code(), "2330");
    EXPECT_EQ(r->Info, tsmc);
    EXPECT_EQ(r->Decp, 2);
    EXPECT_EQ(r->PrcValue, 7);
    EXPECT_EQ(r->ExcDate, 1700000000);
    EXPECT_STREQ(r->Name, "TSMC");
    ASSERT_NE(r->HisUsers, nullptr);
    // A code without a symbol record gives null instead of an empty registration.
    EXPECT_EQ(registry.RegSymbol(1, 0xFFFF, u"9999", 0), nullptr);

    // Records keep their addresses while the table grows and is sorted again.
    registry.RegSymbol2(future, 0);
    registry.RegSymbol2(sub, 0);
    // With true as the last argument the sub exchange has to match as well. 1101 is registered
    // under sub exchange 4, so a search with 0 finds it below when the argument is left out and
    // gives null when it is true.
    EXPECT_EQ(registry.FindQuoteReg(1, 0xFFFF, "2330", nullptr, true), r);
    int position = -1;
    _REGQUOTE* found = registry.FindQuoteReg(1, 0, "1101", &position);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, registry.Table().GetAt(position));
    EXPECT_EQ(registry.FindQuoteReg(1, 0, "1101", nullptr, true), nullptr);
}

// GetHInfo treats sub exchange 0xFFFF as matching whatever the symbol has, which is why 1101 with
// sub exchange 4 is found by 0xFFFF and by 4 but not by 5. The main exchange has to match in
// either case.
TEST_F(Registry, LookupsAndBasicsData)
{
    int32_t index = -5;
    EXPECT_EQ(registry.GetHInfo(1, 0xFFFF, u"1101", &index), sub);
    EXPECT_EQ(tables.sinfo.GetAt(index), sub);
    EXPECT_EQ(registry.GetHInfo(1, 4, u"1101"), sub);
    EXPECT_EQ(registry.GetHInfo(1, 5, u"1101"), nullptr);
    EXPECT_EQ(registry.GetHInfo(2, 0xFFFF, u"2330"), nullptr);

    // Index -1 asks for the number of records, 3 for the symbols of SetUp, and an index from 0
    // asks for a record's handle. Index 3 is one past the last record and gives 0, as does table
    // number 7.
    EXPECT_EQ(registry.GetBasicsData(5, -1), 3);
    EXPECT_EQ(registry.GetBasicsData(5, 0), quotes::ToHandle(tables.sinfo.GetAt(0)));
    EXPECT_EQ(registry.GetBasicsData(5, 3), 0);
    EXPECT_EQ(registry.GetBasicsData(1, -1), 1);
    EXPECT_EQ(registry.GetBasicsData(7, 0), 0);
}

// The output array runs parallel to the input, so the null at position 1 leaves a null at position
// 1 and the later records keep their places. The result counts the entries registered, 3 of 4.
TEST_F(Registry, ArrayRegistrationSkipsNullEntries)
{
    _REGQUOTE* existing = registry.RegSymbol2(future, 0);
    // Drops the frame of the first TXF registration, so that the size checked at the end belongs
    // to the array call alone.
    frames.clear();
    _SINFO* infos[] = {tsmc, nullptr, future, sub};
    _REGQUOTE* out[4] = {};
    EXPECT_EQ(registry.RegSymbolS(infos, 4, 0, out), 3);
    EXPECT_NE(out[0], nullptr);
    EXPECT_EQ(out[1], nullptr);
    EXPECT_EQ(out[2], existing);
    EXPECT_EQ(existing->Holders0, 2);
    EXPECT_EQ(out[3]->Info, sub);
    EXPECT_EQ(frames.size(), 2u); // the future already had a holder
}

// Closing everything sends one closing frame for each kind of a held registration, whatever its
// counts: 2330 has two holders of kind 0 and none of kind 1, yet gets exactly one frame for each.
// TXF was closed beforehand and gets none.
TEST_F(Registry, CloseAllSendsBothKindsForEveryHeldRegistration)
{
    _REGQUOTE* a = registry.RegSymbol2(tsmc, 0);
    registry.RegSymbol2(tsmc, 0);
    _REGQUOTE* idle = registry.RegSymbol2(future, 1);
    registry.CloseSymbol(idle, 1);
    frames.clear();
    EXPECT_EQ(registry.CloseSymbolAll(), 0);
    EXPECT_EQ(frames, (std::vector<std::string>{"<FF><01><01>2330,-1,ba5=0,<EF><FE>",
                                                "<FF><01><01>2330,-1,ba5=1,<EF><FE>"}));
    EXPECT_EQ(a->Holders0 + a->Holders1, 0);
    EXPECT_EQ(a->Resend, 0);
}

// Registering an exchange again repeats the frames of the kinds held and leaves the holder counts
// alone. If it counted, the later closes would no longer reach 0 and the closing frame would never
// go out.
TEST_F(Registry, ReRegistrationSendsHeldKindsOnceWithoutCounting)
{
    _REGQUOTE* both = registry.RegSymbol2(tsmc, kBothKinds);
    registry.RegSymbol2(tsmc, 0);
    _REGQUOTE* one = registry.RegSymbol2(sub, 1);
    _REGQUOTE* other = registry.RegSymbol2(future, 0);
    frames.clear();
    registry.ReRegisterExchange(1);
    // The frames come in code order, 1101 before 2330, and not in the order of registration. Kind
    // 0 of 2330 has two holders and still gets one frame. TXF is on exchange 2 and is left out.
    EXPECT_EQ(frames, (std::vector<std::string>{"<FF><01><01>1101,0,ba5=1,sexc=4,<EF><FE>",
                                                "<FF><01><01>2330,0,ba5=0,<EF><FE>",
                                                "<FF><01><01>2330,0,ba5=1,<EF><FE>"}));
    EXPECT_EQ(both->Holders0, 2);
    EXPECT_EQ(both->Holders1, 1);
    EXPECT_EQ(one->Holders1, 1);
    EXPECT_EQ(other->Holders0, 1);
    // New holders after it count again as usual.
    registry.RegSymbol2(tsmc, 0);
    EXPECT_EQ(both->Holders0, 3);
    EXPECT_EQ(frames.size(), 3u);
    frames.clear();
    // -1 stands for all exchanges, so TXF joins: one frame for 1101, two for 2330 and one for TXF
    // make 4.
    registry.ReRegisterExchange(-1);
    EXPECT_EQ(frames.size(), 4u);
}

// A batch's registrations queue after every other frame, and so do, at a re-registration, the
// registrations that only batches hold: what windows show goes first. A further holder of
// quotes a batch registered asks for their frame to go ahead.
TEST_F(Registry, WhatOnlyBatchesHoldIsSentLaterAlsoWhenRegisteredAgain)
{
    // None of the three is registered yet, so each entry is a first holder and sends a frame, and
    // all three are marked Later.
    _SINFO* batch[] = {tsmc, sub, future};
    _REGQUOTE* out[3] = {};
    ASSERT_EQ(registry.RegSymbolS(batch, 3, 0, out), 3);
    EXPECT_EQ(later, frames);
    EXPECT_EQ(later.size(), 3u);
    EXPECT_TRUE(hastened.empty());

    registry.RegSymbol2(future, 0); // a window shows a batch member
    EXPECT_EQ(frames.size(), 3u);
    // TXF already has its holder from the batch, so no second frame is sent. The hastener is told
    // the text of the frame that may still be waiting, which has to equal the queued one for it to
    // be found.
    EXPECT_EQ(hastened, (std::vector<std::string>{frameText("TXF", 2, 0xFFFF, 0, false)}));
    registry.RegSymbol2(tsmc, 1); // another kind of a member: its own first holder
    EXPECT_EQ(frames.back(), frameText("2330", 1, 0xFFFF, 1, false));
    EXPECT_EQ(later.size(), 3u);

    frames.clear();
    later.clear();
    registry.ReRegisterExchange(-1);
    // The registrations a single call has touched go first, in code order, and 1101 follows
    // although its code is the smallest. Kind 0 of 2330 is held by the batch alone but goes ahead
    // with kind 1: the choice is made for the registration as a whole, not for each kind.
    EXPECT_EQ(frames, (std::vector<std::string>{frameText("2330", 1, 0xFFFF, 0, false), frameText("2330", 1, 0xFFFF, 1, false),
                                                frameText("TXF", 2, 0xFFFF, 0, false), frameText("1101", 1, 4, 0, false)}));
    EXPECT_EQ(later, (std::vector<std::string>{frameText("1101", 1, 4, 0, false)}));

    // Closed by its window and its batch alike, a registration is no longer shown: registered
    // again by a batch only, it waits behind the rest.
    registry.CloseSymbol(out[2], 0);
    // TXF has one holder from the batch and one from the single registration, so it takes two
    // closes to reach 0.
    registry.CloseSymbol(out[2], 0);
    ASSERT_EQ(out[2]->Holders0, 0);
    _SINFO* again[] = {future};
    // The result lands in out[0] and overwrites the pointer to 2330, while out[2] still points to
    // the TXF record.
    registry.RegSymbolS(again, 1, 0, out);
    frames.clear();
    later.clear();
    registry.ReRegisterExchange(2);
    EXPECT_EQ(later, (std::vector<std::string>{frameText("TXF", 2, 0xFFFF, 0, false)}));
}

// The cache works in a fixed order: Load brings back the saved records, registrations made after
// it mark those still wanted, and Commit drops the rest. Here 2330 and 1101 are saved, 2330 alone
// is registered again, and 1101 goes.
TEST_F(Registry, CachedRegistrationsComeBackAndUnusedOnesAreDropped)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    std::filesystem::create_directories(scratch);
    const std::string path = std::string(scratch) + "/RegQuote.dat";
    registry.RegSymbol2(tsmc, 0);
    registry.RegSymbol2(sub, 1);
    ASSERT_TRUE(registry.Save(path));

    // A second registry with its own tables stands for the next run of the program. Its symbol
    // records have other addresses, so a loaded registration must be tied to them afresh, which
    // the check of Info against nextTsmc shows.
    quotestest::RegistryFixture next;
    _SINFO* nextTsmc = AddSymbol(next.tables, "2330", 1, 0xFFFF, "TSMC");
    AddSymbol(next.tables, "1101", 1, 4, "Cement");
    _REGQUOTE* before = next.registry.RegSymbol2(nextTsmc, 1);   // replaced by the load
    ASSERT_TRUE(next.registry.Load(path));
    ASSERT_EQ(next.registry.Table().GetCount(), 2);
    _REGQUOTE* loaded = next.registry.FindQuoteReg(1, 0xFFFF, "2330", nullptr, true);
    ASSERT_NE(loaded, nullptr);
    _REGQUOTE* dropped = next.registry.FindQuoteReg(1, 4, "1101", nullptr, true);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(next.registry.IsRegistration(quotes::ToHandle(loaded)));
    EXPECT_TRUE(next.registry.IsRegistration(quotes::ToHandle(dropped)));
    // The load frees the earlier record, and a new one may be given the same address. The old
    // pointer is therefore compared but not followed, and its handle is checked only if no loaded
    // record took its place.
    if (before != loaded && before != dropped) {
        EXPECT_FALSE(next.registry.IsRegistration(quotes::ToHandle(before)));
    }
    EXPECT_EQ(loaded->Info, nextTsmc);
    EXPECT_STREQ(loaded->Name, "TSMC");
    EXPECT_EQ(loaded->Holders0, 1); // counts are those saved

    next.registry.RegSymbol2(nextTsmc, 0);
    next.registry.Commit();
    ASSERT_EQ(next.registry.Table().GetCount(), 1);
    // Commit removes records around the kept one without moving it, so pointers taken between Load
    // and Commit stay good for the registrations that survive.
    EXPECT_EQ(next.registry.Table().GetAt(0), loaded);
    EXPECT_TRUE(next.registry.IsRegistration(quotes::ToHandle(loaded)));
    EXPECT_FALSE(next.registry.IsRegistration(quotes::ToHandle(dropped)));

    // A load that finds no file reports false and leaves the present table and its handles as they
    // were.
    EXPECT_FALSE(next.registry.Load(path + ".missing"));
    EXPECT_EQ(next.registry.Table().GetCount(), 1);
    EXPECT_TRUE(next.registry.IsRegistration(quotes::ToHandle(loaded)));
}

// Quote frames find their registration through an index by exchange and code; it must give
// what the search of the code order gives, through every change of the table.
TEST_F(Registry, QuoteIndexAgreesWithTheCodeOrderThroughEveryChange)
{
    // The last four: as long as an index slot keeps in place, longer, and two alike in all it keeps.
    const char* codes[] = {"2330", "1101", "TXF", "0050", "2330A", "ABCDEFGHIJKLM", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMX",
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    // Compares the two ways to a record for each pair of exchange and code, registered or not, so
    // a wrong hit shows as well as a miss. Positions are compared on a hit only, since a miss
    // gives none to compare.
    auto agree = [&](quotes::QuoteRegistry& r, const char* when) {
        // Nothing is registered under 3 or 0x101. 0x101 has the same low byte as 1, so an index
        // keyed by that byte alone would mix the two up.
        for (uint16_t exch : {1, 2, 3, 0x101}) {
            for (const char* code : codes) {
                int expectedAt = -1, foundAt = -1;
                _REGQUOTE* expected = r.FindQuoteReg(exch, 0, code, &expectedAt, false);
                EXPECT_EQ(r.FindForQuote(exch, code, &foundAt), expected) << when << " " << exch << " " << code;
                if (expected != nullptr) {
                    EXPECT_EQ(foundAt, expectedAt) << when << " " << exch << " " << code;
                }
            }
        }
    };
    agree(registry, "empty");
    // One code under several exchange pairs: the frame carries only the main exchange.
    _SINFO* tsmcOtc = AddSymbol(tables, "2330", 1, 4, "TSMC OTC");
    _SINFO* tsmcFut = AddSymbol(tables, "2330", 2, 0xFFFF, "TSMC future");
    _SINFO* etf = AddSymbol(tables, "0050", 1, 0xFFFF, "ETF");
    // 2330 is registered under (1, 4) first and under (1, 0xFFFF) two steps later. Both answer to
    // exchange 1, and the index has to choose the same one as the code order each time.
    registry.RegSymbol2(tsmcOtc, 0);
    agree(registry, "one");
    registry.RegSymbol2(future, 0);
    registry.RegSymbol2(tsmc, 0);
    agree(registry, "three");
    _SINFO* batch[] = {etf, tsmcFut, sub, nullptr};
    _REGQUOTE* out[4];
    registry.RegSymbolS(batch, 4, 0, out);
    agree(registry, "batch");
    // ABCDEFGHIJKLMN is not registered at any point. It shares its first 13 characters and its
    // length with ABCDEFGHIJKLMX, so it must still give null once that code is in the table.
    for (const char* code : {"ABCDEFGHIJKLMX", "ABCDEFGHIJKLM", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        registry.RegSymbol2(AddSymbol(tables, code, 1, 0xFFFF, "long"), 0);
        agree(registry, code);
    }
    EXPECT_EQ(registry.FindForQuote(1, "99"), nullptr);
    // A code far longer than any registered one must come out as not found.
    EXPECT_EQ(registry.FindForQuote(1, std::string(300, '2')), nullptr);

    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    std::filesystem::create_directories(scratch);
    const std::string path = std::string(scratch) + "/RegQuoteIndex.dat";
    ASSERT_TRUE(registry.Save(path));
    quotestest::RegistryFixture next;
    // Just two of the saved symbols exist in these tables, so the load also brings back
    // registrations whose symbol is absent, and the index has to cover them too.
    AddSymbol(next.tables, "2330", 1, 4, "TSMC OTC");
    _SINFO* nextEtf = AddSymbol(next.tables, "0050", 1, 0xFFFF, "ETF");
    ASSERT_TRUE(next.registry.Load(path));
    agree(next.registry, "loaded");
    next.registry.RegSymbol2(nextEtf, 0);
    next.registry.Commit(); // the others were not registered again: dropped
    ASSERT_EQ(next.registry.Table().GetCount(), 1);
    agree(next.registry, "committed");
    // Both registrations of 2330 under exchange 1 are gone after the commit, and the index must
    // not keep an entry that leads to a dropped record.
    EXPECT_EQ(next.registry.FindForQuote(1, "2330"), nullptr);
}

// FetchAhead is shown the keys of coming frames, and FindForQuote may then use what was found for
// them. The test checks that this changes no answer: not when keys are asked out of turn, not when
// the table changes in between, and not when the bytes under a key change.
TEST_F(Registry, FramesLookedUpAheadResolveAsWithoutThroughChangesAndReusedBuffers)
{
    registry.RegSymbol2(tsmc, 0);
    registry.RegSymbol2(future, 0);
    _SINFO* option = AddSymbol(tables, "TXO17000L5-W4A", 2, 0xFFFF, "Option"); // longer than a slot keeps
    registry.RegSymbol2(option, 0);
    // Codes in one buffer, as frames of a piece lie: 2330, TXF, 9999 (not registered), the option.
    char piece[] = "2330TXF9999TXO17000L5-W4A";
    // The views point into piece itself, at offsets 0, 4, 7 and 11, so that the memcpy calls
    // further down change the codes under them.
    const std::string_view a(piece, 4), b(piece + 4, 3), none(piece + 7, 4), longCode(piece + 11, 14);
    using Key = quotes::QuoteRegistry::QuoteKey;
    const Key keys[] = {{1, a, 0}, {2, b, 0}, {1, none, 0}, {2, longCode, 1}};
    // The views have no terminating null, so the code is copied into a string before it goes to
    // the search that takes a C string.
    auto expected = [&](uint16_t exch, std::string_view code) {
        return registry.FindQuoteReg(exch, 0, std::string(code).c_str());
    };

    registry.FetchAhead(keys, 4);
    int position = -1;
    // Without these checks the comparisons below could pass by finding null on both sides.
    ASSERT_NE(expected(1, a), nullptr);
    ASSERT_NE(expected(2, b), nullptr);
    ASSERT_NE(expected(2, longCode), nullptr);
    EXPECT_EQ(registry.FindForQuote(1, a, &position), expected(1, a));
    EXPECT_EQ(registry.Table().GetAt(position), expected(1, a));
    EXPECT_EQ(registry.FindForQuote(2, b), expected(2, b));
    EXPECT_EQ(registry.FindForQuote(2, longCode, &position), expected(2, longCode));
    EXPECT_EQ(registry.Table().GetAt(position), expected(2, longCode));
    EXPECT_EQ(registry.FindForQuote(1, a), expected(1, a)); // passed already: looked up afresh
    EXPECT_EQ(registry.FindForQuote(1, none), nullptr);
    EXPECT_EQ(registry.FindForQuote(1, b), nullptr);        // same bytes, another exchange

    // A registration between the look-ahead and the frame reorders the table.
    registry.FetchAhead(keys, 3);
    // "0001" sorts before the codes registered so far and moves each of them one place on, so a
    // position remembered by FetchAhead would now name the wrong record.
    _SINFO* first = AddSymbol(tables, "0001", 1, 0xFFFF, "first");
    registry.RegSymbol2(first, 0);
    EXPECT_EQ(registry.FindForQuote(1, a, &position), expected(1, a));
    EXPECT_EQ(registry.Table().GetAt(position), expected(1, a));
    EXPECT_EQ(registry.FindForQuote(2, b), expected(2, b));

    // The buffer is reused for other frames before the ones shown were resolved.
    registry.FetchAhead(keys, 3);
    std::memcpy(piece, "0001", 4);
    // The view a now reads "0001". The answer has to follow the bytes as they are at the time of
    // the call, not those seen by FetchAhead, which were 2330.
    EXPECT_EQ(registry.FindForQuote(1, a), expected(1, "0001"));
    std::memcpy(piece + 4, "TXG", 3);
    EXPECT_EQ(registry.FindForQuote(1, b), nullptr);
    EXPECT_EQ(registry.FindForQuote(1, none), nullptr);
}

} // namespace

// One registration at a time, codes of every length in no order: each new record goes to its
// place by code, and the saved table (whose part sizes come from the mirrors) loads them all back.
TEST_F(Registry, RegistrationsOneByOneKeepTheCodeOrderAndTheSavedSizes)
{
    std::vector<std::string> codes;
    // 7919 shares no factor with 1000, so the 60 numbers differ, and up to three letters follow: i
    // = 0 gives "0", i = 1 gives "919A" and i = 2 gives "838AA".
    for (int i = 0; i < 60; ++i)
        codes.push_back(std::to_string((i * 7919) % 1000) + std::string(i % 4, 'A'));
    std::vector<_SINFO*> infos;
    // The symbols are all in place before the first registration, so the loop after this one
    // changes the registry's table alone.
    for (const std::string& code : codes)
        infos.push_back(AddSymbol(tables, code.c_str(), 1, 0xFFFF, "Stock"));
    for (_SINFO* info : infos)
        ASSERT_NE(registry.RegSymbol2(info, 0), nullptr);
    const auto& table = registry.Table();
    ASSERT_EQ(table.GetCount(), static_cast<int>(codes.size()));
    // strcmp compares as text and not as numbers, so "15" would come after "100". The table must
    // be in this order for a search by code to work.
    for (int i = 1; i < table.GetCount(); ++i)
        EXPECT_LE(std::strcmp(table.GetAt(i - 1)->Code(), table.GetAt(i)->Code()), 0) << i;

    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    ASSERT_NE(scratch, nullptr);
    std::filesystem::create_directories(scratch);
    const std::string path = std::string(scratch) + "/RegOneByOne.dat";
    ASSERT_TRUE(registry.Save(path));
    // No symbols are added to these tables, so the load has to bring back each registration by its
    // saved code alone.
    quotestest::RegistryFixture next;
    ASSERT_TRUE(next.registry.Load(path));
    ASSERT_EQ(next.registry.Table().GetCount(), table.GetCount());
    for (const std::string& code : codes)
        EXPECT_NE(next.registry.FindQuoteReg(1, 0xFFFF, code.c_str(), nullptr, false), nullptr) << code;
    // Every registration is one, in its own registry only; nor is 0 or an address inside one.
    for (int i = 0; i < table.GetCount(); ++i) {
        // Both registries are alive here, so no record of one can have the address of a record of
        // the other, and a handle accepted by the wrong registry would be a real mistake.
        const int64_t h = quotes::ToHandle(table.GetAt(i));
        EXPECT_TRUE(registry.IsRegistration(h)) << i;
        EXPECT_FALSE(registry.IsRegistration(h + 8)) << i;
        EXPECT_FALSE(next.registry.IsRegistration(h)) << i;
        EXPECT_TRUE(next.registry.IsRegistration(quotes::ToHandle(next.registry.Table().GetAt(i)))) << i;
    }
    EXPECT_FALSE(registry.IsRegistration(0));
}
