#pragma once
// TickAux: for one tick registration, the day's ticks as a contiguous array, minute bars of any
// length over the exchange's trading hours, and the running volume-weighted average price of
// each bar; the intraday chart reads the three arrays in place.

#include "quonda/auxobjects/hisauxbase.h"
#include "quonda/drivers/tickaux_ids.h"

#include <vector>

namespace quonda {

class CTickAux : public HisAuxBase {
public:
    static constexpr const char16_t* kClsid = tickaux::kClsid;

    CTickAux();

    void UpDate();
    // second: the bar length in seconds; sSecond: the offset of the bar grid (ignored unless
    // below second). A bar length of 0 or less makes no bars.
    void MakeMinute(int16_t second, int16_t sSecond);
    double GetAvg(double last, int32_t size);

    int32_t TickCount() const { return tickCount_; }
    const _HISDATA* Ticks() const { return ticks_.empty() ? nullptr : ticks_.data(); }
    int32_t MinuteCount() const { return static_cast<int32_t>(minutes_.size()); }
    const _HISDATA* Minutes() const { return minutes_.empty() ? nullptr : minutes_.data(); }
    const double* Averages() const { return averages_.empty() ? nullptr : averages_.data(); }
    bool AutoExp() const { return autoExp_; }
    void SetAutoExp(bool on) { autoExp_ = on; }

protected:
    // The control that existed when the object was made; OcxHandle cannot change it.
    CQuondaCtrl* ctrl() const override { return ctrl_; }

private:
    CQuondaCtrl* ctrl_;
    HisTable table_;
    std::vector<_HISDATA> ticks_;
    int32_t tickCount_ = 0;
    std::vector<_HISDATA> minutes_;
    std::vector<double> averages_;
    double sum_ = 0;
    uint32_t volume_ = 0;
    bool autoExp_ = false;
};

} // namespace quonda
