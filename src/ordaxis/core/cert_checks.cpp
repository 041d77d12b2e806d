// Certificate checks of the logged-in accounts: the order library tests each certificate, the
// certificate component's error codes become texts, a valid certificate is announced to the order
// windows (4120 with its expiry) and an expired one offers its renewal page.

#include "basic/ktregistry.h"
#include "brokel/brokel.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/web_link.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "platform/programdir.h"


namespace ordaxis {

namespace {

// Error codes [first, last] and the message-table text of the first; the rest follow in order.
struct CodeRange {
    // Both ends belong to the range. The text number of a code is text + (code - first).
    int first, last, text;
};

// The ranges do not overlap, so the search order does not matter. Different codes may share a
// text: 3002 (35 + 1) and 3003 both give 36. A code in a gap, such as 5027, gets the fallback text
// in CertErrorText.
constexpr CodeRange kCodeTexts[] = {
    {1, 5, 0},        {6, 6, 8},        {7, 9, 5},        {11, 11, 149},    {13, 13, 150},    {24, 24, 151},
    {50, 50, 152},    {120, 120, 153},  {160, 160, 154},  {232, 232, 155},  {1001, 1001, 31}, {1002, 1003, 33},
    {1223, 1223, 156}, {1629, 1629, 157}, {3001, 3002, 35}, {3003, 3003, 36}, {3004, 3005, 37}, {3201, 3207, 39},
    {5001, 5008, 46}, {5010, 5018, 54}, {5020, 5025, 63}, {5026, 5026, 69}, {5028, 5028, 69}, {5030, 5032, 70},
    {5034, 5037, 73}, {5040, 5046, 77}, {5050, 5053, 84}, {5060, 5066, 88}, {5070, 5071, 95}, {5080, 5081, 97},
    {5200, 5209, 99}, {5221, 5224, 109}, {5226, 5226, 113}, {5301, 5305, 114}, {5401, 5402, 119}, {5901, 5901, 121},
    {7701, 7701, 122}, {7704, 7719, 123}, {8706, 8707, 139}, {9001, 9004, 141}, {9005, 9005, 145}, {9006, 9006, 145},
};

// The system's own texts, the same in every language.
constexpr const char16_t* kSystemTexts[] = {u"File Not Found", u"Path Not Found", u"Network path was not found",
                                            u"Unknown logon user name or bad password", u"Access Denied, no right"};

} // namespace

// Turns a code into its text by trying the fixed system texts, then the ranges, then text 8. It is
// more than a lookup: code 6 also tells the bus that the certificate path is at fault, so call it
// once per error. A missing table text becomes an empty string, never a null pointer.
std::u16string TradeKernel::CertErrorText(int code)
{
    if (code == 6)
        Owner.BroadcastBus(BUS_ORD_CERTPATH, 0, 0);
    // These bounds must match the five entries of kSystemTexts: 5902 gives entry 0 and 5906 gives
    // entry 4.
    if (code >= 5902 && code <= 5906)
        return kSystemTexts[code - 5902];
    for (const CodeRange& r : kCodeTexts)
        if (code >= r.first && code <= r.last) {
            // Code 5012 falls in 5010 to 5018, whose first text is 54, so it gets 54 + 2 = 56.
            const char16_t* text = Texts.GetText(r.text + (code - r.first));
            return text ? text : u"";
        }
    const char16_t* unknown = Texts.GetText(8);
    return unknown ? unknown : u"";
}

// Reads a page address from the settings and adds the login's ID in the form that CAWabType
// selects. The offset lets one setting serve two pages: with CAWabType 0 the main page (offset 0)
// gets the bare ID appended, while the update page (offset 2) gets "?idno=" and the ID.
std::u16string TradeKernel::certAddress(const char16_t* urlName, std::uint32_t chars, int builderOffset)
{
    KtRegistry link(u"Order\\Link");
    std::u16string address = ReadKeyText(link, urlName, chars);
    std::int32_t builder = 0;
    if (!link.ReadInt(u"CAWabType", builder))
        builder = 0;
    builder += builderOffset;
    // The first account stands for the login. With no accounts the ID is empty and GetAt is not
    // called.
    const std::u16string id = AccountList.GetCount() ? platform::toWide(AccountList.GetAt(0)->Id.view()) : u"";
    // Entries 1 and 3 leave the address; entries 4 and 5 need query values this check has not,
    // so they leave it too.
    if (builder == 0)
        address += id;
    else if (builder == 2)
        address += u"?idno=" + id;
    return address;
}

// Waits for the user's answer. The page opens only after Yes, and not where edition(u"RLXQ")
// holds.
void TradeKernel::askCertRenewal(const std::u16string& address)
{
    const int answer = platform::messageBox(nullptr, Texts.GetText(30), Texts.GetText(146), platform::MB_YESNO);
    if (answer != platform::IDYES || edition(u"RLXQ"))
        return;
    openWebPage(QUrl(QString::fromStdU16String(address)));
}

bool TradeKernel::CheckCertExpiry(int expiryDate, int expiryTime)
{
    int date = 0, time = 0;
    MV_GetDateTime(&date, &time);
    return CheckCertExpiry(expiryDate, expiryTime, date, time);
}

// The date decides first and the time only on the expiry date itself. The comparison is strict:
// with expiry time 120000 on that date, 115959 is still valid and 120000 is expired. A valid
// certificate is announced on the bus, an expired one leads to the renewal question.
bool TradeKernel::CheckCertExpiry(int expiryDate, int expiryTime, int serverDate, int serverTime)
{
    if (serverDate < expiryDate || (serverDate == expiryDate && serverTime < expiryTime)) {
        // The message carries the address of this array, not its values, so they are kept in a
        // member that outlives the call. The next valid certificate overwrites them.
        CertExpiry[0] = expiryDate;
        CertExpiry[1] = expiryTime;
        Owner.BroadcastBus(BUS_ORD_CERTEXPIRY, sizeof CertExpiry,
                           static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(CertExpiry)));
        return true;
    }
    askCertRenewal(certAddress(u"UpdateCertUrl", 200, 2));
    return false;
}

