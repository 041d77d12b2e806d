#pragma once
// HistoryAux: turns one history registration into a contiguous array of bars that the chart
// reads in place. UpDate reads the registration's file, adds the current day, week or month
// bar from the live quote when the file does not hold it yet, copies a range of bars and, on
// request, adjusts them for ex-rights events. MinuteMerge puts today's minutes in place of the
// bars of the same times and appends newer ones; NDataPtr lines the daily statistics up with
// the bars.

#include "quonda/auxobjects/hisauxbase.h"
#include "quonda/drivers/historyaux_ids.h"
#include "quonda/history/dailystats.h"

#include <vector>

namespace quonda {

class CHistoryAux : public HisAuxBase {
public:
    static constexpr const char16_t* kClsid = historyaux::kClsid;

    CHistoryAux();

    void UpDate(bool isDate, int64_t start, int64_t end);
    void MinuteMerge(int64_t hisDataPtr, int32_t count, bool delSrc);
    int64_t NDataPtr(uint16_t iType, int32_t* count);
    // S_FALSE (1) without a Handle, rOk untouched; else 0 with rOk TRUE when sTime is at or
    // after the current trading date-time.
    int32_t IsTrueVol(int64_t sTime, int32_t* rOk);
    bool HaveDrdInfo() const;

    int32_t Count() const { return static_cast<int32_t>(bars_.size()); }
    const _HISDATA* Data() const { return bars_.empty() ? nullptr : bars_.data(); }
    uint16_t DrdType() const { return drdType_; }
    void SetDrdType(uint16_t type) { drdType_ = type; }

private:
    void appendCurrentBar(HisTable& table);
    void adjust();

    HisTable table_;
    history::NHisTable stats_;
    std::vector<_HISDATA> bars_;
    std::vector<_NHISDATA> statsArray_;
    uint16_t drdType_ = 0;
};

} // namespace quonda
