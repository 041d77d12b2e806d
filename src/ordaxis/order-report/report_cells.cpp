#include "ordaxis/order-report/report_cells.h"

#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/order-report/report_texts.h"

#include "platform/codepage.h"

#include <cstdio>
#include <cstdlib>

namespace ordaxis::reportcell {

namespace {

QString text(KtLangText& texts, int n)
{
    const char16_t* t = texts.GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

QString wide(std::string_view narrow)
{
    return QString::fromStdU16String(platform::toWide(std::string(narrow).c_str()));
}

} // namespace

QString Quantity(std::int32_t value)
{
    if (value == 0)
        return QStringLiteral("--");
    return QString::fromStdU16String(AddThousandSep(QString::number(value).toStdU16String()));
}

QString Date(std::uint32_t date)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.8u", date);
    QString t = QString::fromLatin1(digits);
    t.insert(4, QLatin1Char('/'));
    t.insert(7, QLatin1Char('/'));
    return t;
}

QString GroupedIfNumber(const QString& t)
{
    if (t.isEmpty() || !t.front().isDigit())
        return t;
    return QString::fromStdU16String(AddThousandSep(t.toStdU16String()));
}

QString Price(KtLangText& texts, const tagORDERREPORT& r)
{
    using namespace reporttext;
    const std::string_view price = r.tprice.view();
    QString t;
    if (price == "M0")
        t = text(texts, kLimitUp);
    else if (price == "D0")
        t = text(texts, kLimitDown);
    else if (price == "S0")
        t = r.mExch != 2 && r.mExch != 12 && r.Prcml.view() == "LMT" ? text(texts, kBlockPrice) : text(texts, kMarket);
    else if (price == "T0")
        t = text(texts, kRange);
    else
        t = wide(price);
    if (r.Prcml.view() == "MTL")
        t = text(texts, kRange);
    return GroupedIfNumber(t);
}

QString FillPrice(const tagORDERREPORT& r, int decimals)
{
    if (r.TranType != 'T' || r.ftimes.view() == "00")
        return GroupedIfNumber(wide(r.aprice.view()));
    if (r.price2.view() == "--" || r.aprice.view() == "--")
        return QStringLiteral("--");
    const double leg = std::strtod(std::string(r.price2.view()).c_str(), nullptr);
    const double average = std::strtod(std::string(r.aprice.view()).c_str(), nullptr);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*lf", decimals, leg - average);
    return GroupedIfNumber(QString::fromLatin1(buffer));
}

QString SideText(KtLangText& texts, char tranType, char buySell, char oType, char dayTrade)
{
    using namespace reporttext;
    int prefix = -1, middle = -1;
    const bool stockTrade = tranType == 'C' || tranType == 'D' || tranType == 'F';
    switch (tranType) {
    case 'C': prefix = kGeneral; break;
    case 'D': prefix = kOdd; break;
    case 'F': prefix = kBlock; break;
    default: break;
    }
    if (stockTrade) {
        switch (oType) {
        case '0': middle = kCash; break;
        case '1': case '3': middle = kMargin; break;
        case '2': case '4': middle = kShort; break;
        case '7': middle = kFlush; break;
        default: break;
        }
    } else if (oType == '0' && dayTrade == 'N') {
        middle = kNewPosition;
    } else if ((oType == '0' && dayTrade == 'Y') || oType == '2') {
        middle = kDayTrade;
    } else if (oType == '1') {
        middle = kClosePosition;
    } else if (oType == '9') {
        middle = kAutomatic;
    }
    const int suffix = buySell == 'B' ? kBuy : buySell == 'S' ? kSell : -1;
    QString t;
    for (int n : {prefix, middle, suffix})
        if (n >= 0)
            t += text(texts, n);
    return t;
}

QString Combination(KtLangText& texts, char mttype)
{
    static constexpr char kKinds[] = {' ', '1', '2', '3', '4', '5', 'Z'};
    for (int i = 0; i < 7; ++i)
        if (kKinds[i] == mttype)
            return text(texts, reporttext::kCombinationFirst + i);
    return {};
}

} // namespace ordaxis::reportcell
