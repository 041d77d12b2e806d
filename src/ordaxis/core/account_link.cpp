// The account web-page link of AccQuery.
#include "ordaxis/core/account_web_link.h"
#include "ordaxis/core/link_scrambler.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"

#include <cstdlib>

namespace ordaxis {

namespace {

// The names of the registry values that make up one link, and the test that tells which accounts
// may use it.
struct LinkGroup {
    const char16_t* url;
    const char16_t* from;
    const char16_t* key;
    const char16_t* chksum;
    bool (*fits)(char accountType);
};

// Type 'M' passes both tests, so such an account can serve any of the three links.
bool securities(char t) { return t == 'T' || t == 'M'; }
bool futures(char t) { return t == 'F' || t == 'M'; }

std::u16string readText(KtRegistry& link, const char16_t* name)
{
    // Room for 200 characters and the terminator. A failed read gives an empty text.
    char16_t buffer[201] = {};
    return link.ReadString(name, buffer, 201) ? std::u16string(buffer) : std::u16string();
}

} // namespace

Bstr COrdaxisCtrl::AccQuery(std::int8_t accountType)
{
    static constexpr LinkGroup kSecurities{u"SECAccUrl", u"SECFrom", u"SECKey", u"SECChksum", securities};
    static constexpr LinkGroup kOptions{u"OPTAccUrl", u"OPTFrom", u"OPTKey", u"OPTChksum", futures};
    static constexpr LinkGroup kFutures{u"FUTAccUrl", u"FUTFrom", u"FUTKey", u"FUTChksum", futures};
    // These letters are link kinds, not account types: 'T' picks the FUT values here, while an
    // account of type 'T' counts as securities.
    const LinkGroup* group = accountType == 'S' ? &kSecurities
                             : accountType == 'F' ? &kOptions
                             : accountType == 'T' ? &kFutures
                                                  : nullptr;
    if (!kernel_.Connected || !group)
        return {};
    KtRegistry link(u"Order\\Link");
    std::u16string url, from, key, bhno, cseq, idno;
    std::int32_t chksum = 0;
    // The loop does not stop at the first fit, so the last fitting account in the list determines
    // the link. Without one, the texts stay empty and the sum 0.
    for (int i = 0; i < kernel_.AccountList.GetCount(); ++i) {
        const tagSETACCOUNTEVENT* a = kernel_.AccountList.GetAt(i);
        if (!group->fits(a->AccountType))
            continue;
        url = readText(link, group->url);
        from = readText(link, group->from);
        key = readText(link, group->key);
        // An empty or non-numeric text gives 0, so the sum then starts from nothing.
        chksum = std::atoi(platform::toNarrow(readText(link, group->chksum)).c_str());
        const std::string branch(a->BranchNo.view()), account(a->Account.view()), id(a->Id.view());
        // The sums are taken over the plain texts, before they are scrambled below.
        chksum += LinkByteSum(branch) + LinkByteSum(account) + LinkByteSum(id);
        const std::string narrowKey = platform::toNarrow(key);
        bhno = ScrambledLinkValue(narrowKey, branch);
        cseq = ScrambledLinkValue(narrowKey, account);
        idno = ScrambledLinkValue(narrowKey, id);
    }
    return FormatAccountLinkFrom(url, from, bhno, cseq, idno, key, chksum);
}

} // namespace ordaxis
