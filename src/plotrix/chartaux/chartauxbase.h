#pragma once
// ChartAuxBase: what every chart facade shares. A host creates a facade by class id, hands it
// the chart control's address (OcxHandle) and drives the chart through it. The facade owns
// its own readers of the data centre (TickAux, HistoryAux, SymbolAux and, for some charts, a
// QuoteAux), which it binds to the data centre of the control when the control is attached.
//
// The control is watched, not owned: a facade that outlives its control, or is used before
// OcxHandle, does nothing. The address is kept whole (a pointer is 64 bits here).

#include "platform/dispatch.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/history_aux_driver.h"
#include "quonda/drivers/tick_aux_driver.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace plotrix {

class CPlotrixCtrl;
class DrawForeg;

class ChartAuxBase : public platform::Dispatch {
public:
    int64_t GetOcxHandle() const;
    // Attaches the control. When it already has its data centre, the readers are bound to it
    // and bound() runs; otherwise they stay unbound until OcxHandle is set again.
    void PutOcxHandle(int64_t control);

    uint32_t GetHistLong() const;
    void PutHistLong(uint32_t bars);
    // Passes the 32-bit key code at `keyCode` to the control's key handling.
    void KeyDown(int64_t keyCode);
    void SetBtnMove(bool on);
    // The price frame's colours and fonts to a file; `ok` VARIANT_TRUE or VARIANT_FALSE.
    void SaveColFont(const platform::Bstr& file, int32_t* ok);

protected:
    // Which data-centre readers the facade creates besides TickAux, HistoryAux and SymbolAux.
    enum class Readers { Chart, ChartAndQuote };
    explicit ChartAuxBase(Readers readers);

    // DISPID 1 "OcxHandle" (readable and writable).
    void bindOcxHandle(const platform::DispMember& row);
    // Runs once the readers are bound to the control's data centre.
    virtual void bound() {}

    CPlotrixCtrl* ctrl() const { return ctrl_.data(); }
    // The control's price frame, or null without a control or frame.
    DrawForeg* frame() const;

    static int32_t boolResult(bool ok) { return ok ? -1 : 0; }
    // The setter of a writable property of type T (an integer or bool): false, nothing set,
    // when the value does not convert.
    template <class T>
    static std::function<bool(const platform::Variant&)> setter(std::function<void(T)> put)
    {
        return [put](const platform::Variant& v) {
            bool ok = false;
            T value{};
            if constexpr (std::is_same_v<T, bool>)
                value = v.toBool(&ok);
            else
                value = T(v.toInt64(&ok));
            if (ok)
                put(value);
            return ok;
        };
    }

    quonda::TickAuxDriver ticks_;
    quonda::HistoryAuxDriver history_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;

private:
    QPointer<CPlotrixCtrl> ctrl_;
    int64_t address_ = 0;
};

} // namespace plotrix
