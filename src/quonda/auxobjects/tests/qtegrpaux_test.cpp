// Quote groups walked with selections, their members resolved and registered, and the group of
// a symbol under a tag; OVQuote for scripts.
#include "auxfixture.h"

#include "quonda/auxobjects/ovquote.h"
#include "quonda/auxobjects/qtegrpaux.h"
#include "quonda/basics/fieldtable.h"
#include "quonda/drivers/ovquote_fields.h"
#include "quonda/quotes/quoteregistry.h"
#include "quotefields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <vector>

using namespace quonda;
using platform::Variant;

namespace {

class QtegrpAuxTest : public auxtest::AuxTest {
protected:
    void SetUp() override
    {
        AuxTest::SetUp();
        addSymbol("2330", 1, 0xFFFF, "TSMC");
        addSymbol("1101", 1, 4, "Cement");
        group("Semis", "ab|", "1:-1:2330:", 1, 10);
        group("", "abc|", "", 1, 11);               // no name
        group("Quiet", "ab|", "", 0, 12);           // no quotes
        group(nullptr, "", "1:-1:2330", 1, 13);      // no selection; underlying without its colon
        group("Other", "cd|", "1:0:2330:", 2, 14);
        // Members of group 10: two known symbols and one unknown.
        _CLASSIFY* c = ctrl->basicsTables().classify.Add();
        c->Exch = 1;
        c->GrpId = 10;
        std::string entries;
        for (auto [code, sExch] : {std::pair{"2330", 0xFFFF}, {"NONE", 0xFFFF}, {"1101", 4}}) {
            char e[24] = {};
            std::strncpy(e, code, 20);
            const uint16_t m = 1, s = static_cast<uint16_t>(sExch);
            std::memcpy(e + 20, &m, 2);
            std::memcpy(e + 22, &s, 2);
            entries.append(e, 24);
        }
        ctrl->basicsTables().classify.SetPart(-1, 0, entries.size(), entries.data());
        aux = make(CQtegrpAux::kClsid);
    }

    // Registers 2330 through the script object and hands it a quote: price 502.5 (field 4), 500.0
    // (field 5) and volume 1200 (field 8).
    int64_t registerQuoted2330(COVQuote& ov)
    {
        const int64_t h = ov.call(ovquote::kRegSymbol, {Variant(int16_t{1}), Variant(65535.0), Variant(u"2330")}).toInt64();
        QByteArray f;
        quotesim::appendCompactField(f, 4, 50250);
        quotesim::appendCompactField(f, 5, 50000);
        quotesim::appendCompactField(f, 8, 1200);
        hand(quotesim::quoteFrame(1, "2330", 1, 2, f));
        return h;
    }

    _QTEGRP* group(const char* name, const char* sset, const char* udly, int32_t qteTp, int32_t grpId)
    {
        auto& t = ctrl->basicsTables().qtegrp;
        _QTEGRP* g = t.Add();
        if (name != nullptr) t.SetPart(-1, 0, 0, name);
        t.SetPart(-1, 2, 0, sset);
        t.SetPart(-1, 3, 0, udly);
        g->Exch = 1;
        g->QteTp = qteTp;
        g->GrpId = grpId;
        return g;
    }

    // Every group the walk returns with this selection: (name or "<null>", group id).
    std::vector<std::pair<std::u16string, int>> walk(const char16_t* sset)
    {
        int64_t h = 0;
        aux->call(qtegrpaux::kEnumClassify, {Variant(true), Variant(sset), Variant::byRef(&h)});
        std::vector<std::pair<std::u16string, int>> out;
        for (;;) {
            const Variant name = aux->call(qtegrpaux::kEnumClassify, {Variant(false), Variant(sset), Variant::byRef(&h)});
            if (h == 0) return out;
            out.emplace_back(name.isNullOrEmpty() ? u"<null>" : name.toBstr(),
                             static_cast<int>(aux->call(qtegrpaux::kGetGrpID, {Variant(h)}).toInt64()));
        }
    }

