/*
 * Fills basics tables for the tests and writes frames as text that can be compared and read in a
 * failure message.
 */
#include "quotesfixture.h"

#include <cstdio>

namespace quotestest {

_SINFO* AddSymbol(basics::BasicsTables& t, const char* code, uint16_t exch, uint16_t sExch, const char* name,
                  int32_t prcTp)
{
    _SINFO* s = t.sinfo.Add();
    // The code must be in place before SortByCode runs. The pointer returned after the sort is
    // used by the tests as this symbol's record.
    t.sinfo.SetPart(-1, 0, 0, code);
    t.sinfo.SetPart(-1, 1, 0, name);
    s->Exch = exch;
    s->sExch = sExch;
    s->PrcTp = prcTp;
    t.sinfo.SortByCode();
    return s;
}

_PRCTBL* AddPriceTable(basics::BasicsTables& t, int16_t exch, int32_t prcTp, int16_t dp)
{
    _PRCTBL* p = t.prctbl.Add();
    p->Exch = exch;
    p->PrcTp = prcTp;
    p->Dp = dp;
    p->FmtDeciamlPoint = 7;
    return p;
}

_EXCINFODATE* AddExchangeInfo(basics::BasicsTables& t, int16_t exch, int64_t appDate)
{
    _EXCINFODATE* e = t.excInfo.Add();
    e->Exch = exch;
    e->AppDate = appDate;
    e->Tz = 127;
    return e;
}

std::string Printable(const uint8_t* frame, int length)
{
    std::string s;
    for (int i = 0; i < length; ++i) {
        const uint8_t c = frame[i];
        // '<' is escaped too, as <3C>, so a bracket in the result can come from an escape alone.
        if (c >= 0x20 && c < 0x7F && c != '<') {
            s += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            s += hex;
        }
    }
    return s;
}

} // namespace quotestest
