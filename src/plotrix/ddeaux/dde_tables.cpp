/*
 * Builds the lookup tables for sheet columns and order words from constant rows, and translates
 * between typed text, an entry number and the code or word the link uses. Each constructor feeds
 * its rows into a language text table under eight keys. A search returns the entry number, which
 * then indexes the same constant rows directly, so texts have to be added in row order. A search
 * that matches nothing returns nothing rather than a default entry.
 */
#include "plotrix/ddeaux/dde_tables.h"

#include "plotrix/common/records.h"

#include <array>

namespace plotrix::dde {

namespace {

// The language keys of an entry: the captions in the four interface languages, then the
// English, simplified and traditional short names and the entry's number.
constexpr std::array<uint16_t, 8> kKeys = {1033, 2052, 1028, 3076, 0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF};

struct Field {
    // Kept as text because it is both printed between the brackets of a caption and matched as
    // typed: a cell holding 104 finds BID.
    const char16_t* number;
    const char16_t* english;
    const char16_t* simplified;
    const char16_t* traditional;
    int32_t code;
};

// A row too many does not compile, but a row too few leaves a last entry of null pointers, from
// which the constructor would build strings. Codes have to stay distinct, since EntryOfCode stops
// at the first match.
constexpr Field kFields[FieldTable::kEntries] = {
    {u"101", u"CODE", u"代码", u"代碼", kCodeField},
    {u"102", u"NAME", u"名称", u"名稱", kNameField},
    {u"103", u"PRICE", u"成交价", u"成交價", 4},
    {u"104", u"BID", u"买价", u"買價", 6},
    {u"105", u"ASK", u"卖价", u"賣價", 7},
    {u"106", u"VOL", u"成交量", u"成交量", 8},
    {u"107", u"CHG", u"涨跌", u"漲跌", 18},
    {u"108", u"CHG%", u"涨跌%", u"漲跌%", kChangePercentField},
    {u"109", u"OPEN", u"开盘", u"開盤", 1},
    {u"110", u"HIGH", u"最高", u"最高", 2},
    {u"111", u"LOW", u"最低", u"最低", 3},
    {u"112", u"PREV CLOSE PRICE", u"昨收", u"昨收", 5},
    {u"113", u"TIME", u"时间", u"時間", 15},
    {u"114", u"BIDSIZE", u"买量", u"買量", 11},
    {u"115", u"ASKSIZE", u"卖量", u"賣量", 12},
    {u"116", u"OPEN INTEREST", u"未平仓", u"未平倉", 9},
    {u"117", u"AVGPRC", u"均价", u"均價", 29},
    {u"118", u"PREV VOL", u"昨量", u"昨量", 48},
    {u"119", u"LIMIT UP", u"涨停", u"漲停", 43},
    {u"120", u"LIMIT DOWN", u"跌停", u"跌停", 44},
    {u"121", u"SIZE", u"单量", u"單量", 10},
    {u"122", u"VOL./PREV VOL.", u"昨量比", u"昨量比", 335},
    {u"123", u"SETTLEMENT", u"结算价", u"結算價", 53},
    {u"124", u"PREV OPEN PRICE", u"昨开", u"昨開", 45},
    {u"125", u"PREV HIGH PRICE", u"昨高", u"昨高", 46},
    {u"126", u"PREV LOW PRICE", u"昨低", u"昨低", 47},
    {u"127", u"TRADE ON BID", u"内盘", u"內盤", 40},
    {u"128", u"TRADE ON ASK", u"外盘", u"外盤", 41},
    {u"129", u"BID/ASK", u"内外盘比", u"內外盤比", 336},
    {u"130", u"LAST TRADING DATE", u"最后交易日", u"最後交易日", 28},
    {u"131", u"STRIKE", u"履约价", u"履約價", kStrikeField},
    {u"132", u"E32", u"单位交易笔数", u"單位交易筆數", 2002},
    {u"133", u"E33", u"领先指标权值", u"領先指標權值", 2005},
    {u"201", u"S/B", u"买/卖", u"買/賣", kSideColumn},
    {u"202", u"ORDER VOL.", u"下单量", u"下單量", kVolumeColumn},
    {u"203", u"ORDER PRC", u"下单价", u"下單價", kPriceColumn},
    {u"204", u"ORDER TYPE", u"下单方式", u"下單方式", kTypeColumn},
};

// The order words: the four captions (3076 as 1028), the three short names and the number.
struct Word {
    const char16_t* texts[7];
    // PassedAs returns a view of this literal, which lives as long as the program, so the result
    // may be kept.
    const char16_t* passedAs;
};

// The first two rows have to stay at kBuy and kSell, 0 and 1. Typing BUY, 买 or 501 finds entry 0,
// which passes B; 602 finds entry 3, which passes 3.
constexpr Word kWords[OrderWords::kEntries] = {
    {{u"B", u"买入", u"買入", u"BUY", u"买", u"買", u"501"}, u"B"},
    {{u"S", u"卖出", u"賣出", u"SELL", u"卖", u"賣", u"502"}, u"S"},
    {{u"ST", u"现货", u"現貨", u"STOCK", u"现", u"現", u"601"}, u"0"},
    {{u"MT", u"融资", u"融資", u"MARGIN TRADING", u"资", u"資", u"602"}, u"3"},
    {{u"SS", u"融券", u"融券", u"SHORT SALES", u"券", u"券", u"603"}, u"4"},
    {{u"R", u"ROD", u"ROD", u"ROD", u"ROD", u"ROD", u"701"}, u"ROD"},
    {{u"I", u"IOC", u"IOC", u"IOC", u"IOC", u"IOC", u"702"}, u"IOC"},
    {{u"F", u"FOK", u"FOK", u"FOK", u"FOK", u"FOK", u"703"}, u"FOK"},
};

// Compares contents exactly, so case, spaces and brackets count. Entries are the outer loop: a
// text standing in two rows would give the lower entry. A null text is passed over.
std::optional<int> findIn(const KtLangText& table, int entries, std::u16string_view text)
{
    for (int n = 0; n < entries; ++n)
        for (uint16_t key : kKeys)
            if (const char16_t* t = table.GetTextOf(key, n); t != nullptr && text == t)
                return n;
    return std::nullopt;
}

// Runs before the constructors add texts. A key added to kKeys is registered and searched at once,
// but each constructor needs its own AddText line to give it texts.
void registerKeys(KtLangText& table)
{
    for (uint16_t key : kKeys)
        table.AddLanguage(key);
}

} // namespace

// Codes not listed, kNotWritten and the order columns among them, come out as price cells. A new
// field of whole numbers therefore needs its code in the integer list.
uint8_t CellKindOf(int32_t fieldCode)
{
    switch (fieldCode) {
    case kNameField:
    case kCodeField:
        return kTextCell;
    case 8: case 9: case 10: case 11: case 12: case 40: case 41: case 48: case 2001: case 2002:
        return kIntegerCell;
    case 15:
    case 28:
        return kTimeCell;
    default:
        return kPriceCell;
    }
}

FieldTable::FieldTable()
{
    registerKeys(texts_);
    for (const Field& f : kFields) {
        // Row 103 gives PRICE[103]. For code 6 the 3076 text is 買價[104 while the 1028 text is
        // 買價[104], so a search finds either form.
        const auto caption = [&f](const char16_t* name, bool closed) {
            std::u16string c(name);
            c.append(u"[").append(f.number);
            if (closed)
                c.append(u"]");
            return c;
        };
        texts_.AddText(1033, caption(f.english, true));
        texts_.AddText(2052, caption(f.simplified, true));
        texts_.AddText(1028, caption(f.traditional, true));
        // The one caption written without its closing bracket.
        texts_.AddText(3076, caption(f.traditional, f.code != 6));
        texts_.AddText(0xFFFC, f.english);
        texts_.AddText(0xFFFD, f.simplified);
        texts_.AddText(0xFFFE, f.traditional);
        texts_.AddText(0xFFFF, f.number);
    }
}

std::optional<int> FieldTable::Find(std::u16string_view text) const
{
    return findIn(texts_, kEntries, text);
}

std::u16string FieldTable::Caption(int entry)
{
    const char16_t* t = texts_.GetText(entry);
    // Building a string from a null pointer is undefined, so a missing text becomes an empty
    // caption.
    return t != nullptr ? std::u16string(t) : std::u16string();
}

int32_t FieldTable::FieldCode(int entry) const
{
    // An entry outside the rows, such as -1, yields kNotWritten instead of a read beyond the
    // array.
    return entry >= 0 && entry < kEntries ? kFields[entry].code : kNotWritten;
}

std::optional<int> FieldTable::EntryOfCode(int32_t fieldCode) const
{
    // No row carries -1, so asking for kNotWritten finds nothing.
    for (int n = 0; n < kEntries; ++n)
        if (kFields[n].code == fieldCode)
            return n;
    return std::nullopt;
}

OrderWords::OrderWords()
{
    registerKeys(texts_);
    for (const Word& w : kWords) {
        // The position in texts picks the key: swapping two texts of a row would leave Find's
        // result alone but store each under the other's language.
        texts_.AddText(1033, w.texts[0]);
        texts_.AddText(2052, w.texts[1]);
        texts_.AddText(1028, w.texts[2]);
        texts_.AddText(3076, w.texts[2]);
        texts_.AddText(0xFFFC, w.texts[3]);
        texts_.AddText(0xFFFD, w.texts[4]);
        texts_.AddText(0xFFFE, w.texts[5]);
        texts_.AddText(0xFFFF, w.texts[6]);
    }
}

std::optional<int> OrderWords::Find(std::u16string_view text) const
{
    return findIn(texts_, kEntries, text);
}

std::u16string_view OrderWords::PassedAs(int entry)
{
    return entry >= 0 && entry < kEntries ? std::u16string_view(kWords[entry].passedAs) : std::u16string_view();
}

} // namespace plotrix::dde
