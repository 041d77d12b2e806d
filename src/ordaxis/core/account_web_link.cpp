/*
 * Builds the address of an account's web page from the values stored under Order\Link for one
 * family prefix. BuildAccountWebLink reads them, adds the byte sums of the three account values to
 * the stored checksum, checks the template number and the base address, and only then scrambles
 * the values and fills the template. A failed check ends in a log warning that names the setting,
 * not the account values, and in no address.
 */
#include "ordaxis/core/account_web_link.h"

#include "ordaxis/core/link_scrambler.h"
#include "ordaxis/core/text_helpers.h"

#include "basic/ktregistry.h"

#include "platform/codepage.h"
#include "platform/web_browser.h"

#include <QLoggingCategory>
#include <QUrl>

#include <cstdlib>

namespace ordaxis {

namespace {

Q_LOGGING_CATEGORY(lcAccountPage, "tessel.ordaxis.accountpage")

constexpr std::size_t kMaxValueBytes = 199;

// A text value of at most 400 stored bytes; a longer or missing one is empty.
std::u16string linkText(KtRegistry& link, const std::u16string& name)
{
    char16_t buffer[200] = {};
    return link.ReadString(name, buffer, 200) ? std::u16string(buffer) : std::u16string();
}

std::string eightBit(std::string_view text)
{
    return std::string(text.substr(0, kMaxValueBytes));
}

} // namespace

std::int32_t LinkByteSum(const std::string& text)
{
    // Bytes of 128 and above count as negative: A4 adds -92, not 164, while "12" gives 49 + 50 =
    // 99. An unsigned sum would differ for texts with such bytes.
    std::int32_t sum = 0;
    for (const char c : text)
        sum += static_cast<signed char>(c);
    return sum;
}

std::u16string ScrambledLinkValue(const std::string& key, std::string text)
{
    // Scrambles in place, which is why text is taken by value: the caller's string stays plain.
    ScrambleLinkValue(key.c_str(), text.data());
    return platform::toWide(text);
}

std::optional<QString> BuildAccountWebLink(const char16_t* family, const tagSETACCOUNTEVENT& account)
{
    KtRegistry link(u"Order\\Link");
    const std::u16string prefix(family);
    const std::u16string base = linkText(link, prefix + u"AccUrl");
    const std::u16string from = linkText(link, prefix + u"From");
    const std::u16string key = linkText(link, prefix + u"Key");
    // A missing or non-numeric value reads as 0, so the checksum is then the byte sums alone.
    std::int32_t chksum = std::atoi(platform::toNarrow(linkText(link, prefix + u"Chksum")).c_str());
    const std::string branch = eightBit(account.BranchNo.view()), number = eightBit(account.Account.view()),
                      id = eightBit(account.Id.view()), narrowKey = eightBit(platform::toNarrow(key));
    // The sums are taken from the plain values after the cut to 199 bytes, before any scrambling.
    chksum += LinkByteSum(branch) + LinkByteSum(number) + LinkByteSum(id);
    std::int32_t template_ = 0;
    if (!link.ReadInt(u"CAWabType", template_))
        template_ = 0;
    if (template_ != 0 && template_ != 1) {
        qCWarning(lcAccountPage, "CAWabType %d names no address template: the account page is not shown", template_);
        return std::nullopt;
    }
    if (!platform::isWebAddress(QUrl(QString::fromStdU16String(base)))) {
        qCWarning(lcAccountPage, "%sAccUrl is not an http(s) address: the account page is not shown",
                  qPrintable(QString::fromStdU16String(prefix)));
        return std::nullopt;
    }
    const std::u16string bhno = ScrambledLinkValue(narrowKey, branch), cseq = ScrambledLinkValue(narrowKey, number),
                         idno = ScrambledLinkValue(narrowKey, id);
    const std::u16string address = template_ == 0 ? FormatAccountLinkFrom(base, from, bhno, cseq, idno, key, chksum)
                                                  : FormatAccountLinkBhno(base, from, bhno, cseq, idno, key, chksum);
    return QString::fromStdU16String(address);
}

} // namespace ordaxis
