// The chart control library's classes in the class table: the control and the Aux objects of
// its panels, by class id and program id.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/quotelist/quotelistaux.h"

namespace plotrix {

void RegisterPlotrixClasses(platform::ClassTable& table)
{
    table.add({CPlotrixCtrl::kClsid, CPlotrixCtrl::kProgId, [] { return std::make_unique<CPlotrixCtrl>(); },
               CPlotrixCtrl::kProgIdIndependent});
    table.add({CQuoteListAux::kClsid, CQuoteListAux::kProgId, [] { return std::make_unique<CQuoteListAux>(); },
               CQuoteListAux::kProgIdIndependent});
}

} // namespace plotrix
