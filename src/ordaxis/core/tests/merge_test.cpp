// Order reports and deals merged into the report rows, groups and detail lists, as the order
// library's texts arrive, with the bus notifications an order window sees.
#include "control_fixture.h"

#include "ordaxis/core/merge_indexes.h"
#include "ordaxis/core/row_index.h"

#include "platform/codepage.h"


using namespace ordaxis;
using namespace ordaxistest;

namespace {

class MergeTest : public ControlTest {
protected:
    void SetUp() override
    {
        makeControl();
        control->AddHWnd(platform::handleToInt(window.handle()));
    }
    TradeKernel& k() { return control->kernel(); }
    // A stock order of account 0012345 at branch 9A95, 5 shares, nothing filled; extra pairs
    // follow (later pairs win).
    void report(const std::string& pairs)
    {
        const std::string text = "branchno@9A95;account@0012345;symbol@2330;mexch@1;sexch@1;trantype@E;bdate@20240105;"
                                 "orderinfo@H1;tqty@5;mqty@0;" + pairs;
        k().OnOrderReport(text.c_str());
    }
    void deal(const std::string& pairs)
    {
        const std::string text = "branchno@9A95;account@0012345;symbol@2330;mexch@1;sexch@1;trantype@E;bdate@20240105;"
                                 + pairs;
        k().OnOrderDeal(text.c_str());
    }
    static std::string big5(const char16_t* text) { return platform::toNarrow(text); }

    ScopedUiLanguage traditional{"1028"};   // the status words are checked in traditional Chinese
    BusWindow window;
};

} // namespace

TEST_F(MergeTest, StatusWordsFollowQuantitiesAndTheOrderState)
{
    const struct {
        const char* pairs;
        const char16_t* words;
        std::int32_t type;
    } cases[] = {
        {"mqty@2;uqty@3;status@Y;cdi@I;", u"部分成交", 4},
        {"mqty@5;uqty@0;status@Y;cdi@I;", u"全部成交", 8},
        {"mqty@0;status@Y;cdi@D;fordt@ioc;", u"ioc取消", 1},      // a 'Y' deletion counts as done
        {"mqty@0;status@Y;cdi@I;fordt@IOC;", u"委託成功", 528},   // accepted: still live
        {"mqty@0;status@ ;fordt@FOK;", u"FOK取消", 2},
        {"mqty@0;status@Y;cdi@C;fordt@ROD;", u"改單成功", 544},
        {"tqty@0;status@E;cdi@I;", u"委託錯誤", 1040},
        {"tqty@0;status@U;cdi@D;", u"刪單待傳", 192},
        {"tqty@0;status@I;cdi@C;", u"改單待回", 288},
        {"tqty@0;status@W;cdi@I;", u"預約待傳", 2048},
        {"tqty@0;status@X;cdi@C;", u"預約已改", 262144},
        {"tqty@0;status@X;cdi@D;", u"預約已刪", 524288},
        {"tqty@0;status@T;", u"逾期未回", 8192},
        {"tqty@0;status@F;", u"送單失敗", 131072},
        {"tqty@0;status@X;cdi@ ;", u"", -999},                     // no words, type left alone
        {"tqty@0;status@Q;", u"", -999},
    };
    // Twice over: the second pass answers from the words the kernel keeps once made, and an
    // action's prefix or a fill-and-kill type from the case before must not carry over.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            tagORDERREPORT r;
            ReadOrderReport((std::string("tqty@5;") + c.pairs).c_str(), true, r, nullptr);
            std::int32_t type = -999;
            EXPECT_EQ(k().ReportStatusText(r, type), big5(c.words)) << c.pairs << " pass " << pass;
            EXPECT_EQ(type, c.type) << c.pairs << " pass " << pass;
        }
    }
    // The fill half alone, on sqty: nothing when it would go on to the order action.
    tagORDERREPORT fill;
    ReadOrderReport("tqty@5;sqty@5;uqty@0;", false, fill, nullptr);
    std::int32_t type = -999;
    EXPECT_EQ(k().DealStatusText(type, fill), big5(u"全部成交"));
    EXPECT_EQ(type, 8);
    ReadOrderReport("tqty@0;", false, fill, nullptr);
    type = -999;
    EXPECT_EQ(k().DealStatusText(type, fill), "");
    EXPECT_EQ(type, -999);
}

