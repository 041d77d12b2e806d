// The order kernel's handlers, fed as the order library feeds them.
#include "control_fixture.h"

#include "brokel/login_account.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <cstring>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Builds a zeroed login record. Each copy stops one byte short of its field, so a text too long
// for it is cut and still ends in NUL. The name "Demo" and id_cmt 3 are the same in every record,
// and later checks count on the 3.
brokel::LoginAccountRecord account(char type, const char* branch, const char* number, const char* id)
{
    brokel::LoginAccountRecord r{};
    r.AccountType = type;
    std::strncpy(r.BranchNo, branch, sizeof r.BranchNo - 1);
    std::strncpy(r.Account, number, sizeof r.Account - 1);
    std::strncpy(r.Id, id, sizeof r.Id - 1);
    std::strncpy(r.Name, "Demo", sizeof r.Name - 1);
    r.id_cmt = 3;
    return r;
}

// The kernel takes a record as a 64-bit number, so the object behind the address must still exist
// when the handler reads it.
std::int64_t addressOf(const void* p)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p));
}

class KernelTest : public ControlTest {
protected:
    // Comes first in a test, since the kernel belongs to the control made here. The window joins
    // by its handle as a number, and the codes sent to it collect in window.codes.
    void start(const std::string& edition = "")
    {
        makeControl(edition);
        control->AddHWnd(platform::handleToInt(window.handle()));
    }
    BusWindow window;
};

} // namespace

TEST_F(KernelTest, AccountsAreListedOnceSortedByTypeAndMarkTheirExtraEntries)
{
    start();
    TradeKernel& k = control->kernel();
    _KT_MACCOUNTINFO* extra = control->mAccounts().Add();
    // Zeroed before the copies: each copies seven characters without a terminator, and the zero
    // after them ends the text.
    std::memset(extra, 0, sizeof *extra);
    std::copy_n(u"F000000", 7, extra->branch);
    std::copy_n(u"9801234", 7, extra->account);

    const brokel::LoginAccountRecord records[] = {
        account('M', "9A95", "1111111", "A1"), account('S', "F000000", "9805678", "A1"),
        account('F', "F000000", "9801234", "A1"), account('T', "9A95", "0012345", "A1"),
        account('X', "9A95", "2222222", "A1"),   // unknown letter: not listed
        account('T', "9A95", "0012345", "A1"),   // repeated: nothing
    };
    for (const auto& r : records)
        k.OnMainEvent(1, 1, addressOf(&r));
    // Six records give four codes, as the unknown letter and the repeat announce nothing. The
    // parentheses matter: braces would make a list of the two values 4 and BUS_ORD_ACCOUNT.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>(4, BUS_ORD_ACCOUNT)));
    k.OnMainEvent(1, 2, 0);
    EXPECT_EQ(window.codes.back(), BUS_ORD_REFRESH);

    std::string order;
    for (int i = 0; i < k.AccountList.GetCount(); ++i)
        order += k.AccountList.GetAt(i)->AccountType;
    // The records came in as M, S, F, T, so the list is ordered by type and not by arrival.
    EXPECT_EQ(order, "TFSM");
    EXPECT_EQ(k.AccountList.GetAt(1)->id_cmt, 3);
    EXPECT_EQ(k.AccountList.GetAt(1)->TypeOrder, 1);
    EXPECT_EQ(extra->loggedIn, 1);
    // The S record shares branch F000000 but has number 9805678, so F here shows that branch and
    // number must both match.
    EXPECT_EQ(extra->kind, 'F');
    // The entry's name is filled from the record's Id, not from its Name, which is "Demo".
    EXPECT_EQ(std::u16string(extra->name), u"A1");
}

TEST_F(KernelTest, AVQEditionHandsTheRawTextsToTheHost)
{
    start("VQ");
    TradeKernel& k = control->kernel();
    const char* report = "branchno@9A95;account@0012345;orderinfo@AB;";
    const struct {
        void (TradeKernel::*handler)(const char*);
        int type;
    } texts[] = {{&TradeKernel::OnOrderReport, 2}, {&TradeKernel::OnOrderDeal, 3}, {&TradeKernel::OnOpenInterest, 4},
                 {&TradeKernel::OnExchInfo, 5}};
    for (const auto& t : texts) {
        log.events.clear();
        (k.*t.handler)(report);
        const auto fired = log.of(ordaxis::ctrl::kGetApiData);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].args[0].toInt64(), t.type);
        // Compares addresses, not contents: the host receives the caller's own pointer, so the
        // text must outlive the event.
        EXPECT_EQ(fired[0].args[1].toInt64(), addressOf(report));
    }
    // In this edition the four texts reach the host through the event alone: no code goes to the
    // window, and OnExchInfo adds no market state.
    EXPECT_TRUE(window.codes.empty());
    EXPECT_EQ(k.ExchInfoList.GetCount(), 0);

    // Accounts: each record, then 1 after the list.
    log.events.clear();
    const auto r = account('F', "F000000", "9801234", "A1");
    k.OnMainEvent(1, 1, addressOf(&r));
    k.OnMainEvent(1, 2, 0);
    const auto fired = log.of(ordaxis::ctrl::kGetApiData);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].args[1].toInt64(), addressOf(&r));
    // The handler was given 0 with the end of the list, so the 1 is the kernel's own value.
    EXPECT_EQ(fired[1].args[1].toInt64(), 1);
    // Unlike the report texts, an account record is still listed here as well as handed on.
    EXPECT_EQ(k.AccountList.GetCount(), 1);
}

