#include "ordaxis/core/event_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace ordaxis {

namespace {

using Entry = std::pair<std::string_view, int>;

// The 124 keys of the table, sorted by name for a binary search.
constexpr auto kKeys = [] {
    std::array<Entry, 124> keys{{
        {"branchno", KEY_BRANCHNO}, {"account", KEY_ACCOUNT}, {"mexch", KEY_MEXCH}, {"trantype", KEY_TRANTYPE},
        {"symbol", KEY_SYMBOL}, {"currency", KEY_CURRENCY}, {"settleup", KEY_SETTLEUP},
        {"oilongyesterday", KEY_OILONGYESTERDAY}, {"oishortyesterday", KEY_OISHORTYESTERDAY},
        {"trustlong", KEY_TRUSTLONG}, {"trustshort", KEY_TRUSTSHORT}, {"matchlong", KEY_MATCHLONG},
        {"matchshort", KEY_MATCHSHORT}, {"oilongtoday", KEY_OILONGTODAY}, {"oishorttoday", KEY_OISHORTTODAY},
        {"matchlongprice", KEY_MATCHLONGPRICE}, {"matchshortprice", KEY_MATCHSHORTPRICE},
        {"matchlongvalue", KEY_MATCHLONGVALUE}, {"matchshortvalue", KEY_MATCHSHORTVALUE}, {"aprice", KEY_APRICE},
        {"cnt2", KEY_CNT2}, {"serno", KEY_SERNO}, {"keyno", KEY_KEYNO}, {"exchstate", KEY_EXCHSTATE},
        {"otype", KEY_OTYPE}, {"ltype", KEY_LTYPE}, {"status", KEY_STATUS}, {"buysell", KEY_BUYSELL},
        {"fordt", KEY_FORDT}, {"prcml", KEY_PRCML}, {"daytrade", KEY_DAYTRADE}, {"ordersheet", KEY_ORDERSHEET},
        {"agent", KEY_AGENT}, {"msg", KEY_MSG}, {"reportflag", KEY_REPORTFLAG}, {"sname", KEY_SNAME},
        {"sexch", KEY_SEXCH}, {"orderno", KEY_ORDERNO}, {"mprice", KEY_MPRICE}, {"tprice", KEY_TPRICE},
        {"tqty", KEY_TQTY}, {"cqty", KEY_CQTY}, {"lqty", KEY_LQTY}, {"uqty", KEY_UQTY}, {"eqty", KEY_EQTY},
        {"mqty", KEY_MQTY}, {"aqty", KEY_AQTY}, {"bqty", KEY_BQTY}, {"valid", KEY_VALID}, {"kdate", KEY_KDATE},
        {"ktime", KEY_KTIME}, {"bdate", KEY_BDATE}, {"ttime", KEY_TTIME}, {"stoptp", KEY_STOPTP},
        {"stopprc", KEY_STOPPRC}, {"stopcond", KEY_STOPCOND}, {"rcvrprc", KEY_RCVRPRC}, {"chgprc", KEY_CHGPRC},
        {"cdi", KEY_CDI}, {"scoden", KEY_SCODEN}, {"statusstr", KEY_STATUSSTR}, {"sqty", KEY_SQTY},
        {"tseno", KEY_TSENO}, {"ocqty", KEY_OCQTY}, {"extratype1", KEY_EXTRATYPE1}, {"orderinfo", KEY_ORDERINFO},
        {"ftimes", KEY_FTIMES}, {"mttype", KEY_MTTYPE}, {"cmtp2", KEY_CMTP2}, {"symbol2", KEY_SYMBOL2},
        {"buysell2", KEY_BUYSELL2}, {"tqty2", KEY_TQTY2}, {"tmno", KEY_TMNO}, {"exchname", KEY_EXCHNAME},
        {"comn", KEY_COMN}, {"comnname", KEY_COMNNAME}, {"clsn", KEY_CLSN}, {"name", KEY_NAME},
        {"setmon", KEY_SETMON}, {"callput", KEY_CALLPUT}, {"strikeprice", KEY_STRIKEPRICE},
        {"dedate", KEY_DEDATE}, {"ltdate", KEY_LTDATE}, {"decimalpoint", KEY_DECIMALPOINT},
        {"denominator", KEY_DENOMINATOR}, {"numeratordp", KEY_NUMERATORDP}, {"displaydp", KEY_DISPLAYDP},
        {"dtbegin", KEY_DTBEGIN}, {"dtfinal", KEY_DTFINAL}, {"ticksections", KEY_TICKSECTIONS},
        {"tradedate", KEY_TRADEDATE}, {"exchalarm", KEY_EXCHALARM}, {"extratype", KEY_EXTRATYPE},
        {"exchmessage", KEY_EXCHMESSAGE}, {"exchtime", KEY_SCODEN}, {"bitsbalancetoday", KEY_SCODEN},
        {"stockbalanceyesterday", KEY_STOCKBALANCEYESTERDAY}, {"stockbalancetoday", KEY_STOCKBALANCETODAY},
        {"stocktrustbuy", KEY_STOCKTRUSTBUY}, {"stocktrustsell", KEY_STOCKTRUSTSELL},
        {"stockmatchbuy", KEY_STOCKMATCHBUY}, {"stockmatchsell", KEY_STOCKMATCHSELL},
        {"finabalanceyesterday", KEY_FINABALANCEYESTERDAY}, {"finabalancetoday", KEY_FINABALANCETODAY},
        {"finatrustbuy", KEY_FINATRUSTBUY}, {"finatrustsell", KEY_FINATRUSTSELL},
        {"finamatchbuy", KEY_FINAMATCHBUY}, {"finamatchsell", KEY_FINAMATCHSELL},
        {"secubalanceyesterday", KEY_SECUBALANCEYESTERDAY}, {"secubalancetoday", KEY_SECUBALANCETODAY},
        {"secutrustbuy", KEY_SECUTRUSTBUY}, {"secutrustsell", KEY_SECUTRUSTSELL},
        {"secumatchbuy", KEY_SECUMATCHBUY}, {"secumatchsell", KEY_SECUMATCHSELL}, {"cnt", KEY_APRICE},
        {"btime", KEY_BTIME}, {"id", KEY_ID}, {"id_cmt", KEY_ID_CMT}, {"buystockbalancetoday", KEY_TMNO},
        {"sellstockbalancetoday", KEY_SELLSTOCKBALANCETODAY}, {"bitsmatchprice", KEY_BITSMATCHPRICE},
        {"stockmatchprice", KEY_STOCKMATCHPRICE}, {"finamatchprice", KEY_FINAMATCHPRICE},
        {"secumatchprice", KEY_SECUMATCHPRICE},
    }};
    std::sort(keys.begin(), keys.end());
    return keys;
}();

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

int ParseEventKey(std::string_view key)
{
    const auto it = std::lower_bound(kKeys.begin(), kKeys.end(), key,
                                     [](const Entry& e, std::string_view k) { return e.first < k; });
    return it != kKeys.end() && it->first == key ? it->second : KEY_UNKNOWN;
}

int SplitEventText(const char*& cursor, std::string& out)
{
    out.clear();
    while (*cursor && *cursor != '@')
        out.push_back(lower(*cursor++));
    if (*cursor == '@')
        ++cursor;
    const int code = out == "accounttype" ? KEY_ACCOUNTTYPE : ParseEventKey(out);
    out.clear();
    while (*cursor && *cursor != ';')
        out.push_back(*cursor++);
    if (*cursor == ';')
        ++cursor;
    return code;
}

} // namespace ordaxis
