// The control object: its members by DISPID, the data centre's objects, its files and the
// account web link.
#include "control_fixture.h"

#include "basic/formatfile.h"
#include "basic/ktregistry.h"
#include "platform/messagebox.h"
#include "ordaxis/core/account_scrambler.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/link_scrambler.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <QWidget>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a check that something is absent needs another one that finds something.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text fields are stored as 16-bit characters, so the search compares the needle's raw bytes,
// two for each character.
bool contains(const std::string& haystack, const std::u16string& needle)
{
    const std::string bytes(reinterpret_cast<const char*>(needle.data()), needle.size() * 2);
    return haystack.find(bytes) != std::string::npos;
}

// Clears the whole array first, so no old characters remain behind a shorter text and whole
// records can be compared byte by byte. The text must be shorter than the field to stay
// terminated.
template <std::size_t N>
void put(char16_t (&field)[N], std::u16string_view text)
{
    std::fill(field, field + N, u'\0');
    std::copy(text.begin(), text.end(), field);
}

// Fills the kernel's list directly, without a login or main events. The record belongs to the list
// and the pointer is good only until the list is emptied.
tagSETACCOUNTEVENT* addAccount(TradeKernel& k, char type, const char* branch, const char* account, const char* id)
{
    tagSETACCOUNTEVENT* a = k.AccountList.Add();
    a->AccountType = type;
    a->BranchNo.Assign(branch);
    a->Account.Assign(account);
    a->Id.Assign(id);
    return a;
}

// A window that asks its control for the handle as it closes, as order windows deregister.
struct ControlWindow : QWidget {
    explicit ControlWindow(COrdaxisCtrl& owner) : owner(owner) {}
    // Calls into the owner while closing, so the window must be destroyed before its control.
    ~ControlWindow() override { closedWith = owner.GetHandle(); }
    COrdaxisCtrl& owner;
    // Static because it is read after the window is gone.
    static inline std::int64_t closedWith = 0;
};

// The window factories new controls copy, put back as they were afterwards.
struct ScopedWindowFactories {
    // A reference to the table shared by the whole process, while saved is a copy made before the
    // test changes anything. Being declared first, table is set when saved is initialised from it.
    OrderWindowFactories& table = OrderWindowFactories::process();
    const OrderWindowFactories saved = table;
    ~ScopedWindowFactories() { table = saved; }
};

} // namespace

