/*
 * Turns an order report row into the fixed-size notices that the pop-ups queue. Both makers start
 * from a zeroed record and pass each text through copyText, so a notice holds its own characters
 * and no pointer into the row.
 */
#include "ordaxis/accounts/notice_records.h"

#include "ordaxis/core/text_helpers.h"

#include <cstring>

namespace ordaxis {

namespace {

template <std::size_t N>
void copyText(char (&to)[N], const CharBuf& from, std::size_t limit = N - 1)
{
    // A field without text becomes an empty string. The limit must stay at or below N - 1, because
    // the copy below adds the closing zero: a 60-byte text in a 50-byte field keeps at most 49
    // bytes.
    const std::string cut = from.text() ? CutNarrow(from.view(), limit) : std::string();
    std::memcpy(to, cut.c_str(), cut.size() + 1);
}

} // namespace

tagDEALNOTICE MakeDealNotice(const tagORDERREPORT& row)
{
    tagDEALNOTICE n{};
    // Msg is cut to 8 bytes, here and in MakeReportNotice, although its field has room for 49.
    copyText(n.msg, row.Msg, 8);
    copyText(n.statusstr, row.statusstr);
    copyText(n.branchno, row.BranchNo);
    copyText(n.account, row.Account);
    copyText(n.symbol, row.Symbol);
    copyText(n.aprice, row.aprice);
    copyText(n.mprice, row.mprice);
    copyText(n.ordersheet, row.OrderSheet);
    n.mexch = static_cast<std::uint16_t>(row.mExch);
    n.sexch = static_cast<std::uint16_t>(row.sExch);
    n.trantype = row.TranType;
    n.otype = row.oType;
    n.mqty = row.mqty;
    n.ttime = row.ttime;
    n.buysell = row.BuySell;
    return n;
}

tagREPORTNOTICE MakeReportNotice(const tagORDERREPORT& row)
{
    tagREPORTNOTICE n{};
    copyText(n.branchno, row.BranchNo);
    copyText(n.account, row.Account);
    copyText(n.msg, row.Msg, 8);
    copyText(n.statusstr, row.statusstr);
    copyText(n.symbol, row.Symbol);
    copyText(n.tprice, row.tprice);
    copyText(n.prcml, row.Prcml);
    copyText(n.scoden, row.scoden);
    copyText(n.keyno, row.KeyNo);
    copyText(n.symbol2, row.symbol2);
    n.otype = row.oType;
    n.buysell = row.BuySell;
    n.ltype = row.lType;
    n.cdi = row.Cdi;
    n.mexch = static_cast<std::uint16_t>(row.mExch);
    n.sexch = static_cast<std::uint16_t>(row.sExch);
    n.tqty = row.tqty;
    n.ktime = row.ktime;
    n.trantype = row.TranType;
    n.btime = row.btime;
    n.buysell2 = row.buysell2;
    n.mttype = row.mttype;
    return n;
}

} // namespace ordaxis
