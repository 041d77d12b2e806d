#pragma once
// PanelAux: what every panel's Aux object shares: the chart control it drives (its "OcxHandle",
// the control's address) and the data centre's reader objects it reads through, bound to the
// data centre of that control when the control is attached.

#include "platform/dispatch.h"
#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <memory>

class QWidget;

namespace plotrix {

class CPlotrixCtrl;

class PanelAux : public platform::Dispatch {
public:
    int64_t GetOcxHandle() const;
    // Attaches the control (which must have its data centre already) and binds the readers.
    void PutOcxHandle(int64_t control);

protected:
    // The reader objects the panel reads through.
    enum Readers { kSymbolAuxOnly, kQuoteAndSymbolAux };
    explicit PanelAux(Readers readers);
    // Binds DISPID 1 "OcxHandle"; a write-only one reads as a failed call.
    void bindOcxHandle(const platform::DispMember& row, bool readable);
    // Called once a control is attached.
    virtual void attached() {}
    // The window a host names by its handle (a dialog's parent); null for a handle that names
    // no window.
    static QWidget* windowOf(int64_t handle);

    CPlotrixCtrl* ctrl_ = nullptr;
    quonda::QuoteAuxDriver quoteAux_;
    quonda::SymbolAuxDriver symbolAux_;
};

} // namespace plotrix