TEST_F(ControlTest, MembersByDispidAndTheDataCentresObjects)
{
    // The classes must be in the process table before the control is given the data centre,
    // because that is when it creates its three Aux objects.
    registerAuxStandIns();
    makeControl();
    EXPECT_EQ(control->call(ctrl::kGetHandle).toInt64(), control->GetHandle());
    // Numbers 1 and 2 each give an address of their own that stays the same from call to call; 0
    // gives 0.
    const std::int64_t first = control->call(ctrl::kGetOcxCtrlData, {platform::Variant(1)}).toInt64();
    const std::int64_t second = control->call(ctrl::kGetOcxCtrlData, {platform::Variant(2)}).toInt64();
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(control->call(ctrl::kGetOcxCtrlData, {platform::Variant(1)}).toInt64(), first);
    EXPECT_EQ(control->call(ctrl::kGetOcxCtrlData, {platform::Variant(0)}).toInt64(), 0);
    {
        platform::MessageBoxRecorder boxes;
        control->call(ctrl::kAboutBox);
        ASSERT_EQ(boxes.calls().size(), 1u);   // the about box, shown while the call lasts
        EXPECT_EQ(boxes.calls()[0].caption, u"About Ordaxis");
    }
    // Declared only: no member behind it.
    platform::Variant result;
    EXPECT_EQ(control->invoke(29, platform::InvokeKind::PropertyGet, {}, &result), platform::DISP_E_MEMBERNOTFOUND);

    // Before the data centre is known the symbol answers are empty.
    TradeKernel& k = control->kernel();
    EXPECT_STREQ(k.SymbolText(1, 0, "2330", quonda::symbolaux::kComn), "");
    EXPECT_EQ(k.SymbolNumber(1, 0, "2330", quonda::symbolaux::kDeciamlPoint), 0);
    EXPECT_EQ(control->VQGetHInfo(1, 0, u"2330", nullptr), 0);

    // The counts are shared by the whole process, so they are cleared to count only what this
    // binding creates.
    AuxStandIn::created().clear();
    QuoteSiteStandIn site;
    const auto siteAddress = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site));
    control->call(ctrl::kSetQuoteOcxHandle, {platform::Variant(siteAddress)});
    control->call(ctrl::kSetQuoteOcxH, {platform::Variant(siteAddress)});   // the second binding makes nothing new
    EXPECT_EQ(AuxStandIn::created(), (std::map<std::string, int>{{"QtegrpAux", 1}, {"QuoteAux", 1}, {"SymbolAux", 1}}));
    // The control asks the site for its handle, 0x5151, and passes it on to each Aux object as
    // OcxHandle. The cast holds because the class table makes AuxStandIn objects for these
    // classes.
    for (platform::Dispatch* aux : {control->qtegrpAux(), control->quoteAux(), control->symbolAux()})
        EXPECT_EQ(static_cast<AuxStandIn*>(aux)->ocx, 0x5151);
    EXPECT_EQ(control->call(ctrl::kGetSymbolAux).toInt64(), control->call(ctrl::kGetSymbolAux).toInt64());
    EXPECT_NE(control->call(ctrl::kGetQuoteAux).toInt64(), control->call(ctrl::kGetQtegrpAux).toInt64());

    // The symbol is looked up first: the site answers 0x2330 for "2330", that becomes the
    // SymbolAux object's Handle, and the property is then read from it. For "9999" the lookup
    // gives 0 and the text is empty.
    EXPECT_STREQ(k.SymbolText(1, 0, "2330", quonda::symbolaux::kComn), "2330");
    EXPECT_STREQ(k.SymbolText(1, 0, "2330", quonda::symbolaux::kESno), "TW2330");
    EXPECT_EQ(k.SymbolNumber(1, 0, "2330", quonda::symbolaux::kDeciamlPoint), 2);
    EXPECT_EQ(k.SymbolNumber(1, 0, "2330", quonda::symbolaux::kFpDeciamlPoint), 3);
    EXPECT_EQ(k.SymbolNumber(1, 0, "2330", quonda::symbolaux::kSetm), 202406);
    EXPECT_STREQ(k.SymbolText(1, 0, "9999", quonda::symbolaux::kComn), "");
    EXPECT_EQ(
        control
            ->call(ctrl::kVQGetHInfo, {platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}),
                                       platform::Variant(std::u16string(u"2330")), platform::Variant::byRef(nullptr)})
            .toInt64(),
        0x2330);
}

