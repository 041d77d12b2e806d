/*
 * Implements the shared base of the panel Aux objects: the constructor creates the readers, a host
 * then writes a chart control's address to the property, and PutOcxHandle binds the readers to
 * that control's data centre before it calls attached().
 */
#include "plotrix/control/panelaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"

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
    if (readers == kQuoteAndSymbolAux)
        quoteAux_.create(quonda::QuoteAuxDriver::kClsid);
    symbolAux_.create(quonda::SymbolAuxDriver::kClsid);
}

void PanelAux::bindOcxHandle(const platform::DispMember& row, bool readable)
{
    std::function<Variant()> getter;
    if (readable)
        getter = [this] { return Variant(GetOcxHandle()); };
    addProperty(row, getter, [this](const Variant& v) {
        bool ok = false;
        const int64_t address = v.toInt64(&ok);
        // A value that does not convert to an integer fails the write and keeps the current
        // control.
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
    // A null control only clears the pointer: the readers keep their data centre.
    if (ctrl_ == nullptr)
        return;
    const int64_t dataCentre = ctrl_->dataCentreHandle();
    quoteAux_.put_OcxHandle(dataCentre);
    symbolAux_.put_OcxHandle(dataCentre);
    attached();
}

} // namespace plotrix
