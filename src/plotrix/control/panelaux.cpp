#include "plotrix/control/panelaux.h"

#include "plotrix/common/datacentre.h"
#include "plotrix/control/plotrixctrl.h"

#include "platform/classtable.h"
#include "platform/wnd.h"

#include <QWidget>

namespace plotrix {

QWidget* PanelAux::windowOf(int64_t handle)
{
    platform::Wnd* wnd = handle != 0 ? platform::Wnd::fromHandle(platform::intToHandle(handle)) : nullptr;
    return wnd != nullptr ? qobject_cast<QWidget*>(wnd->parent()) : nullptr;
}

using platform::Variant;

PanelAux::PanelAux(Readers readers)
{
    const platform::ClassTable& table = platform::ClassTable::process();
    if (readers == kQuoteAndSymbolAux)
        quoteAux_ = table.create(quonda::quoteaux::kClsid);
    symbolAux_ = table.create(quonda::symbolaux::kClsid);
}

void PanelAux::bindOcxHandle(const platform::DispMember& row, bool readable)
{
    std::function<Variant()> getter;
    if (readable)
        getter = [this] { return Variant(GetOcxHandle()); };
    addProperty(row, getter, [this](const Variant& v) {
        bool ok = false;
        const int64_t address = v.toInt64(&ok);
        if (ok)
            PutOcxHandle(address);
        return ok;
    });
}

int64_t PanelAux::GetOcxHandle() const
{
    return addressOf(ctrl_);
}

void PanelAux::PutOcxHandle(int64_t control)
{
    ctrl_ = fromAddress<CPlotrixCtrl>(control);
    if (ctrl_ == nullptr)
        return;
    const int64_t dataCentre = ctrl_->dataCentreHandle();
    if (quoteAux_)
        quoteAux_->put(quonda::quoteaux::kOcxHandle, Variant(dataCentre));
    if (symbolAux_)
        symbolAux_->put(quonda::symbolaux::kOcxHandle, Variant(dataCentre));
    attached();
}

} // namespace plotrix