// A report's words in the simplified interface keep every character in the record (Big5): one
// the code page has no code for goes in its traditional form, where a cancelled order read
// "??成功".
TEST_F(MergeTest, WordsOfTheSimplifiedInterfaceKeepEveryCharacterInTheRecord)
{
    ScopedUiLanguage simplified{"2052"};
    control->unadvise(cookie);
    makeControl();   // a control of the simplified interface: its words are taken when it is made
    const struct {
        const char* pairs;
        const char16_t* words;   // as the record keeps them
    } cases[] = {
        {"mqty@0;status@Y;cdi@D;fordt@ROD;", u"刪單成功"},
        {"mqty@0;status@Y;cdi@C;fordt@ROD;", u"改單成功"},
    };
    for (const auto& c : cases) {
        tagORDERREPORT r;
        ReadOrderReport((std::string("tqty@5;") + c.pairs).c_str(), true, r, nullptr);
        std::int32_t type = -999;
        const std::string words = k().ReportStatusText(r, type);
        EXPECT_EQ(words.find('?'), std::string::npos) << c.pairs;
        EXPECT_EQ(words, big5(c.words)) << c.pairs;
    }
}

TEST_F(MergeTest, AnOrderKeepsOneRowWhenItsOrderSheetArrivesLater)
{
    report("keyno@K1;status@I;cdi@I;reportflag@0;mqty@0;");
    ASSERT_EQ(k().ReportRows.GetCount(), 1);
    tagORDERREPORT* row = k().ReportRows.GetAt(0);
    EXPECT_EQ(row->rowstate, 0);
    EXPECT_EQ(row->statustext.view(), big5(u"委託待回"));

    report("keyno@K1;ordersheet@A0001;status@Y;cdi@I;reportflag@0;mqty@0;");
    report("keyno@K9;ordersheet@A0001;status@Y;cdi@C;reportflag@0;mqty@0;");   // found by its sheet now
    ASSERT_EQ(k().ReportRows.GetCount(), 1);
    EXPECT_EQ(row->OrderSheet.view(), "A0001");
    EXPECT_EQ(row->KeyNo.view(), "K9");
    EXPECT_EQ(row->rowstate, -1);
    EXPECT_EQ(k().ReportIndex.size(), 1u);
    EXPECT_EQ(k().SymbolGroups.GetCount(), 1);
    EXPECT_EQ(k().SymbolGroups.GetAt(0)->GetCount(), 1);

    // One 4113 per report; the accepted change goes out as 4119 first.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_REPORT, BUS_ORD_REPORT, BUS_ORD_REPORTSTATE,
                                                       BUS_ORD_REPORT}));
    EXPECT_EQ(window.seen[1].statustext, big5(u"委託成功"));
    EXPECT_EQ(window.seen[1].reporttype, 528);
    EXPECT_EQ(window.seen[3].statustext, big5(u"改單成功"));
    EXPECT_EQ(window.seen[3].data, row);

    // Another day, branch or order tag is another order; a missing key number is no order.
    report("keyno@K1;ordersheet@A0001;bdate@20240108;status@Y;cdi@I;reportflag@0;");
    report("keyno@--;ordersheet@A0002;status@Y;cdi@I;reportflag@0;");
    EXPECT_EQ(k().ReportRows.GetCount(), 2);
    EXPECT_EQ(k().SymbolGroups.GetAt(0)->GetCount(), 2);
}

TEST_F(MergeTest, ALateReserveReportCannotUndoALiveOrder)
{
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@0;mqty@0;");
    window.clear();
    report("keyno@K1;ordersheet@A1;status@W;reportflag@0;");
    EXPECT_TRUE(window.codes.empty());
    EXPECT_EQ(k().ReportRows.GetAt(0)->Status, 'Y');

    report("keyno@K2;ordersheet@A2;status@W;reportflag@0;");
    report("keyno@K2;ordersheet@A2;status@X;cdi@D;reportflag@0;");
    ASSERT_EQ(k().ReportRows.GetCount(), 2);
    EXPECT_EQ(k().ReportRows.GetAt(1)->Status, 'X');
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_REPORT, BUS_ORD_REPORTSTATE, BUS_ORD_REPORT}));
}

TEST_F(MergeTest, ANewRowWaitsForAFillPriceAndAnUpdateTakesOnlyAGivenOne)
{
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@0;aprice@601;");
    tagORDERREPORT* row = k().ReportRows.GetAt(0);
    EXPECT_EQ(row->aprice.view(), "--");
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@0;aprice@602;");
    EXPECT_EQ(row->aprice.view(), "602");
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@0;");
    EXPECT_EQ(row->aprice.view(), "602");
}

