// The last server message read field by field.
#include "auxfixture.h"

#include "quonda/auxobjects/nmessage.h"

using namespace quonda;
using platform::Variant;

namespace {

// Wraps body in a five-byte header and a closing 0xFE, then stores the size of the whole frame in
// byte 1, which must wait until everything is appended. For "cnt=-1," that is 5 + 7 + 1 = 13; a
// frame has to stay within 255 bytes to fit.
QByteArray MessageFrame(const QByteArray& body)
{
    // The explicit 5 is needed because the second byte is zero and would end a plain C string.
    QByteArray f("\xFF\x00\x01\x0C\x0D", 5);
    f += body;
    f += '\xFE';
    f[1] = static_cast<char>(f.size());
    return f;
}

class NMessageTest : public auxtest::AuxTest {
protected:
    void SetUp() override
    {
        AuxTest::SetUp();
        msg = make(CNMessage::kClsid);
    }
    Variant value(int32_t id) { return msg->call(nmessage::kGetValue, {Variant(id)}); }
    std::unique_ptr<platform::Dispatch> msg;
};

TEST_F(NMessageTest, FieldsOfTheLastMessageWithItsBodyJoined)
{
    EXPECT_EQ(value(77).type(), platform::VT_BSTR); // before any message: empty texts
    EXPECT_EQ(value(77).toBstr(), u"");

    // The cnt=0 frame brings the fields, each msg frame one piece of the body, and cnt=-1 comes
    // last.
    hand(MessageFrame("cnt=0,msgtp=2,msgid=M1,sbj=Notice,sndd=20261212,exprd=20261231,sbjid=S9,kusrcn=ann,"));
    hand(MessageFrame("msg=first part ,"));
    hand(MessageFrame("msg=second part,"));
    hand(MessageFrame("cnt=-1,"));

    EXPECT_EQ(value(64).type(), platform::VT_I4);
    EXPECT_EQ(value(64).toInt64(), 2);
    const std::pair<int32_t, const char16_t*> texts[] = {{65, u"M1"},       {66, u"20261231"}, {68, u"ann"},
                                                         {69, u"20261212"}, {73, u"S9"},       {75, u"Notice"},
                                                         {77, u"first part second part"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(value(id).toBstr(), text) << id;
    for (int32_t id : {0, 67, 74, 76, 78}) EXPECT_EQ(value(id).type(), platform::VT_NULL) << id;

    msg->put(nmessage::kOcxHandle, Variant(int64_t{0}));
    EXPECT_EQ(value(64).type(), platform::VT_NULL);
}

} // namespace
