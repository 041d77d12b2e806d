#include "plotrix/chartaux/chartauxbase.h"

#include "plotrix/common/datacentre.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/panes/drawforeg.h"
#include "quonda/drivers/tickaux_ids.h"

#include "platform/classtable.h"

namespace plotrix {

using platform::Variant;

ChartAuxBase::ChartAuxBase(Readers readers) : ticks_(TickAuxDriver::create()), history_(HistoryAuxDriver::create())
{
    const platform::ClassTable& table = platform::ClassTable::process();
    if (readers == Readers::ChartAndQuote)
        quoteAux_ = table.create(quonda::quoteaux::kClsid);
    symbolAux_ = table.create(quonda::symbolaux::kClsid);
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
    address_ = control;
    ctrl_ = fromAddress<CPlotrixCtrl>(control);
    if (ctrl_ == nullptr || ctrl_->dataCentre() == nullptr)
        return;
    const int64_t dataCentre = ctrl_->dataCentreHandle();
    if (ticks_.object() != nullptr)
        ticks_.object()->put(quonda::tickaux::kOcxHandle, Variant(dataCentre));
    history_.SetOcxHandle(dataCentre);
    if (symbolAux_)
        symbolAux_->put(quonda::symbolaux::kOcxHandle, Variant(dataCentre));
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
