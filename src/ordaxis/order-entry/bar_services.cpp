#include "ordaxis/order-entry/bar_services.h"

#include "ordaxis/core/ordaxis_app.h"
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

bool CheckLotRange(QWidget* bar, QLineEdit* quantity, std::int32_t min, std::int32_t max, const QString& outOfRange)
{
    const std::int32_t value = quantity->text().toInt();
    if (value >= min && value <= max)
        return false;
    COrdaxisApp& module = COrdaxisApp::instance();
    module.sendMessageFlag = 1;
    const QString message = QStringLiteral("%1%2~%3").arg(outOfRange).arg(min).arg(max);
    platform::messageBox(bar, message.toStdU16String(), module.Text(COrdaxisApp::kMessageCaption));
    quantity->setFocus();
    quantity->setText(QString::number(min));
    quantity->selectAll();
    return true;
}

} // namespace ordaxis
