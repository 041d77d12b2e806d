/*
 * Creates the data-centre readers and ties them to a chart control that the host passes as a raw
 * address. PutOcxHandle must come first: it resolves the address, binds the readers to the
 * control's data centre and then runs bound(). The remaining calls forward to the control or its
 * price frame, and do nothing or report failure while there is none.
 */
#include "plotrix/chartaux/chartauxbase.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/panes/drawforeg.h"

namespace plotrix {

using platform::Variant;

ChartAuxBase::ChartAuxBase(Readers readers) : ticks_(quonda::TickAuxDriver::create()), history_(quonda::HistoryAuxDriver::create())
{
    // Only facades that ask for it get a quote reader.
    if (readers == Readers::ChartAndQuote)
        quoteAux_.create(quonda::QuoteAuxDriver::kClsid);
    symbolAux_.create(quonda::SymbolAuxDriver::kClsid);
}

void ChartAuxBase::bindOcxHandle(const platform::DispMember& row)
{
    addProperty(row, [this] { return Variant(GetOcxHandle()); },
                setter<int64_t>([this](int64_t control) { PutOcxHandle(control); }));
}

int64_t ChartAuxBase::GetOcxHandle() const
{
    return address_;
}

void ChartAuxBase::PutOcxHandle(int64_t control)
{
    // Kept even if binding stops below, so GetOcxHandle returns what the host set.
    address_ = control;
    ctrl_ = fromAddress<CPlotrixCtrl>(control);
    if (ctrl_ == nullptr || ctrl_->dataCentre() == nullptr)
        return;
    const int64_t dataCentre = ctrl_->dataCentreHandle();
    ticks_.SetOcxHandle(dataCentre);
    history_.SetOcxHandle(dataCentre);
    symbolAux_.put_OcxHandle(dataCentre);
    bound();
}

DrawForeg* ChartAuxBase::frame() const
{
    return ctrl_ != nullptr ? ctrl_->charts().foreg() : nullptr;
}

uint32_t ChartAuxBase::GetHistLong() const
{
    return ctrl_ != nullptr ? ctrl_->m_HistLong : 0;
}

void ChartAuxBase::PutHistLong(uint32_t bars)
{
    if (ctrl_ != nullptr)
        ctrl_->m_HistLong = bars;
}

void ChartAuxBase::KeyDown(int64_t keyCode)
{
    // The argument is the address of the key code, not the code itself; 0 is ignored.
    const int32_t* vk = fromAddress<const int32_t>(keyCode);
    if (ctrl_ != nullptr && vk != nullptr)
        ctrl_->HandleKey(*vk);
}

void ChartAuxBase::SetBtnMove(bool on)
{
    if (ctrl_ != nullptr)
        ctrl_->m_BtnMove = on ? 1 : 0;
}

void ChartAuxBase::SaveColFont(const platform::Bstr& file, int32_t* ok)
{
    DrawForeg* f = frame();
    const bool saved = f != nullptr && f->SaveColFont(file);
    if (ok != nullptr)
        *ok = boolResult(saved);
}

} // namespace plotrix