// An order object that lets go of the control (OcxHandle 0) is never called by the control again,
// and the windows it made for that control go with the link: whichever of the two goes first,
// nothing reaches the other afterwards.
TEST_F(ControlTest, AnOrderObjectThatLetsGoOfTheControlLeavesNoLinkEitherWay)
{
    ScopedWindowFactories factories;
    // Set before makeControl, because a control copies the factories when it is created.
    factories.table.simpleOrder = [](COrdaxisCtrl& owner) { return std::make_unique<ControlWindow>(owner); };
    for (const bool orderGoesFirst : {true, false}) {
        SCOPED_TRACE(orderGoesFirst ? "order object first" : "control first");
        makeControl();
        auto order = std::make_unique<CCOMOrder>();
        const std::int64_t handle = control->GetHandle();
        ASSERT_EQ(order->put(com_order::kOcxHandle, platform::Variant(handle)), platform::S_OK);
        EXPECT_EQ(control->comOrder(), order.get());
        order->call(com_order::kDlgSOrder);
        ASSERT_NE(order->simpleOrderWindow(), nullptr);
        // Cleared in each round, so the value found later comes from this round's window and not
        // from the previous one.
        ControlWindow::closedWith = 0;

        // Handle 0 unlinks both sides: the order object destroys its window while the control
        // still exists, and the control forgets the order object.
        ASSERT_EQ(order->put(com_order::kOcxHandle, platform::Variant(std::int64_t{0})), platform::S_OK);
        EXPECT_EQ(order->get(com_order::kOcxHandle).toInt64(), 0);
        EXPECT_EQ(control->comOrder(), nullptr);
        EXPECT_EQ(order->simpleOrderWindow(), nullptr);
        EXPECT_EQ(ControlWindow::closedWith, handle) << "the window closed while its control was there";

        // Needs a living control, so it comes before either order of destruction. After the loop
        // control is null and the fixture's TearDown has nothing left to do.
        control->unadvise(cookie);
        if (orderGoesFirst) {
            order.reset();
            control.reset();
        } else {
            control.reset();
            order.reset();
        }
    }
}

TEST_F(ControlTest, SetOrderPathAlwaysReportsTheSendSwitch)
{
    // Written before the control exists because the switch is checked right after it is made. The
    // stored 5 comes back as 1: a value other than 0 or 1 is reduced to on.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 5);
    makeControl();
    EXPECT_EQ(control->sendWithoutConfirmation(), 1);
    // One folder that cannot be used and one empty name: in both cases exactly one event must
    // report the switch.
    for (const char* folder : {"/nonexistent/\x01/order", ""}) {
        log.events.clear();
        control->call(ctrl::kSetOrderPath, {platform::Variant::byRef(const_cast<char*>(folder))});
        const auto fired = log.of(ctrl::kGetApiData);
        ASSERT_EQ(fired.size(), 1u) << folder;
        EXPECT_EQ(fired[0].args[0].toInt64(), 6);
        // The second argument is the address of the switch's byte, sent as an integer; the first,
        // 6, says what kind of data it points to.
        EXPECT_EQ(*reinterpret_cast<const std::uint8_t*>(static_cast<std::intptr_t>(fired[0].args[1].toInt64())), 1);
    }
    // The setting outlives this control, and a later test's control would start with the switch
    // on.
    KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
}

