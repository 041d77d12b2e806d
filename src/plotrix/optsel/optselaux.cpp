#include "plotrix/optsel/optselaux.h"

#include "plotrix/control/plotrixctrl.h"

namespace plotrix {

using platform::Variant;
using namespace datacentre;

COPTSelAux::COPTSelAux() : PanelAux(kSymbolAuxOnly)
{
    bindOcxHandle(optselaux::kOcxHandle, false);
    bindMethod(optselaux::kSetSymList, &COPTSelAux::SetSymList);
}

void COPTSelAux::SetSymList(int64_t list, int32_t count)
{
    const int64_t* handles = fromAddress<const int64_t>(list);
    OptSelHolder* holder = ctrl_ != nullptr ? ctrl_->optSel() : nullptr;
    if (holder == nullptr || handles == nullptr || (count > 0 && handles[0] == 0) || !symbolAux_)
        return;
    std::vector<KtOPTSelList::Option> options;
    int strikeDecimals = 0;
    for (int32_t i = 0; i < count; ++i) {
        symbolAux_->put(quonda::symbolaux::kHandle, Variant(handles[i]));
        KtOPTSelList::Option o;
        o.hInfo = handles[i];
        o.strike = symbolAux_->get(quonda::symbolaux::kEprc).toDouble();
        o.seriesKey = KtOPTSelList::SeriesKey(int32_t(symbolAux_->get(quonda::symbolaux::kSetm).toInt64()),
                                              int32_t(symbolAux_->get(quonda::symbolaux::kSetmAux).toInt64()));
        o.put = symbolAux_->get(quonda::symbolaux::kPoc).toBstr() == u"P"; // anything else counts as a call
        if (i == 0)
            strikeDecimals = int(symbolAux_->get(quonda::symbolaux::kFpDeciamlPoint).toInt64());
        options.push_back(o);
    }
    holder->list().Fill(options, strikeDecimals);
    ctrl_->Invalidate();
}

} // namespace plotrix
