/*
 * Picks the text to show for a ranking name: a Chinese interface language needs only a script
 * conversion, while any other language looks the name up in a fixed table.
 */
#include "tessel/watchlist/top_req_names.h"

#include "platform/chinese.h"
#include "platform/language.h"

#include <iterator>

namespace tessel {

namespace {

// The server's ranking classes and rankings, by their traditional name.
struct Name {
    const char16_t* traditional;
    const char16_t* english;
};
constexpr Name kNames[] = {
    {u"漲跌排行", u"Change Rankings"},      {u"漲幅前二十", u"Top 20 Gainers"},    {u"跌幅前二十", u"Top 20 Losers"},
    {u"振幅前二十", u"Top 20 Range"},       {u"成交排行", u"Trading Rankings"},     {u"成交量前二十", u"Top 20 Volume"},
    {u"成交值前二十", u"Top 20 Value"},     {u"週轉率前二十", u"Top 20 Turnover"},  {u"其他排行", u"Other Rankings"},
    {u"條件選股", u"Stock Screens"},        {u"法人連買", u"Inst. Buying"}, {u"量增價漲", u"Up on Volume"},
};

} // namespace

std::u16string TopReqShownName(std::u16string_view name, std::uint16_t language)
{
    if (language == platform::kLangSimplifiedChinese)
        return platform::toSimplifiedChinese(name);
    if (platform::isTraditionalChinese(language))
        return platform::toTraditionalChinese(name);
    // One traditional key serves names arriving in either script: 涨跌排行 becomes 漲跌排行 and finds
    // Change Rankings.
    const std::u16string traditional = platform::toTraditionalChinese(name);
    for (const Name& n : kNames)
        if (traditional == n.traditional)
            return n.english;
    // An unknown name goes back as it was received, not in the traditional form made for the
    // search.
    return std::u16string(name);
}

} // namespace tessel
