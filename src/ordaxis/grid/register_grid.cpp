/*
 * Fills the factory table with two functions: one makes a new grid window, the other finds the
 * control's existing one, or null without an order object or matching window.
 */
#include "ordaxis/grid/register_grid.h"

#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/grid/ok_code_dlg.h"

namespace ordaxis {

void RegisterGridWindows(OrderWindowFactories& table)
{
    table.gridWindow = [](COrdaxisCtrl& owner, QWidget* parent) -> QWidget* {
        return new grid::COkCodeDlg(owner, parent);
    };
    table.gridOrderWindow = [](COrdaxisCtrl& owner) -> GridOrderPanels* {
        return owner.comOrder() ? dynamic_cast<grid::COkCodeDlg*>(owner.comOrder()->gridWindow()) : nullptr;
    };
}

} // namespace ordaxis