TEST_F(KernelTest, MarketStatesAndAccountNotices)
{
    start();
    TradeKernel& k = control->kernel();
    k.OnExchInfo("mexch@1;exchstate@1;tradedate@20240105;");
    k.OnExchInfo("mexch@1;exchstate@9;");
    ASSERT_EQ(k.ExchInfoList.GetCount(), 2);   // every state is a new entry
    EXPECT_EQ(k.ExchInfoList.GetAt(1)->ExchState, 9);
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_EXCHINFO, BUS_ORD_EXCHINFO}));

    const auto r = account('T', "9A95", "0012345", "A1");
    k.OnMainEvent(1, 1, addressOf(&r));
    // Drops what listing the account sent, so the codes and events below come from the two
    // notices.
    window.codes.clear();
    log.events.clear();
    k.OnActive("AccountType@T;BranchNo@9A95;Account@7777777;", 518);   // an account not listed
    EXPECT_EQ(k.AccountList.GetCount(), 1);
    k.OnActive("AccountType@T;BranchNo@9A95;Account@0012345;", 518);
    EXPECT_EQ(k.AccountList.GetCount(), 0);
    // Both notices send the same pair, refresh then active, even the first, which removed no
    // account.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_REFRESH, BUS_ORD_ACTIVE, BUS_ORD_REFRESH, BUS_ORD_ACTIVE}));
    const auto mains = log.of(ordaxis::ctrl::kOnMainEvent);
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_EQ(mains[0].args[0].toInt64(), 518);

    // With code 0 and no key@value pairs, the text is kept whole as the notice to show.
    k.OnActive("Server closes at 13:30", 0);
    EXPECT_EQ(k.ActiveText, u"Server closes at 13:30");
}

TEST_F(KernelTest, ALostLinkEmptiesTheSessionListsAndIsStillAnnounced)
{
    start();
    TradeKernel& k = control->kernel();
    k.OnConnect(0, "Login Success.");
    EXPECT_EQ(k.Connected, 1);
    for (ListBase<tagORDERREPORT>* list : {&k.ReportRows, &k.ReportRowsS, &k.OrderDetailRows, &k.DealPriceRows,
                                           &k.SpareRows, &k.DealRows, &k.DealRowsS, &k.OrderDetailRowsS, &k.DealPriceRowsS})
        list->Add();
    k.StockPositions.Add();
    *k.StockPositionOrder.Add() = k.StockPositions.GetAt(0);
    k.FuturesPositions.Add();
    k.FuturesPositionsS.Add();
    k.SymbolGroups.Add()->Add();
    // The index is likewise built on a row of ReportRows and must not outlast it.
    k.ReportIndex.Insert(k.ReportRows.GetAt(0), ReportKey::Of(*k.ReportRows.GetAt(0)));
    k.OnExchInfo("mexch@1;");
    const auto r = account('T', "9A95", "0012345", "A1");
    k.OnMainEvent(1, 1, addressOf(&r));
    // Set to a real type so that the reset to a blank can be seen after the link is lost.
    k.CertAccount.AccountType = 'T';
    log.events.clear();
    window.codes.clear();

    k.OnConnect(-1, "Disconnected");
    for (ListBase<tagORDERREPORT>* list : {&k.ReportRows, &k.ReportRowsS, &k.OrderDetailRows, &k.DealPriceRows,
                                           &k.SpareRows, &k.DealRows, &k.DealRowsS, &k.OrderDetailRowsS, &k.DealPriceRowsS})
        EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(k.StockPositions.GetCount() + k.StockPositionOrder.GetCount() + k.FuturesPositions.GetCount() +
                  k.FuturesPositionsS.GetCount() + k.SymbolGroups.GetCount() + k.ExchInfoList.GetCount() +
                  k.AccountList.GetCount(),
              0);
    EXPECT_TRUE(k.ReportIndex.empty());
    EXPECT_EQ(k.Connected, 0);
    EXPECT_EQ(k.CertAccount.AccountType, ' ');
    const auto connects = log.of(ordaxis::ctrl::kOnConnect);
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].args[0].toInt64(), -1);
    // The emptied account list sends no refresh of its own; the connect code is the one signal the
    // window gets.
    EXPECT_EQ(window.codes, (std::vector<std::int32_t>{BUS_ORD_CONNECT}));
}

TEST_F(KernelTest, TheMessageTableAnswersInEveryLanguage)
{
    start();
    const KtLangText& texts = control->kernel().Texts;
    EXPECT_EQ(texts.LanguageCount(), 4);
    const struct {
        std::uint16_t language;
        int n;
        const char16_t* text;
    } cases[] = {
        {1033, 148, u"Prompt(AP)"},
        {2052, 148, u"提示(AP)"},
        {1033, 146, u"Prompt(S)"},
        {1028, 146, u"提示(S)"},
        {3076, 146, u"提示(S)"},
        {1033, 11, u"Fully Filled"},
        {2052, 159, u"部分退单"},
        {1028, 159, u"部分退單"},
        {1033, 95, u"The user pressed \"Cancel\""},
        {2052, 95, u"使用者按下\"取消\"按钮"},
        {1028, 147, u"您未安裝CA憑證，請安裝完後再重啟系統！"},
        {1028, 3, u"上一筆資料正在進行簽章,在結果未回覆之前無法再進行簽章"},
    };
    for (const auto& c : cases) {
        const char16_t* text = texts.GetTextOf(c.language, c.n);
        // Stops here on null, because building a string from a null pointer below would be
        // undefined.
        ASSERT_NE(text, nullptr) << c.language << "/" << c.n;
        EXPECT_EQ(std::u16string(text), c.text) << c.language << "/" << c.n;
    }
    // A number without a text gives null, not an empty text, so a caller has to check before using
    // it.
    EXPECT_EQ(texts.GetTextOf(1033, 160), nullptr);
}
