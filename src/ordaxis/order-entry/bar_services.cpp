#include "ordaxis/order-entry/bar_services.h"

#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/sym_info.h"

#include "platform/messagebox.h"

#include <QLineEdit>

namespace ordaxis {

void AnnounceSymbol(COrdaxisCtrl* control, quonda::SymbolAuxDriver& symbolAux, const _SYMINFO& chosen)
{
    if (control == nullptr)
        return;
    if (!symbolAux.object())
        symbolAux.bind(control->quoteSite());
    const std::int64_t handle = quonda::QuoteCtrlGetHInfo(control->quoteSite(), chosen.Exch, chosen.sExch, chosen.Symbol);
    symbolAux.put_Handle(handle);
    control->FireMainEvent(4132, 0, 0, static_cast<std::int32_t>(static_cast<std::uint32_t>(handle)));
}

bool CheckLotRange(QWidget* bar, QLineEdit* quantity, LotMarket market, LotRange range)
{
    const OrderCheck check = CheckLotsText(quantity->text().toStdU16String(), range);
    if (check == OrderCheck::Passed)
        return false;
    ShowOrderCheck(bar, check, market, range);
    quantity->setFocus();
    // A quantity out of range becomes the range's first; a text that is no number stays, for
    // the user to see what was refused.
    if (check == OrderCheck::LotsOutOfRange)
        quantity->setText(QString::number(range.low));
    quantity->selectAll();
    return true;
}

} // namespace ordaxis
