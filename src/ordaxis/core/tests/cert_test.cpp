// Certificate error texts and the expiry check.
#include "control_fixture.h"

#include "platform/messagebox.h"

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// The boxes answer No, so the question that follows code 6 does not go on to open the certificate
// path dialog, which nobody here would answer.
class CertTest : public ControlTest {
protected:
    void SetUp() override
    {
        makeControl();
        control->AddHWnd(platform::handleToInt(window.handle()));
    }
    TradeKernel& k() { return control->kernel(); }
    BusWindow window;
    platform::MessageBoxRecorder boxes{platform::IDNO};
};

} // namespace

TEST_F(CertTest, ErrorCodesBecomeTheirTexts)
{
    // Codes may share a text, as 5026 and 5028 do with 69. The last three have no text of their
    // own and fall back to 8; 5027 shows that the neighbours are single codes and not a range.
    const struct {
        int code;
        int text;
    } cases[] = {{1, 0}, {5, 4}, {7, 5}, {9, 7}, {11, 149}, {232, 155}, {1002, 33}, {1003, 34}, {3003, 36},
                 {3005, 38}, {3207, 45}, {5008, 53}, {5018, 62}, {5026, 69}, {5028, 69}, {5066, 94}, {5071, 96},
                 {5209, 108}, {5226, 113}, {5402, 120}, {5901, 121}, {7701, 122}, {7719, 138}, {8707, 140},
                 {9004, 144}, {9006, 145}, {10, 8}, {5027, 8}, {-3, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(k().CertErrorText(c.code), std::u16string(k().Texts.GetText(c.text))) << c.code;
    EXPECT_TRUE(window.codes.empty());

    // The system's texts read the same in every language; 6 also says the path is wrong.
    EXPECT_EQ(k().CertErrorText(5902), u"File Not Found");
    EXPECT_EQ(k().CertErrorText(5906), u"Access Denied, no right");
    // Code 6 returns the same text as an unknown code; only the bus event tells them apart.
    EXPECT_EQ(k().CertErrorText(6), std::u16string(k().Texts.GetText(8)));
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_CERTPATH}));
}

TEST_F(CertTest, ACertificateIsValidUntilItsExpiryTime)
{
    // The arguments are the expiry date and time, then the current date and time. A valid
    // certificate is announced and its expiry kept, without a message box.
    EXPECT_TRUE(k().CheckCertExpiry(20240105, 150000, 20240105, 93000));   // today, later
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_CERTEXPIRY}));
    EXPECT_EQ(k().CertExpiry[0], 20240105);
    EXPECT_EQ(k().CertExpiry[1], 150000);
    EXPECT_TRUE(boxes.calls().empty());

    EXPECT_FALSE(k().CheckCertExpiry(20240105, 93000, 20240105, 93000));   // the same time: expired
    // The date decides before the time: 235959 is later than 0, but the day before has already
    // passed.
    EXPECT_FALSE(k().CheckCertExpiry(20240104, 235959, 20240105, 0));
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, std::u16string(k().Texts.GetText(30)));
    // Still the one event of the valid certificate; an expired one shows a box and announces
    // nothing.
    EXPECT_EQ(window.codes.size(), 1u);
}
