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

// The typed quantity by the one lot check (CheckLotsText): refused, the module's message-shown flag
// is set and the check's words are shown, and the field takes the focus with its text selected: a
// quantity out of the market's lot range ("Out of range1~499") is replaced by the minimum, a text
// that is no whole number ("1.5", "-3") stays as typed. True when refused.
bool CheckLotRange(QWidget* bar, QLineEdit* quantity, LotMarket market, LotRange range);

} // namespace ordaxis