    std::unique_ptr<platform::Dispatch> aux;
};

using Walk = std::vector<std::pair<std::u16string, int>>;

TEST_F(QtegrpAuxTest, WalksGroupsBySelection)
{
    EXPECT_EQ(walk(u"ab"), (Walk{{u"Semis", 10}}));                            // abc| is not ab|
    EXPECT_EQ(walk(u"abc|cd"), (Walk{{u"[Error]", 11}, {u"Other", 14}}));
    EXPECT_EQ(walk(u"!ab"), (Walk{{u"[Error]", 11}, {u"[Error]", 13}, {u"Other", 14}}));
    EXPECT_EQ(walk(u""), (Walk{{u"Semis", 10}, {u"[Error]", 11}, {u"[Error]", 13}, {u"Other", 14}}));
    EXPECT_EQ(aux->call(qtegrpaux::kGetGrpID, {Variant(int64_t{0})}).toInt64(), -1);
    EXPECT_EQ(aux->call(qtegrpaux::kGetSset, {Variant(int64_t{0})}).type(), platform::VT_NULL);
    EXPECT_EQ(aux->call(qtegrpaux::kGetExch, {Variant(int64_t{0})}).toInt64(), 0);
}

TEST_F(QtegrpAuxTest, MembersResolveRegisterAndClose)
{
    const int64_t g = quotes::ToHandle(ctrl->basicsTables().qtegrp.GetAt(0));
    EXPECT_EQ(aux->get(qtegrpaux::kSymPtr).toInt64(), 0); // no class record yet
    aux->put(qtegrpaux::kHandle, Variant(g));
    aux->call(qtegrpaux::kUpDate);
    ASSERT_EQ(aux->get(qtegrpaux::kSymCount).toInt64(), 2); // the unknown member is left out
    const auto* handles = quotes::FromHandle<int64_t>(aux->get(qtegrpaux::kHInfoPtr).toInt64());
    EXPECT_EQ(handles[0], ctrl->GetHInfo(1, 0xFFFF, u"2330", nullptr));
    EXPECT_EQ(handles[1], ctrl->GetHInfo(1, 4, u"1101", nullptr));
    const auto* entries = quotes::FromHandle<char>(aux->get(qtegrpaux::kSymPtr).toInt64());
    EXPECT_STREQ(entries + 24, "NONE"); // SymPtr lists every entry

    const auto* regs = quotes::FromHandle<int64_t>(aux->call(qtegrpaux::kRegClassify).toInt64());
    ASSERT_NE(regs, nullptr);
    const auto* reg = quotes::FromHandle<_REGQUOTE>(regs[0]);
    EXPECT_EQ(reg->Holders0, 1);
    aux->call(qtegrpaux::kCloseClassify);
    EXPECT_EQ(reg->Holders0, 0);
}

TEST_F(QtegrpAuxTest, GroupOfASymbolUnderATag)
{
    const int64_t h2330 = ctrl->GetHInfo(1, 0xFFFF, u"2330", nullptr);
    const int64_t semis = quotes::ToHandle(ctrl->basicsTables().qtegrp.GetAt(0));
    EXPECT_EQ(aux->call(qtegrpaux::kGetClassifyInTag, {Variant(h2330), Variant(u"ab|")}).toInt64(), semis);
    // Group 14 wants sub exchange 0; group 13's underlying lacks the colon after its code.
    EXPECT_EQ(aux->call(qtegrpaux::kGetClassifyInTag, {Variant(h2330), Variant(u"cd|")}).toInt64(), 0);
    EXPECT_EQ(aux->call(qtegrpaux::kGetClassifyInTag, {Variant(h2330), Variant(u"zz")}).toInt64(), 0);
}

TEST_F(QtegrpAuxTest, ScriptsRegisterAndReadQuotesWithVariants)
{
    auto ov = std::make_unique<COVQuote>();
    const Variant h = ov->call(ovquote::kRegSymbol, {Variant(u"1"), Variant(65535.0), Variant(u"2330")});
    ASSERT_EQ(h.type(), platform::VT_I8);
    EXPECT_EQ(ov->call(ovquote::kRegSymbol, {Variant(int16_t{1}), Variant(u"65535"), Variant(u"2330")}).toInt64(), h.toInt64());
    const auto* reg = quotes::FromHandle<_REGQUOTE>(h.toInt64());
    EXPECT_EQ(reg->Holders0, 2);
    EXPECT_EQ(reg->Holders1, 2);

    QByteArray f;
    quotesim::appendCompactField(f, 4, 50250);
    quotesim::appendCompactField(f, 8, 1200);
    hand(quotesim::quoteFrame(1, "2330", 1, 2, f));
    const Variant price = ov->call(ovquote::kGetData, {h, Variant(u"4")});
    EXPECT_EQ(price.type(), platform::VT_R8);
    EXPECT_DOUBLE_EQ(price.toDouble(), 502.5);
    EXPECT_EQ(ov->call(ovquote::kGetData, {h, Variant(int32_t{8})}).type(), platform::VT_I4);
    EXPECT_TRUE(std::isnan(ov->call(ovquote::kGetData, {h, Variant(int32_t{9})}).toDouble()));
    EXPECT_EQ(ov->call(ovquote::kGetData, {h, Variant(int32_t{0})}).toBstr(), u"TSMC");
    EXPECT_EQ(ov->call(ovquote::kGetData, {h, Variant(int32_t{331})}).toBstr(), u"2330");

    EXPECT_EQ(ov->call(ovquote::kCloseSymbol, {h}).type(), platform::VT_BOOL);
    ov->call(ovquote::kCloseSymbol, {h});
    EXPECT_EQ(reg->Holders0, 0);
}

// The script host reads all of a registration's fields at once: GetData's numbers for the codes
// it reads from the tables, the texts and what it derives left to GetData, and never past the
// caller's array.
TEST_F(QtegrpAuxTest, TheHostReadsAllFieldsOfARegistrationAtOnceAsGetDataAnswersThem)
{
    auto ov = std::make_unique<COVQuote>();
    const int64_t h = registerQuoted2330(*ov);
    // A kind-1 record 76 (code 331, which GetData answers with the symbol's code).
    auto* reg = quotes::FromHandle<_REGQUOTE>(h);
    const _QTEFIELD symbolCode{76, {0xFF, 0xFF}, 9, 0};
    MergeFieldRecords(reg->Table(1), &symbolCode, 1, false);
    BuildFieldIndex(reg->Table(1));

    constexpr double kUntouched = -7.25;
    std::vector<double> values(512, kUntouched);
    std::vector<uint8_t> longs(512, 7);
    ASSERT_TRUE(ov->FieldValues(h, values, longs));
    int written = 0;
    for (int code = 0; code < 512; ++code) {
        if (values[static_cast<size_t>(code)] == kUntouched) {
            EXPECT_EQ(longs[static_cast<size_t>(code)], 7) << code;
            continue;
        }
        ++written;
        const Variant v = ov->call(ovquote::kGetData, {Variant(h), Variant(code)});
        EXPECT_EQ(values[static_cast<size_t>(code)], v.toDouble()) << code;
        EXPECT_EQ(longs[static_cast<size_t>(code)], v.type() == platform::VT_I4 ? 1 : 0) << code;
    }
    EXPECT_EQ(written, 3);   // 4, 5 and 8; not 331, nor 18 and 19 that GetData derives
    EXPECT_EQ(values[4], 502.5);
    EXPECT_EQ(values[331], kUntouched);
    EXPECT_DOUBLE_EQ(ov->call(ovquote::kGetData, {Variant(h), Variant(int32_t{18})}).toDouble(), 2.5);

    std::vector<double> few(8, kUntouched);
    EXPECT_TRUE(ov->FieldValues(h, std::span<double>(few).first(6), {}));
    EXPECT_EQ(few, (std::vector<double>{kUntouched, kUntouched, kUntouched, kUntouched, 502.5, 500.0, kUntouched, kUntouched}));
    // No registration: nothing written. The host finds the face on the object it made.
    std::vector<double> other(512, kUntouched);
    EXPECT_FALSE(ov->FieldValues(h + 8, other, {}));
    EXPECT_NE(FieldsOf(classes.create(ovquote::kClsid).get()), nullptr);
    EXPECT_EQ(FieldsOf(nullptr), nullptr);
    EXPECT_EQ(std::count(other.begin(), other.end(), kUntouched), 512);
    ov->call(ovquote::kCloseSymbol, {Variant(h)});
}

// A script's single read: every code answers GetData's number and kind (Long for an integer
// field), derived codes included; only what GetData answers otherwise is left to it.
TEST_F(QtegrpAuxTest, TheNumberFaceAnswersEachNumberFieldAsGetDataDoes)
{
    auto ov = std::make_unique<COVQuote>();
    const int64_t h = registerQuoted2330(*ov);

    std::set<platform::VarType> kinds;
    for (int64_t code = 1; code < 600; ++code) {
        if (code == 331) continue;
        const std::optional<OVQuoteFields::Number> n = ov->FieldNumber(h, code);
        const Variant v = ov->call(ovquote::kGetData, {Variant(h), Variant(code)});
        ASSERT_TRUE(n.has_value()) << code;
        kinds.insert(v.type());
        EXPECT_EQ(n->isLong, v.type() == platform::VT_I4) << code;
        EXPECT_TRUE(n->value == v.toDouble() || (std::isnan(n->value) && std::isnan(v.toDouble()))) << code;
    }
    EXPECT_EQ(kinds, (std::set<platform::VarType>{platform::VT_I4, platform::VT_R8}));
    EXPECT_DOUBLE_EQ(ov->FieldNumber(h, 18)->value, 2.5);   // derived: 502.5 - 500.0
    for (const int64_t code : {int64_t{0}, int64_t{331}, int64_t{-1}, int64_t{65536}})
        EXPECT_FALSE(ov->FieldNumber(h, code).has_value()) << code;
    EXPECT_FALSE(ov->FieldNumber(h + 8, 4).has_value());
    EXPECT_FALSE(ov->FieldNumber(0, 4).has_value());
    ov->call(ovquote::kCloseSymbol, {Variant(h)});
}

} // namespace
