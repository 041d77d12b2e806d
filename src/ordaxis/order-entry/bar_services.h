#pragma once
// What the futures and options bars do alike: tell the trading control which symbol was chosen,
// and check a quantity that is being left against the lot range of Order\PreSet.

#include "ordaxis/core/preset_ranges.h"
#include "quonda/drivers/aux_drivers.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QWidget;

namespace ordaxis {

class COrdaxisCtrl;
struct _SYMINFO;

// Binds the bar's SymbolAux to the chosen symbol and fires OnMainEvent (4132, 0, 0, the low 32
// bits of its handle) on the control. Without a control nothing happens.
void AnnounceSymbol(COrdaxisCtrl* control, quonda::SymbolAuxDriver& symbolAux, const _SYMINFO& chosen);

// A quantity outside the market's lot range (text that is not a number counts as 0): the module's
// message-shown flag is set, the order windows' out-of-range words with the range are shown
// ("Out of range1~499"), and the field takes the focus with the minimum selected in it. True when
// it was out of range.
bool CheckLotRange(QWidget* bar, QLineEdit* quantity, LotMarket market, LotRange range);

} // namespace ordaxis
