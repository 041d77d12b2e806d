#include "tessel/frame/app_services.h"

#include "basic/controls/image_toolbar.h"
#include "platform/messagebox.h"
#include "tessel/shell/controls/dispatch_driver.h"

#include <QMenu>

namespace tessel {

namespace {
constexpr platform::DISPID kSymbolHandle = 2;
constexpr platform::DISPID kSymbolExch = 4;
} // namespace

int ToolBarFindButton(const basic::Wn_ImageToolBar* toolBar, unsigned commandId)
{
    return toolBar ? toolBar->CommandToIndex(commandId) : -1;
}

void ToolBarDropMenu(unsigned commandId, basic::Wn_ImageToolBar* toolBar, QWidget* owner, QMenu* menu)
{
    const int index = ToolBarFindButton(toolBar, commandId);
    if (index < 0) {
        platform::messageBox(owner, u"Find ToolBarID Error", {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    if (menu)
        menu->popup(toolBar->mapToGlobal(toolBar->GetItemRect(index).bottomLeft()));
}

bool IsStockExch(const DispatchDriver& symbolAux, std::int64_t handle)
{
    symbolAux.put(kSymbolHandle, platform::Variant(handle));
    bool ok = false;
    const std::int64_t exch = symbolAux.get(kSymbolExch).toInt64(&ok);
    return ok && (exch == 1 || exch == 2 || exch == 12);
}

} // namespace tessel