TEST_F(ControlTest, ColumnAndAccountFilesRoundTripWithoutPasswords)
{
    makeControl();
    control->Init();
    const auto announced = log.of(ctrl::kGetApiData);
    ASSERT_FALSE(announced.empty());   // the multi-account list, also when there was no file
    EXPECT_EQ(announced.back().args[0].toInt64(), 7);
    EXPECT_EQ(announced.back().args[1].toInt64(), reinterpret_cast<std::intptr_t>(&control->mAccounts()));

    // Each record has its own fill byte, so the reload can check the order as well as the number:
    // the second record of the yes list must come back as 0x33.
    std::memset(control->notList().Add()->bytes, 0x11, 12);
    std::memset(control->yesList().Add()->bytes, 0x22, 12);
    std::memset(control->yesList().Add()->bytes, 0x33, 12);
    _KT_MACCOUNTINFO* m = control->mAccounts().Add();
    std::memset(m, 0, sizeof *m);
    put(m->ownerId, u"A123456789");
    put(m->branch, u"9A95");
    put(m->account, u"0012345");
    put(m->password, u"Secret42x");
    put(m->certPath, u"/home/u/cert \u8b49.pfx");
    put(m->certPassword, u"CertPw77q");
    put(m->status, u"off");
    m->kind = 'T';
    // Copied before saving, so the final comparison is against the original even if saving were to
    // touch the record in the list.
    const _KT_MACCOUNTINFO saved = *m;
    control->SaveMAccountData();
    control->SaveColumnLists();

    const std::string path = control->dataRoot() + "Order/QuickSym/MAccountData.dat";
    const std::string bytes = fileBytes(path);
    EXPECT_FALSE(contains(bytes, u"Secret42x"));
    EXPECT_FALSE(contains(bytes, u"CertPw77q"));
    // Also looks for each password in the form the account scrambling would give it, since a
    // scrambled password in the file would be as much a failure as a plain one.
    for (std::string secret : {std::string("Secret42x"), std::string("CertPw77q")}) {
        ScrambleAccountText(secret);
        EXPECT_FALSE(contains(bytes, std::u16string(secret.begin(), secret.end())));
    }
    EXPECT_FALSE(contains(bytes, u"0012345"));   // scrambled
    // The branch is stored plainly. Finding it also proves that the file was read, since an empty
    // file would pass every absence check above.
    EXPECT_TRUE(contains(bytes, u"9A95"));
    // Nor scrambled: the password fields are zeros in the file.
    KtFormatFile file;
    // The file is opened with the same version key and number the control uses, so its items can
    // be read without the control.
    file.SetKey(COrdaxisCtrl::kFileVersion, 6);
    ASSERT_EQ(file.LoadFromFile(path.c_str()), KtFormatFile::Loaded);
    unsigned char* item = nullptr;
    ASSERT_EQ(file.GetItem(&item, 0), 1088);
    const auto* stored = reinterpret_cast<const _KT_MACCOUNTINFO*>(item);
    EXPECT_TRUE(std::all_of(std::begin(stored->password), std::end(stored->password), [](char16_t c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(std::begin(stored->certPassword), std::end(stored->certPassword), [](char16_t c) { return c == 0; }));
    // GetItem handed over a buffer that the caller must free. stored points into it, so this comes
    // after its last use.
    KtFormatFile::FreeBuffer(item);

    // Loaded again (same run): every record as it was saved, passwords from memory.
    control->notList().RemoveAll(true);
    // The column lists are emptied so that their counts can only come from the files. The account
    // list is not, so its count of 1 shows that loading replaces the records instead of adding to
    // them.
    control->yesList().RemoveAll(true);
    control->LoadColumnLists();
    control->LoadMAccountData();
    ASSERT_EQ(control->notList().GetCount(), 1);
    ASSERT_EQ(control->yesList().GetCount(), 2);
    EXPECT_EQ(control->yesList().GetAt(1)->bytes[0], 0x33);
    ASSERT_EQ(control->mAccounts().GetCount(), 1);
    // Compares the unused tails of the fields too, which works because the record was zeroed
    // before it was filled.
    EXPECT_EQ(std::memcmp(control->mAccounts().GetAt(0), &saved, sizeof saved), 0);
}

TEST_F(ControlTest, AnItemOfTheWrongSizeEmptiesTheList)
{
    makeControl();
    control->Init();
    const std::string folder = control->dataRoot() + "Order/QuickSym/";
    for (const char* name : {"NotList.dat", "MAccountData.dat"}) {
        KtFormatFile file;
        file.SetKey(COrdaxisCtrl::kFileVersion, 6);
        // Each file gets one item of the right size, 12 or 1088 bytes, followed by one of 5. A
        // reader that merely stopped at the bad item would keep one record; the list must end up
        // with none.
        const std::string good(std::string(name) == "NotList.dat" ? 12 : 1088, '\0');
        file.AddItem(good.data(), static_cast<int>(good.size()));
        file.AddItem("short", 5);
        ASSERT_TRUE(file.SaveToFile((folder + name).c_str()));
    }
    // This file is sound, so an empty yes list can only mean that it was not read after the not
    // list failed.
    KtFormatFile yes;
    yes.SetKey(COrdaxisCtrl::kFileVersion, 6);
    yes.AddItem("123456789012", 12);
    ASSERT_TRUE(yes.SaveToFile((folder + "YesList.dat").c_str()));

    // Init has already announced the account list, so the log is cleared to show that a damaged
    // file announces nothing.
    log.events.clear();
    control->yesList().RemoveAll(true);
    control->LoadColumnLists();
    control->LoadMAccountData();
    EXPECT_EQ(control->notList().GetCount(), 0);
    EXPECT_EQ(control->yesList().GetCount(), 0);   // not read after the damaged first list
    EXPECT_EQ(control->mAccounts().GetCount(), 0);
    EXPECT_TRUE(log.of(ctrl::kGetApiData).empty());
}

TEST_F(ControlTest, AccountLinkTakesTheLastFittingAccount)
{
    makeControl();
    KtRegistry link(u"Order\\Link");
    link.WriteString(u"SECAccUrl", u"https://b/sec");
    link.WriteString(u"SECFrom", u"TS");
    link.WriteString(u"SECKey", u"K1");
    // The check sums are kept as text and give each link its starting value, here 100 for
    // securities and -5 below for options.
    link.WriteString(u"SECChksum", u"100");
    link.WriteString(u"OPTAccUrl", u"https://b/opt");
    link.WriteString(u"OPTFrom", u"TO");
    link.WriteString(u"OPTKey", u"K2");
    link.WriteString(u"OPTChksum", u"-5");
    TradeKernel& k = control->kernel();

    EXPECT_EQ(control->AccQuery('S'), u"");   // not logged in
    k.Connected = 1;
    // Logged in but without an account, the link keeps its form with every value empty: neither
    // the address nor the starting sum of 100 appears. An unknown type gives no text at all.
    EXPECT_EQ(control->AccQuery('T'), u"?from=&&bhno=&&cseq=&&idno=&&key=&&chksum=0");   // no fitting account
    EXPECT_EQ(control->AccQuery('X'), u"");

    // The scrambling overwrites the characters in place and keeps the length, so text is taken by
    // value and the caller's string stays as it was.
    auto scrambled = [](const char* key, std::string text) {
        ScrambleLinkValue(key, text.data());
        return std::u16string(text.begin(), text.end());
    };
    // Adds up the plain characters, not the scrambled ones. "9A95" gives 232, "0012345" gives 351
    // and "A123456789" gives 542, so with the starting 100 the link ends in chksum=1225.
    auto sum = [](std::string_view text) {
        int s = 0;
        for (char c : text)
            s += static_cast<signed char>(c);
        return s;
    };
    // An account of type M fits both links: S builds the securities link from it and F the options
    // link.
    addAccount(k, 'M', "9A95", "0012345", "A123456789");
    const std::u16string expectedSec = u"https://b/sec?from=TS&&bhno=" + scrambled("K1", "9A95") +
                                       u"&&cseq=" + scrambled("K1", "0012345") + u"&&idno=" +
                                       scrambled("K1", "A123456789") + u"&&key=K1&&chksum=" +
                                       QString::number(100 + sum("9A95") + sum("0012345") + sum("A123456789")).toStdU16String();
    EXPECT_EQ(control->call(ctrl::kAccQuery, {platform::Variant(std::int8_t{'S'})}).toBstr(), expectedSec);
    const std::u16string opt = control->AccQuery('F');
    // Finding the text at position 0 means the link starts with it. Address, sender and key now
    // come from the OPT settings.
    EXPECT_EQ(opt.rfind(u"https://b/opt?from=TO&&bhno=" + scrambled("K2", "9A95"), 0), 0u) << QString::fromStdU16String(opt).toStdString();

    // Both accounts now fit S, and the one added later must win.
    addAccount(k, 'T', "9A96", "7654321", "B987654321");
    const std::u16string second = control->AccQuery('S');
    EXPECT_NE(second.find(u"cseq=" + scrambled("K1", "7654321")), std::u16string::npos);
    k.AccountList.RemoveAll(true);
}
