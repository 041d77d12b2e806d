// The data centre's typed calls as a window makes them: arrays in and out of the control's
// address-taking members, the calls a closed or missing registration makes, and the format read
// of a fraction price.
#include "quonda/drivers/quondactrl_ids.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/drivers/registration_calls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Args;
using platform::Variant;

// Turns a 64-bit address argument back into a typed pointer, the reverse of what the calls do when
// they pass an array.
template <class T>
T* at(const Variant& v)
{
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(v.toInt64()));
}

// A data-centre control that registers handle h as h * 10 and finds "2330" as commodities 7 and 9.
class ControlStandIn : public platform::Dispatch {
public:
    // Registrations closed so far, in call order; a skipped close leaves no entry.
    std::vector<std::int64_t> closed;
    // One entry per list registration, so its size also counts the calls made.
    std::vector<std::uint16_t> kinds;

    ControlStandIn()
    {
        // Arguments in order: address of the handles, their number, the kind, address of the
        // results. The handler writes straight into the caller's vector.
        addMethod(quonda::quondactrl::kRegSymbolS, 4, [this](Args a) {
            const auto* in = at<const std::int64_t>(a[0]);
            auto* out = at<std::int64_t>(a[3]);
            kinds.push_back(std::uint16_t(a[2].toInt64()));
            // A handle of 0 gives 0 * 10 = 0, which matches the rule that such a handle gets no
            // registration.
            for (std::int64_t i = 0; i < a[1].toInt64(); ++i)
                out[i] = in[i] * 10;
            return Variant(std::int32_t(a[1].toInt64()));
        });
        // CloseSymbol goes through a helper function, and the test relies on that helper ending in
        // this member.
        addMethod(quonda::quondactrl::kCloseSymbol, 2, [this](Args a) {
            closed.push_back(a[0].toInt64());
            return Variant(true);
        });
        addMethod(quonda::quondactrl::kFindCommoditySym, 3, [this](Args a) {
            // On an unknown code the out-address is left unwritten and the count is 0, so the
            // caller's own 0 stands.
            if (a[0].toBstr() != u"2330")
                return Variant(std::int32_t(0));
            *at<std::int64_t>(a[2]) = std::int64_t(reinterpret_cast<std::intptr_t>(found_));
            // Two matches are reported although the caller uses just the first.
            return Variant(std::int32_t(2));
        });
    }

private:
    // A member rather than a local of the handler, because the caller reads the array after the
    // handler has returned.
    std::int64_t found_[2] = {7, 9};
};

// A SymbolAux object with a price format, counting its reads of the numerator's decimals.
class SymbolStandIn : public platform::Dispatch {
public:
    // 10 stands for a decimal price; the test overwrites it for each case.
    std::int32_t decp = 10;
    int fractionDigitReads = 0;

    SymbolStandIn()
    {
        // Accepts every handle, so the test can point the object at 1 without any record behind
        // it.
        addProperty(quonda::symbolaux::kHandle, nullptr, [](const Variant&) { return true; });
        addProperty(quonda::symbolaux::kDeciamlPoint, [] { return Variant(std::int16_t(3)); }, nullptr);
        addProperty(quonda::symbolaux::kDecp, [this] { return Variant(decp); }, nullptr);
        // The read itself is counted, which lets the test tell a skipped read from one that
        // answered 0.
        addProperty(quonda::symbolaux::kFmtDeciamlPoint, [this] {
            ++fractionDigitReads;
            return Variant(std::uint16_t(1));
        }, nullptr);
    }
};

} // namespace

TEST(RegistrationCallsTest, AListIsRegisteredInOneCallWithOneRegistrationPerHandleInItsOrder)
{
    ControlStandIn control;
    // The 0 in the middle shows that results keep their positions and are not closed up.
    const std::vector<std::int64_t> handles = {5, 0, 7};
    EXPECT_EQ(quonda::RegistrationCalls(&control).RegSymbolS(handles, quonda::kMainQuoteKind),
              (std::vector<std::int64_t>{50, 0, 70}));
    EXPECT_EQ(control.kinds, (std::vector<std::uint16_t>{quonda::kMainQuoteKind}));
    // No list, no call; no data centre, no registration.
    EXPECT_TRUE(quonda::RegistrationCalls(&control).RegSymbolS({}, quonda::kMainQuoteKind).empty());
    // Still 1 from the first registration, so the empty list did not reach the control.
    EXPECT_EQ(control.kinds.size(), 1u);
    EXPECT_EQ(quonda::RegistrationCalls(nullptr).RegSymbolS(handles, quonda::kBothQuoteKinds),
              (std::vector<std::int64_t>{0, 0, 0}));
}

TEST(RegistrationCallsTest, ARegistrationOfZeroIsClosedWithoutACall)
{
    ControlStandIn control;
    const quonda::RegistrationCalls calls(&control);
    calls.CloseSymbol(0, quonda::kBothQuoteKinds);
    calls.CloseSymbol(70, quonda::kBothQuoteKinds);
    // Only 70 arrives, which shows that the close of 0 stopped before the control.
    EXPECT_EQ(control.closed, (std::vector<std::int64_t>{70}));
    EXPECT_EQ(calls.RegSymbol2(0, quonda::kMainQuoteKind), 0);
}

TEST(RegistrationCallsTest, ATypedCodeGivesItsFirstCommodityAndAnUnknownOrEmptyOneNone)
{
    ControlStandIn control;
    const quonda::RegistrationCalls calls(&control);
    EXPECT_EQ(calls.FindFirstCommodity(u"2330"), 7);
    EXPECT_EQ(calls.FindFirstCommodity(u"9999"), 0);
    EXPECT_EQ(calls.FindFirstCommodity(u""), 0);
    EXPECT_EQ(quonda::RegistrationCalls(nullptr).FindFirstCommodity(u"2330"), 0);
}

TEST(RecordReadsTest, OnlyAFractionPriceReadsItsDenominatorAndNumeratorDecimals)
{
    // Each case gives Decp, the expected denominator and digits, and how often the digits are
    // read. 255 is the largest value that fits the 8-bit denominator; 256 does not fit and counts
    // as no fraction, as do 0 and -4.
    const struct {
        std::int32_t decp;
        std::uint8_t denominator;
        std::uint8_t digits;
        int reads;
    } cases[] = {{10, 0, 0, 0}, {32, 32, 1, 1}, {0, 0, 0, 0}, {256, 0, 0, 0}, {-4, 0, 0, 0}, {255, 255, 1, 1}};
    for (const auto& c : cases) {
        // A new object for each case starts the read counter at 0.
        SymbolStandIn symbol;
        symbol.decp = c.decp;
        const quonda::PriceFormat f = quonda::readPriceFormat(quonda::SymbolAuxDriver(&symbol), 1);
        EXPECT_EQ(f.decimals, 3) << c.decp;
        EXPECT_EQ(f.fractionDenominator, c.denominator) << c.decp;
        EXPECT_EQ(f.fractionDigits, c.digits) << c.decp;
        EXPECT_EQ(symbol.fractionDigitReads, c.reads) << c.decp;
    }
}
