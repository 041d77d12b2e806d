// The chart control library's classes in the class table: the control and the Aux objects of
// its panels, by class id and program id.
#include "plotrix/chartaux/drawindaux.h"
#include "plotrix/chartaux/drawklineaux.h"
#include "plotrix/contest/contestaux.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/ddeaux/ddeaux.h"
#include "plotrix/distinct/distinctquoteaux.h"
#include "plotrix/detailquote/detailquoteaux.h"
#include "plotrix/easyquote/easyquoteaux.h"
#include "plotrix/forexquote/forexquoteaux.h"
#include "plotrix/intensity/intensityaux.h"
#include "plotrix/optsel/optselaux.h"
#include "plotrix/quotelist/quotelistaux.h"
#include "plotrix/snatchprice/snatchpriceaux.h"
#include "plotrix/tickaux/drawtickaux.h"

namespace plotrix {

// Each entry holds a class id, a program id, a factory and the version-independent program id.
// Registering builds no object, since the ids are read from the class itself and the factory runs
// only when it is called. Each call makes a new object and hands its ownership to the caller
// through the unique_ptr.
void RegisterPlotrixClasses(platform::ClassTable& table)
{
    // All four parts of an entry must name the same class. The table takes factories for different
    // classes, so a wrong class copied into one would still compile and give clients another
    // object under that id.
    table.add({CPlotrixCtrl::kClsid, CPlotrixCtrl::kProgId, [] { return std::make_unique<CPlotrixCtrl>(); },
               CPlotrixCtrl::kProgIdIndependent});
    // The second program id follows the COM custom of a name without a version, which lets a
    // client ask for the class without tying itself to one release.
    table.add({CQuoteListAux::kClsid, CQuoteListAux::kProgId, [] { return std::make_unique<CQuoteListAux>(); },
               CQuoteListAux::kProgIdIndependent});
    table.add({CDetailQuoteAux::kClsid, CDetailQuoteAux::kProgId, [] { return std::make_unique<CDetailQuoteAux>(); },
               CDetailQuoteAux::kProgIdIndependent});
    table.add({CEasyQuoteAux::kClsid, CEasyQuoteAux::kProgId, [] { return std::make_unique<CEasyQuoteAux>(); },
               CEasyQuoteAux::kProgIdIndependent});
    table.add({CSnatchPriceAux::kClsid, CSnatchPriceAux::kProgId, [] { return std::make_unique<CSnatchPriceAux>(); },
               CSnatchPriceAux::kProgIdIndependent});
    table.add({CForExcQuoteAux::kClsid, CForExcQuoteAux::kProgId, [] { return std::make_unique<CForExcQuoteAux>(); },
               CForExcQuoteAux::kProgIdIndependent});
    table.add({CContestAux::kClsid, CContestAux::kProgId, [] { return std::make_unique<CContestAux>(); },
               CContestAux::kProgIdIndependent});
    // This entry and the intensity one below serve clients that ask for the Aux objects by id. The
    // control does not go through them for its own boards: createBoard makes the engines directly.
    table.add({CDistinctQuoteAux::kClsid, CDistinctQuoteAux::kProgId, [] { return std::make_unique<CDistinctQuoteAux>(); },
               CDistinctQuoteAux::kProgIdIndependent});
    table.add({CIntensityAux::kClsid, CIntensityAux::kProgId, [] { return std::make_unique<CIntensityAux>(); },
               CIntensityAux::kProgIdIndependent});
    table.add({CDrawKLineAux::kClsid, CDrawKLineAux::kProgId, [] { return std::make_unique<CDrawKLineAux>(); },
               CDrawKLineAux::kProgIdIndependent});
    table.add({CDrawIndAux::kClsid, CDrawIndAux::kProgId, [] { return std::make_unique<CDrawIndAux>(); },
               CDrawIndAux::kProgIdIndependent});
    table.add({CDrawTickAux::kClsid, CDrawTickAux::kProgId, [] { return std::make_unique<CDrawTickAux>(); },
               CDrawTickAux::kProgIdIndependent});
    table.add({CDDEAux::kClsid, CDDEAux::kProgId, [] { return std::make_unique<CDDEAux>(); },
               CDDEAux::kProgIdIndependent});
    table.add({COPTSelAux::kClsid, COPTSelAux::kProgId, [] { return std::make_unique<COPTSelAux>(); },
               COPTSelAux::kProgIdIndependent});
}

} // namespace plotrix
