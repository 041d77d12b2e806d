// Classification group members and server messages.
#include "quonda/basics/classify.h"
#include "quonda/basics/xtime.h"
#include "quonda/textrecord.h"

#include "server_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace basics;
using basicstest::serverFrame;

// Sets up one known group and records what Classify sends and announces. The tables are declared
// first because classify works on them by reference.
struct ClassifyTest : ::testing::Test {
    BasicsTables tables;
    std::vector<std::string> sent;
    std::vector<std::pair<int, int>> notices;
    Classify classify{tables,
                      {[this](const uint8_t* f, int n) { sent.emplace_back(reinterpret_cast<const char*>(f), size_t(n)); },
                       [this](int m, int s, int64_t, int) { notices.emplace_back(m, s); }},
                      &quonda::NextKeyValue};
    _QTEGRP* group = nullptr;

    void SetUp() override
    {
        group = tables.qtegrp.Add();
        group->Exch = 1;
        group->GrpTp = 1;
        group->GrpId = 7;
        tables.qtegrp.SetPart(-1, 0, 0, "semiconductors");
    }
    // The handle is the address of the group record as a number, so the record must stay where it
    // is as long as an answer may come back for it.
    int64_t handle() const { return reinterpret_cast<int64_t>(group); }
    // Subtype 14 carries group members; the others go to the message part. These frames have no
    // symbol text, so the type byte is at offset 3.
    void give(int subType, const std::string& body)
    {
        const std::vector<uint8_t> f = serverFrame(1, 12, subType, body);
        if (subType == 14)
            classify.ResolveClassify(f.data(), f.data() + 3, int(f.size()));
        else
            classify.ResolveServerMessage(f.data(), f.data() + 3, int(f.size()));
    }
};

TEST_F(ClassifyTest, MembersOfAnAskedGroupAreKeptAndAnnounced)
{
    EXPECT_EQ(classify.RegClassify(handle()), handle());
    ASSERT_EQ(sent.size(), 1u);
    // The handle goes out as cpos and comes back as hid, which ties an answer to its group. The
    // time is 0 because no answer is kept yet.
    EXPECT_NE(sent[0].find("grptp=1,sgrp=0,grpid=7,cpos=" + std::to_string(handle()) + ",xtime=0,qte=N,"), std::string::npos);
    EXPECT_TRUE(notices.empty()) << "never answered: no notice at once";

    // Each member is exchange:sub-exchange:code: and ends with a bar. The third lacks the colon
    // after its code.
    give(14, "hid=" + std::to_string(handle()) + ",cnt=1,sno=1:65535:2330:|1:4:6488:|1:2:cut|,xtime=20240102090000,");
    const _CLASSIFY* c = classify.Find(*group);
    ASSERT_NE(c, nullptr);
    // Two members of 24 bytes each plus one make 49.
    ASSERT_EQ(c->Symbols.length, 2 * 24 + 1) << "an entry without its last colon is not taken";
    const auto* refs = reinterpret_cast<const _SYMBASE*>(c->Symbols.data);
    EXPECT_STREQ(refs[0].Symbol, "2330");
    EXPECT_EQ(refs[1].sExch, 4);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], std::make_pair(12, 14));

    classify.RegClassify(handle());
    EXPECT_EQ(notices.size(), 2u) << "a kept answer is announced at once";
    // The second request carries the time of the kept answer instead of 0.
    EXPECT_NE(sent[1].find("xtime=20240102090000,"), std::string::npos);
}

TEST_F(ClassifyTest, AnAnswerNamingAnotherAddressIsIgnored)
{
    // An address that matches no group gives 0 and sends nothing.
    EXPECT_EQ(classify.RegClassify(handle() + 8), 0) << "not a group of the table";
    EXPECT_TRUE(sent.empty());
    // The handle is right, but this test has not registered the group, so the answer is dropped.
    give(14, "hid=" + std::to_string(handle()) + ",cnt=1,sno=1:65535:2330:|,xtime=20240102090000,");
    EXPECT_EQ(tables.classify.GetCount(), 0) << "never asked for";
    give(14, "hid=12345678,cnt=1,sno=1:65535:2330:|,xtime=20240102090000,");
    EXPECT_EQ(tables.classify.GetCount(), 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ClassifyTest, ServerMessagesAreJoinedAndAnnouncedOnce)
{
    // A count of 0 opens a message; the texts that follow are appended until a count of -1 closes
    // and announces it.
    give(13, "cnt=0,msgtp=2,msgid=M1,sbj=Notice,");
    give(13, "msg=first part ,");
    give(13, "msg=second part ,");
    give(13, "msg=end,sbj=,");
    EXPECT_TRUE(notices.empty());
    give(13, "cnt=-1,");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], std::make_pair(12, 13));
    // The parts are joined as they come, with their trailing spaces kept and no separator added.
    EXPECT_STREQ(classify.Message().Msg.Text(), "first part second part end");
    EXPECT_STREQ(classify.Message().Sbj.Text(), "Notice") << "an empty value leaves the field";
    EXPECT_EQ(classify.Message().MsgTp, 2);
    // Opening the next message empties the text of the previous one.
    give(13, "cnt=0,");
    EXPECT_TRUE(classify.Message().Msg.Empty());
}

} // namespace