TEST_F(MergeTest, ARejectedOrderShowsTheRejectionWords)
{
    const std::string msg = big5(u"委託退單：價格超出漲跌停");
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@0;mqty@0;msg@" + msg + ";");
    report("keyno@K2;ordersheet@A2;status@Y;cdi@I;reportflag@0;mqty@2;uqty@0;msg@" + msg + ";");
    EXPECT_EQ(k().ReportRows.GetAt(0)->statustext.view(), big5(u"委託退單"));
    EXPECT_EQ(k().ReportRows.GetAt(1)->statustext.view(), big5(u"部分退單"));
}

TEST_F(MergeTest, AnOrderOfAPastTradingDayIsMarkedBeforeItIsSent)
{
    k().OnExchInfo("mexch@1;sexch@1;trantype@E;tradedate@20240108;exchstate@1;");
    window.clear();
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@0;valid@Y;");
    report("keyno@K2;ordersheet@A2;bdate@20240108;status@Y;cdi@I;reportflag@0;valid@Y;");
    ASSERT_EQ(window.seen.size(), 2u);
    EXPECT_EQ(window.seen[0].valid, 'N');
    EXPECT_EQ(window.seen[1].valid, 'Y');
}

TEST_F(MergeTest, DealsFindTheirOrderBySheetThenNumberThenKey)
{
    report("keyno@K1;ordersheet@A1;orderno@N1;status@Y;cdi@I;reportflag@0;mqty@0;");
    report("keyno@K2;ordersheet@A2;orderno@N2;status@Y;cdi@I;reportflag@0;mqty@0;");
    report("keyno@K3;ordersheet@A3;orderno@N3;status@Y;cdi@I;reportflag@0;mqty@0;");
    window.clear();
    deal("ordersheet@A2;keyno@K2;reportflag@1;tqty@5;mqty@2;sqty@2;uqty@3;aprice@600;buysell@B;tseno@1;");
    deal("orderno@N3;keyno@K3;reportflag@1;tqty@5;mqty@5;sqty@5;uqty@0;aprice@601;tseno@2;");
    deal("keyno@K1;reportflag@1;tqty@5;mqty@1;sqty@1;uqty@4;aprice@599;tseno@3;");
    deal("ordersheet@ZZ;keyno@K9;reportflag@1;tqty@5;mqty@1;aprice@1;tseno@4;");   // no such order: dropped
    deal("account@7777777;ordersheet@A1;keyno@K1;reportflag@1;tqty@5;mqty@1;tseno@5;");

    const tagORDERREPORT* a1 = k().ReportRows.GetAt(0);
    const tagORDERREPORT* a2 = k().ReportRows.GetAt(1);
    const tagORDERREPORT* a3 = k().ReportRows.GetAt(2);
    EXPECT_EQ(window.codes, std::vector<std::int32_t>(3, BUS_ORD_REPORT));
    EXPECT_EQ(window.seen[0].data, a2);
    EXPECT_EQ(window.seen[1].data, a3);
    EXPECT_EQ(window.seen[2].data, a1);
    EXPECT_EQ(a2->aprice.view(), "600");
    EXPECT_EQ(a2->BuySell, 'B');
    EXPECT_EQ(a2->statustext.view(), big5(u"部分成交"));
    EXPECT_EQ(a2->sqty, 2);
    EXPECT_EQ(a3->statustext.view(), big5(u"全部成交"));
    // A deal carries no state: the row's state and action become blanks.
    EXPECT_EQ(a3->Status, ' ');
    EXPECT_EQ(a3->Cdi, ' ');
    EXPECT_EQ(a1->aprice.view(), "599");
    EXPECT_EQ(a1->OrderInfo.view(), "H1");   // kept

    // Detail lists: one fill row per order and leg, one single-deal row per deal number; they
    // keep the deals the report rows could not place.
    EXPECT_EQ(k().DealRows.GetCount(), 5);
    EXPECT_EQ(k().DealPriceRows.GetCount(), 4);   // the last deal has no price
    deal("ordersheet@A2;keyno@K2;reportflag@1;tqty@5;mqty@4;sqty@2;uqty@1;aprice@600;tseno@1;");
    EXPECT_EQ(k().DealRows.GetCount(), 5);
    EXPECT_EQ(k().DealPriceRows.GetCount(), 4);
    EXPECT_EQ(k().DealPriceRows.GetAt(0)->mqty, 4);
    EXPECT_EQ(k().OrderDetailRows.GetCount(), 3);
}

