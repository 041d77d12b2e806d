#pragma once
// What the futures and options bars do alike: tell the trading control which symbol was chosen,
// and check a quantity that is being left against the lot range of Order\PreSet.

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

// A quantity below min or above max (text that is not a number counts as 0): the module's
// message-shown flag is set, "<outOfRange><min>~<max>" is shown, and the field takes the focus
// with the minimum selected in it. True when it was out of range.
bool CheckLotRange(QWidget* bar, QLineEdit* quantity, std::int32_t min, std::int32_t max, const QString& outOfRange);

} // namespace ordaxis
