#include "ordaxis/grid/register_grid.h"

#include "ordaxis/grid/ok_code_dlg.h"

namespace ordaxis {

void RegisterGridWindows(OrderWindowFactories& table)
{
    table.gridWindow = [](COrdaxisCtrl& owner, QWidget* parent) -> QWidget* {
        return new grid::COkCodeDlg(owner, parent);
    };
}

} // namespace ordaxis