TEST_F(MergeTest, ASecondLegFillGoesToTheSecondPrice)
{
    const std::string futures = "trantype@T;symbol@TXFA4;mexch@2;sexch@1;ftimes@01;";
    report(futures + "keyno@K1;ordersheet@B1;status@Y;cdi@I;reportflag@0;mqty@0;symbol2@TXFB4;mttype@2;");
    tagORDERREPORT* row = k().ReportRows.GetAt(0);
    EXPECT_EQ(row->symbol2.view(), "TXFB4");
    deal(futures + "ordersheet@B1;keyno@K1;reportflag@1;tqty@5;mqty@1;sqty@1;uqty@4;aprice@17001;tmno@1;tseno@1;");
    deal(futures + "ordersheet@B1;keyno@K1;reportflag@1;tqty@5;mqty@1;sqty@1;uqty@4;aprice@16950;tmno@2;tseno@1;");
    EXPECT_EQ(row->aprice.view(), "17001");
    EXPECT_EQ(row->price2.view(), "16950");
    ASSERT_EQ(k().DealRows.GetCount(), 2);   // one per leg
    EXPECT_EQ(k().DealRows.GetAt(1)->price2.view(), "16950");
}

TEST_F(MergeTest, SingleCopiesAreAnnouncedButNeverMerged)
{
    tagSETOPENINTERESTEVENTOPTION* position = k().FuturesPositions.Add();
    position->mExch = 1;
    position->Symbol.Assign("2330");
    position->BranchNo.Assign("9A95");
    position->Account.Assign("0012345");

    deal("ordersheet@A1;keyno@K1;reportflag@7;tqty@5;mqty@1;aprice@600;");
    report("keyno@K1;ordersheet@A1;status@Y;cdi@I;reportflag@6;otype@1;uqty@3;");
    report("trantype@S;keyno@K2;status@Y;cdi@I;reportflag@6;mqty@2;");   // 'S' with a fill: silent
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_DEALSPECIAL, BUS_ORD_REPORTSPECIAL}));
    EXPECT_EQ(k().ReportRows.GetCount() + k().ReportRowsS.GetCount(), 0);
    EXPECT_EQ(position->pendingqty, 3);
}

TEST_F(MergeTest, ForeignOrdersKeepTheirHistoryInTheDetailListsOnly)
{
    const std::string foreign = "trantype@S;symbol@CLF4;mexch@9;keyno@S1;ordersheet@F1;status@Y;cdi@I;mqty@0;";
    report(foreign + "reportflag@0;");
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_REPORTGROUP}));
    EXPECT_EQ(k().OrderDetailRowsS.GetCount(), 1);
    EXPECT_EQ(k().ReportRowsS.GetCount(), 0);

    report(foreign + "reportflag@3;");
    EXPECT_EQ(window.codes.back(), BUS_ORD_REPORTSTOCK);
    EXPECT_EQ(k().ReportRowsS.GetCount(), 1);
    EXPECT_EQ(k().ReportRows.GetCount(), 0);
    EXPECT_EQ(k().OrderDetailRowsS.GetCount(), 1);   // the same action: the same detail row
}

TEST(FirstRowIndex, AnswersAsAWalkFromTheFirstRowWouldWhileRowsChange)
{
    // Three keys over one list: account and sheet; the sheet alone; the sheet alone, listing
    // only rows that have one (a row without is never found by it). The last two are first
    // asked for after many rows were added and changed (a key's listing is built then).
    ListBase<tagORDERREPORT> rows;
    FirstRowIndex index({FieldKey<&tagORDERREPORT::Account, &tagORDERREPORT::OrderSheet>(),
                         FieldKey<&tagORDERREPORT::OrderSheet>(),
                         FieldKey<&tagORDERREPORT::OrderSheet>(
                             +[](const tagORDERREPORT& r) { return r.OrderSheet.view() != "--"; })});
    const char* sheets[] = {"S1", "S2", "S3", "--"};
    unsigned seed = 7;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int step = 0; step < 400; ++step) {
        if (rows.GetCount() < 5 || next() % 3 == 0) {
            tagORDERREPORT* r = rows.Add();
            r->Account.Assign(next() % 2 ? "A1" : "A2");
            r->OrderSheet.Assign(sheets[next() % 4]);
            index.add(r);
        } else {
            tagORDERREPORT* r = rows.GetAt(static_cast<int>(next() % static_cast<unsigned>(rows.GetCount())));
            r->OrderSheet.Assign(sheets[next() % 4]);
            index.update(r);
        }
        for (const char* account : {"A1", "A2"})
            for (const char* sheet : sheets) {
                tagORDERREPORT probe;
                probe.Account.Assign(account);
                probe.OrderSheet.Assign(sheet);
                tagORDERREPORT *walked = nullptr, *walkedBySheet = nullptr;
                for (int i = 0; i < rows.GetCount(); ++i) {
                    const tagORDERREPORT* r = rows.GetAt(i);
                    if (!walked && r->Account.view() == account && r->OrderSheet.view() == sheet)
                        walked = rows.GetAt(i);
                    if (!walkedBySheet && r->OrderSheet.view() == sheet)
                        walkedBySheet = rows.GetAt(i);
                }
                ASSERT_EQ(index.first(probe, 0), walked) << "step " << step;
                if (step >= 150) {
                    ASSERT_EQ(index.first(probe, 1), walkedBySheet) << "step " << step;
                }
                if (step >= 250) {
                    ASSERT_EQ(index.first(probe, 2), std::string_view(sheet) == "--" ? nullptr : walkedBySheet)
                        << "step " << step;
                }
            }
    }
}

