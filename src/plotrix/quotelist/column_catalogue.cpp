/*
 * Builds column records from one table of quote fields and writes them to column files. A table
 * row becomes a record in columnOf(), which picks the title by language and derives kind, colours
 * and flags from the field number. The catalogue takes the whole table in its order, while the
 * default sets pick fields in an order of their own, and WriteColumnFiles() stores both.
 * ShownTitle() goes the other way, matching a stored title against the table to show it in another
 * language.
 */
#include "plotrix/quotelist/column_catalogue.h"

#include "plotrix/common/colfontfile.h"

#include "platform/language.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>

namespace plotrix {

namespace {

// The titles also serve as keys: ShownTitle() recognises a stored title by comparing it with
// these. Once a title is changed here, files written with the old wording show it as a title of
// the user's own.
struct FieldEntry {
    int32_t field;
    const char16_t* en;
    const char16_t* zhCn;
    const char16_t* zhTw;
};

// The quote fields a column can show, with their titles.
constexpr FieldEntry kFields[] = {
    {331, u"CODE", u"代码", u"代碼"},
    {0, u"NAME", u"名称", u"名稱"},
    {4, u"PRICE", u"成交价", u"成交價"},
    {6, u"BID", u"买价", u"買價"},
    {7, u"ASK", u"卖价", u"賣價"},
    {8, u"VOL", u"成交量", u"成交量"},
    {18, u"CHG", u"涨跌", u"漲跌"},
    {19, u"CHG%", u"涨跌%", u"漲跌%"},
    {1, u"OPEN", u"开盘", u"開盤"},
    {2, u"HIGH", u"最高", u"最高"},
    {3, u"LOW", u"最低", u"最低"},
    {5, u"PREV CLOSE PRICE", u"昨收", u"昨收"},
    {15, u"TIME", u"时间", u"時間"},
    {11, u"BIDSIZE", u"买量", u"買量"},
    {12, u"ASKSIZE", u"卖量", u"賣量"},
    {9, u"OPEN INTEREST", u"未平仓", u"未平倉"},
    {29, u"AVGPRC", u"均价", u"均價"},
    {48, u"PREV VOL", u"昨量", u"昨量"},
    {43, u"LIMIT UP", u"涨停", u"漲停"},
    {44, u"LIMIT DOWN", u"跌停", u"跌停"},
    {10, u"SIZE", u"单量", u"單量"},
    {335, u"VOL./PREV VOL.", u"昨量比", u"昨量比"},
    {53, u"SETTLEMENT", u"结算价", u"結算價"},
    {45, u"PREV OPEN PRICE", u"昨开", u"昨開"},
    {46, u"PREV HIGH PRICE", u"昨高", u"昨高"},
    {47, u"PREV LOW PRICE", u"昨低", u"昨低"},
    {40, u"TRADE ON BID", u"内盘", u"內盤"},
    {41, u"TRADE ON ASK", u"外盘", u"外盤"},
    {336, u"BID/ASK", u"内外盘比", u"內外盤比"},
    {28, u"LAST TRADING DATE", u"最后交易日", u"最後交易日"},
    {2001, u"STRIKE", u"履约价", u"履約價"},
    {2002, u"E32", u"单位交易笔数", u"單位交易筆數"},
    {2005, u"E33", u"领先指标权值", u"領先指標權值"},
};

// A field not named here counts as a price, so a new table row holding a quantity, a time or a
// text needs its case added. The changes 18 and 19 and the ratios 335 and 336 are price cells too;
// columnOf() then exempts them from the comparison with the close.
uint8_t kindOf(int32_t field)
{
    switch (field) {
    case 0:
    case 331: return kTextCell;
    case 8: case 9: case 10: case 11: case 12: case 40: case 41: case 48: case 2001: case 2002: return kIntegerCell;
    case 15:
    case 28: return kTimeCell;
    default: return kPriceCell;
    }
}

_FIELDN columnOf(const FieldEntry& e, uint16_t lcid)
{
    _FIELDN c;
    // A language that is neither simplified nor traditional Chinese gets the English title.
    copyText(c.title, lcid == platform::kLangSimplifiedChinese ? e.zhCn
                      : platform::isTraditionalChinese(lcid) ? e.zhTw
                                                               : e.en);
    c.fieldId = e.field;
    c.kind = kindOf(e.field);
    // Runs before the assignments below, so the pairs set there take precedence over its defaults.
    SetDefaultColourIndexes(c);
    c.titleFont = 1;
    c.titlePair = 1;
    c.oddPair = 3;
    c.evenPair = 4;
    // Prices compare with the previous close; changes and their percentages with zero.
    c.compareClose = c.kind == kPriceCell && e.field != 18 && e.field != 19 && e.field != 335 && e.field != 336 ? 1 : 0;
    c.flash = c.kind == kPriceCell || c.kind == kIntegerCell ? 1 : 0;
    c.arrowMode = e.field == 18 ? 1 : 0;
    return c;
}

// The outer loop runs over the wanted fields, so the result follows the argument and not the
// table: {6, 7, 4} gives BID, ASK, PRICE although PRICE comes first in the table. A number missing
// from the table adds nothing.
std::vector<_FIELDN> pick(std::initializer_list<int32_t> fields, uint16_t lcid)
{
    std::vector<_FIELDN> out;
    for (int32_t f : fields)
        for (const FieldEntry& e : kFields)
            if (e.field == f)
                out.push_back(columnOf(e, lcid));
    return out;
}

} // namespace

bool WriteColumnFile(const std::u16string& path, const std::vector<_FIELDN>& left, const _FIELDN* centre,
                     const std::vector<_FIELDN>* right)
{
    std::vector<uint8_t> out;
    appendList(out, left);
    // right counts only together with a centre. An empty right list still differs from a null one,
    // as it is appended as a list without records.
    if (centre != nullptr) {
        appendBytes(out, *centre);
        if (right != nullptr)
            appendList(out, *right);
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed
    // write is remembered and makes commit() return false, so the result of write() needs no check
    // of its own.
    QSaveFile f(QString::fromStdU16String(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(reinterpret_cast<const char*>(out.data()), qint64(out.size()));
    return f.commit();
}

std::u16string ShownTitle(const _FIELDN& column, uint16_t lcid)
{
    const std::u16string_view stored = fieldText(column.title);
    const auto inLanguage = [lcid](const char16_t* en, const char16_t* zhCn, const char16_t* zhTw) {
        return std::u16string(lcid == platform::kLangSimplifiedChinese ? zhCn : platform::isTraditionalChinese(lcid) ? zhTw : en);
    };
    const auto same = [stored](const char16_t* en, const char16_t* zhCn, const char16_t* zhTw) {
        return stored == en || stored == zhCn || stored == zhTw;
    };
    // The strike column is known by its title alone, as StrikeColumn() sets no field number. This
    // test comes before the table, whose own English title for field 2001 is in capitals and so
    // does not match here.
    if (same(u"Strike", u"履约价", u"履約價"))
        return inLanguage(u"Strike", u"履约价", u"履約價");
    // Both field number and title must match. Field 4 stored as "成交价" shows as "PRICE" in English,
    // while field 4 renamed to "Last" falls through and stays "Last".
    for (const FieldEntry& e : kFields)
        if (e.field == column.fieldId && same(e.en, e.zhCn, e.zhTw))
            return inLanguage(e.en, e.zhCn, e.zhTw);
    return std::u16string(stored);
}

// Uses colour pairs other than those of columnOf(), which sets the centre apart from the columns
// beside it.
_FIELDN StrikeColumn(uint16_t lcid)
{
    _FIELDN strike;
    copyText(strike.title, lcid == platform::kLangSimplifiedChinese ? u"履约价"
                           : platform::isTraditionalChinese(lcid)    ? u"履約價"
                                                                     : u"Strike");
    SetDefaultColourIndexes(strike);
    strike.titlePair = 2;
    strike.titlePair2 = 2;
    strike.oddPair = 5;
    strike.evenPair = 6;
    return strike;
}

std::vector<_FIELDN> ColumnCatalogue(uint16_t lcid)
{
    std::vector<_FIELDN> out;
    for (const FieldEntry& e : kFields)
        out.push_back(columnOf(e, lcid));
    return out;
}

std::vector<_FIELDN> DefaultListColumns(uint16_t lcid)
{
    return pick({331, 0, 4, 18, 19, 6, 7, 8, 10, 1, 2, 3, 5, 15}, lcid);
}

std::vector<_FIELDN> DefaultTColumns(uint16_t lcid)
{
    return pick({6, 7, 4, 18, 8, 9}, lcid);
}

bool WriteColumnFiles(const std::u16string& folder, uint16_t lcid)
{
    const std::u16string dir = folder + u"/";
    const _FIELDN strike = StrikeColumn(lcid);
    // An empty list, not a null pointer: the list layouts' files thus still carry a right part,
    // with no columns in it, while the T layouts get the same columns on both sides.
    const std::vector<_FIELDN> none;
    const std::vector<_FIELDN> list = DefaultListColumns(lcid);
    const std::vector<_FIELDN> t = DefaultTColumns(lcid);
    // The chain stops at the first failure: files already written keep their new contents and the
    // later ones are not touched.
    return WriteColumnFile(dir + u"FieldDB.dat", ColumnCatalogue(lcid), nullptr, nullptr) &&
           WriteColumnFile(dir + u"Field.dat", list, &strike, &none) &&
           WriteColumnFile(dir + u"FieldDef.dat", list, &strike, &none) &&
           WriteColumnFile(dir + u"FieldT.dat", t, &strike, &t) &&
           WriteColumnFile(dir + u"FieldTDef.dat", t, &strike, &t) &&
           WriteColumnFile(dir + u"FieldGR.dat", list, &strike, &none) &&
           WriteColumnFile(dir + u"FieldTGR.dat", t, &strike, &t) &&
           WriteColumnFile(dir + u"FielRiskGR.dat", list, &strike, &none) &&
           WriteColumnFile(dir + u"FielRiskTGR.dat", t, &strike, &t);
}

} // namespace plotrix
