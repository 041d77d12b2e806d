/*
 * Sets the factory table's report window entry to a callback that makes a new COrderReportDlg on
 * each call.
 */
#include "ordaxis/order-report/register_order_report.h"

#include "ordaxis/order-report/order_report_dlg.h"

namespace ordaxis {

void RegisterOrderReportWindows(OrderWindowFactories& table)
{
    table.reportWindow = [](COrdaxisCtrl& owner, QWidget* parent) -> QWidget* {
        return new COrderReportDlg(owner, parent);
    };
}

} // namespace ordaxis
