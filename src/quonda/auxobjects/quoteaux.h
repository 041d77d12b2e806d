#pragma once
// QuoteAux: reads one quote registration (_REGQUOTE) of the data-centre control: field values
// by field code as numbers or formatted texts, the fields of the last update of each kind in
// arrival order, the symbol's code and name, and its bid and ask rows (the brokers' quotes)
// with the quote-id record of each.

#include "quonda/auxobjects/auxobject.h"
#include "quonda/drivers/quoteaux_ids.h"
#include "quonda/history/dailystats.h"
#include "quonda/quotes/regquote.h"

namespace quonda {

class CQuoteAux : public AuxObject {
public:
    static constexpr const char16_t* kClsid = quoteaux::kClsid;

    CQuoteAux();

    int64_t Handle() const { return handle_; }
    void SetHandle(int64_t handle) { handle_ = handle; }

    double GetData(int16_t field);
    platform::Variant GetDataString(int16_t field);
    platform::Variant GetSymbol();
    platform::Variant GetName();
    double EnumLastData(int32_t index, int16_t* field);
    platform::Variant EnumLastDataString(int32_t index, int16_t* field);
    int64_t HandleInfo() const;
    // Reloads the rows of the registration's commodity; the count and the columns of a row.
    void UpDateDQqtebs();
    int32_t DQqtebsCount() const { return rows_.GetCount(); }
    platform::Variant GetDQqtebsData(int32_t index, uint16_t column);

private:
    _REGQUOTE* reg() const { return reinterpret_cast<_REGQUOTE*>(static_cast<intptr_t>(handle_)); }
    platform::Variant formatted(double value) const;

    int64_t handle_ = 0;
    history::BidAskTable rows_;
};

} // namespace quonda