TEST(OrderFinder, ATextNamingNoOrderLeavesNoEarlierMissForItsRow)
{
    // A deal text naming no order (no sheet, order or key number) is not looked up; the row made
    // for it is listed under its own keys, not under a miss of an earlier text at that address.
    MergeIndexes indexes;
    ListBase<tagORDERREPORT> rows;
    tagORDERREPORT text;
    text.Account.Assign("A1");
    text.OrderSheet.Assign("S1");
    ASSERT_EQ(indexes.deals.find(text), nullptr);
    text.OrderSheet.Assign("--");
    ASSERT_EQ(indexes.deals.find(text), nullptr);
    tagORDERREPORT* row = rows.Add();
    row->Account.Assign("A1");
    row->OrderSheet.Assign("--");
    indexes.deals.add(row, text);
    row->OrderSheet.Assign("S2");
    indexes.deals.update(row);
    text.OrderSheet.Assign("S2");
    EXPECT_EQ(indexes.deals.find(text), row);
    text.OrderSheet.Assign("S1");
    EXPECT_EQ(indexes.deals.find(text), nullptr);
}

TEST(ReportRowIndex, TheSheetFormNamesTheRowEnteredLastAndTheKeyNumberFormTheEarliest)
{
    auto key = [](const char* keyNo, const char* sheet) { return ReportKey(keyNo, sheet, "B1", "--", "H1", 20240102, 'C'); };
    tagORDERREPORT a, b, c;
    ReportRowIndex index;
    // The look-up as if the sheet were not given answers as the same key with "--" does.
    auto withoutSheetAsDashes = [&](const char* keyNo) {
        for (const char* sheet : {"S1", "S2", "S3", "--"})
            EXPECT_EQ(index.FindWithoutSheet(key(keyNo, sheet)), index.Find(key(keyNo, "--"))) << keyNo << sheet;
    };
    index.Insert(&a, key("K1", "S1"));
    index.Insert(&b, key("K2", "S1"));
    EXPECT_EQ(index.Find(key("K9", "S1")), &b);       // same day, branch, sheet and tag
    EXPECT_EQ(index.Find(key("K1", "--")), &a);       // no sheet: the key number decides
    index.Insert(&b, key("K2", "S2"));                // b leaves S1: nobody answers for it now
    EXPECT_EQ(index.Find(key("K1", "S1")), nullptr);  // and a has a sheet, so K1 does not count
    EXPECT_EQ(index.Find(key("K2", "S2")), &b);
    index.Insert(&c, key("K1", "--"));
    EXPECT_EQ(index.Find(key("K1", "--")), &a);       // the earliest entered of K1
    EXPECT_EQ(index.Find(key("K1", "S3")), &c);       // only c lacks a sheet
    withoutSheetAsDashes("K1");
    withoutSheetAsDashes("K2");
    index.Erase(&a);
    EXPECT_EQ(index.Find(key("K1", "--")), &c);
    EXPECT_EQ(index.size(), 2u);
    index.Insert(&a, key("K1", "--"));                // entered again: now the latest of K1
    EXPECT_EQ(index.Find(key("K1", "--")), &c);
    withoutSheetAsDashes("K1");

    // Long texts (kept apart from the key) and the cut at the arrays' widths: 49 bytes, the tag 50.
    const std::string longNo(60, 'K'), longTag(70, 'H'), sameCut = longNo.substr(0, 49) + "other";
    const ReportKey longKey(longNo, "S9", "B1", "--", longTag, 20240102, 'C');
    index.Insert(&b, ReportKey(longKey));   // a copy
    EXPECT_EQ(index.Find(ReportKey(sameCut, "S9", "B1", "--", longTag.substr(0, 50) + "x", 20240102, 'C')), &b);
    EXPECT_EQ(index.FindWithoutSheet(ReportKey(sameCut, "S8", "B1", "--", longTag, 20240102, 'C')), &b);
    EXPECT_EQ(index.Find(ReportKey(longNo, "S9", "B1", "--", longTag.substr(0, 49), 20240102, 'C')), nullptr);
}