// Prepares signing from the Order\Link settings and leaves the outcome in SignResult. It has to
// run before CheckAccountCertificates, whose loop over the accounts goes on only while SignResult
// is 0.
void TradeKernel::SetupSign()
{
    KtRegistry link(u"Order\\Link");
    std::int32_t caType = 0, ca = 0;
    if (!link.ReadInt(u"CAType", caType))
        caType = 0;
    if (!link.ReadInt(u"CA", ca))
        ca = 0;
    std::string subjectFile, section;
    // Only kind 1 names a subject file and section; the other kinds pass empty strings.
    if (caType == 1) {
        subjectFile = platform::toNarrow(platform::toWide(platform::programFolder() + "URLFile/CertSubject.ini",
                                                          platform::CP_UTF8));
        section = platform::toNarrow(ReadKeyText(link, u"CertSection", 400));
    }
    int code = 0;
    SignResult = MV_SetSignInfo(ca, subjectFile.c_str(), section.c_str(), &code);
    // Result -1 always shows a message. Result -2 is passed over in silence, except for code 6,
    // which reports the path error on the bus without a box.
    if (SignResult == -1)
        NMMessageBox_Post(CertErrorText(code).c_str(), &NoticeBox, Texts.GetText(148));
    else if (SignResult == -2 && code == 6)
        Owner.BroadcastBus(BUS_ORD_CERTPATH, 0, 0);
}

// Tests one certificate for one account and records the outcome in that account: certResult gets
// the code, certValid whether it can be used. Null path or password counts as empty. The return
// value is the library's result, so 0 can still go with an expired certificate.
int TradeKernel::CheckCert(const char* certPassword, tagSETACCOUNTEVENT& account, const char* certPath)
{
    const std::u16string mainAddress = certAddress(u"MainUrl", 400, 0);
    // The code starts at -2, which is what certResult shows if the library writes none.
    int code = -2, expiryDate = 0, expiryTime = 0;
    const int result = MV_SetCertInfo(certPath ? certPath : "", certPassword ? certPassword : "",
                                      std::string(account.Id.view()).c_str(), std::string(account.BranchNo.view()).c_str(),
                                      std::string(account.Account.view()).c_str(), account.AccountType, &code,
                                      &expiryDate, &expiryTime);
    if (result == 0) {
        // A certificate that passes the library's test must also be unexpired to count as valid.
        account.certValid = CheckCertExpiry(expiryDate, expiryTime) ? 1 : 0;
    } else if (result == -1) {
        account.certValid = 0;
        // Code 5011 offers the renewal page instead of an error text, here and for result -2; code
        // 5010 does so only for -2.
        if (code == 5011)
            askCertRenewal(mainAddress);
        else
            NMMessageBox_Post(CertErrorText(code).c_str(), &NoticeBox, Texts.GetText(148));
    } else if (result == -2 && code != 1168 && code != 4098) {
        // Codes 1168 and 4098 do not reach this branch: they show nothing and are only recorded in
        // certResult.
        if (code == 5010 || code == 5011)
            askCertRenewal(mainAddress);
        else
            NMMessageBox_Post(CertErrorText(code).c_str(), &NoticeBox, Texts.GetText(146));
    }
    account.certResult = code;
    return result;
}

void TradeKernel::CheckAccountCertificates(std::int32_t caType)
{
    for (int i = 0; i < AccountList.GetCount() && SignResult == 0; ++i) {
        const tagSETACCOUNTEVENT* account = AccountList.GetAt(i);
        // A blank type marks CertAccount as not yet set, so the first account fills it and later
        // ones leave it alone.
        if (CertAccount.AccountType == ' ')
            CertAccount = *account;
        // The other kinds need the loop only to fill CertAccount; their single check follows after
        // it.
        if (caType != 2)
            continue;
        // An extra account brings its own certificate; the others use the login's.
        const _KT_MACCOUNTINFO* extra = nullptr;
        ListBase<_KT_MACCOUNTINFO>& entries = Owner.mAccounts();
        for (int k = 0; k < entries.GetCount() && !extra; ++k) {
            const _KT_MACCOUNTINFO* m = entries.GetAt(k);
            // Account and branch must both match, as the same account number may occur at two
            // branches. The first match ends the search.
            if (platform::toNarrow(m->account) == account->Account.view() &&
                platform::toNarrow(m->branch) == account->BranchNo.view())
                extra = m;
        }
        if (extra) {
            CertPath = platform::toNarrow(extra->certPath);
            CertPassword = platform::toNarrow(extra->certPassword);
            // The list entry is const and CheckCert writes into its account, so it is given a
            // copy.
            tagSETACCOUNTEVENT copy = *account;
            CheckCert(CertPassword.c_str(), copy, CertPath.c_str());
        } else {
            CertPath = Owner.certificatePath();
            CertPassword = Owner.certificatePassword();
            CheckCert(CertPassword.c_str(), CertAccount, CertPath.c_str());
        }
    }
    // One check with the path and password already held covers the whole login.
    if (caType != 2)
        CheckCert(CertPassword.c_str(), CertAccount, CertPath.c_str());
}

} // namespace ordaxis
