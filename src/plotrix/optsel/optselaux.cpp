/*
 * Turns a host's array of option handles into the option grid. The constructor binds SetSymList
 * for the host; that method reads the terms of each handle, passes the whole set to Fill in one
 * call and then invalidates the control.
 */
#include "plotrix/optsel/optselaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/drivers/record_reads.h"

namespace plotrix {

using platform::Variant;

COPTSelAux::COPTSelAux() : PanelAux(kSymbolAuxOnly)
{
    bindOcxHandle(optselaux::kOcxHandle, false);
    bindMethod(optselaux::kSetSymList, &COPTSelAux::SetSymList);
}

void COPTSelAux::SetSymList(int64_t list, int32_t count)
{
    const int64_t* handles = fromAddress<const int64_t>(list);
    OptSelHolder* holder = ctrl_ != nullptr ? ctrl_->optSel() : nullptr;
    // A refused call leaves the old grid as it is. A count of zero or less with a non-null address
    // passes, and Fill then gets an empty set.
    if (holder == nullptr || handles == nullptr || (count > 0 && handles[0] == 0) || !symbolAux_)
        return;
    std::vector<KtOPTSelList::Option> options;
    int strikeDecimals = 0;
    for (int32_t i = 0; i < count; ++i) {
        const quonda::OptionTerms terms = quonda::readOptionTerms(symbolAux_, handles[i]);
        KtOPTSelList::Option o;
        o.hInfo = handles[i];
        o.strike = terms.strike;
        o.seriesKey = KtOPTSelList::SeriesKey(terms.setm, terms.setmAux);
        o.put = terms.putOrCall == u"P"; // anything else counts as a call
        // Fill takes one number of decimals for the whole grid, so the first option's serves every
        // strike.
        if (i == 0)
            strikeDecimals = int(terms.strikeDecimals);
        options.push_back(o);
    }
    holder->list().Fill(options, strikeDecimals);
    ctrl_->Invalidate();
}

} // namespace plotrix
