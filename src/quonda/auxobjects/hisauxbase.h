#pragma once
// The part that HistoryAux and TickAux share: the history or tick registration (_REGHIS) that
// Handle points at, the decimal places of its symbol's price table, and what the registration
// answers about its symbol, its quote and its exchange's dates.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/history/hisrecords.h"

#include <cstdint>

namespace quonda {

class HisAuxBase : public AuxObject {
public:
    int64_t Handle() const { return handle_; }
    // A new address is stored and the decimal places looked up; the same address does nothing.
    void SetHandle(int64_t handle);
    // The field value of the registration's kind-0 quote registration.
    double GetData(int16_t field);

protected:
    _REGHIS* reg() const { return reinterpret_cast<_REGHIS*>(static_cast<intptr_t>(handle_)); }
    // The control whose files and tables the object reads: the one in OcxHandle.
    virtual CQuondaCtrl* ctrl() const { return control(); }

    // Binds Handle, DeciamlPoint, HandleInfo, Exc, sExc, Symbol, Name, GetData, AppDate and
    // LastDate at the given rows of the object's table.
    struct Ids {
        platform::DispMember handle, decimals, handleInfo, exc, sExc, symbol, name, getData, appDate, lastDate;
    };
    void bindCommon(const Ids& ids);

    // The exchange-date record of the registration's main exchange, or null.
    const _EXCINFODATE* exchangeDates() const;
    int64_t AppDate() const;
    int64_t LastDate() const;

    int16_t decimals_ = 0;

private:
    int64_t handle_ = 0;
};

} // namespace quonda
