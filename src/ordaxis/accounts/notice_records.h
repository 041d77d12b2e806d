#pragma once
// The notices the fill and report pop-ups queue: copies of what they show of a report row, each
// text cut on a character boundary to 49 bytes.

#include "ordaxis/core/trading_records.h"

#include <cstdint>

namespace ordaxis {

struct tagDEALNOTICE {
    char msg[50], statusstr[50], branchno[50], account[50], symbol[50], aprice[50], mprice[50], ordersheet[50];
    std::uint16_t mexch, sexch;
    char trantype, otype;
    std::int32_t mqty, ttime;
    char buysell;
};

struct tagREPORTNOTICE {
    char branchno[50], account[50], msg[50], statusstr[50], symbol[50], tprice[50], prcml[50], scoden[50], keyno[50],
        symbol2[50];
    char otype, buysell, ltype, cdi;
    std::uint16_t mexch, sexch;
    std::int32_t tqty, ktime;
    char trantype;
    std::int32_t btime;
    char buysell2, mttype;
};

tagDEALNOTICE MakeDealNotice(const tagORDERREPORT& row);
tagREPORTNOTICE MakeReportNotice(const tagORDERREPORT& row);

} // namespace ordaxis
