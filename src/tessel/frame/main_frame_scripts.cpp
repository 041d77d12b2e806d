// The frame's two interface windows: the JSON service console (50015) and the trading-script
// window (50017). Both are made on first use with the frame as parent and live until the frame
// goes; the account's permission to use them is checked before any command gets here.
#include "tessel/frame/main_frame.h"

#include "tessel/jsonconsole/json_quote_dlg.h"
#include "tessel/scripts/dlg_run_script.h"
#include "tessel/shell/tessel_app.h"

namespace tessel {

bool CMainFrame::interfaceCommand(int id)
{
    if (id == ID_QUOTE_INTERFACE) {
        if (!commandAvailable(id))
            return true;
        if (!jsonConsole_)
            jsonConsole_ = new JsonQuoteDlg(app_, this);
        // Shown again, it enters the window list; a visible one only comes to the front.
        if (!jsonConsole_->isVisible()) {
            jsonConsole_->show();
            app_.EnterWindowMenu(jsonConsole_);
        }
        jsonConsole_->raise();
        jsonConsole_->activateWindow();
        return true;
    }
    if (id == ID_PROGRAM_ORDER) {
        if (!commandAvailable(id))
            return true;
        if (!scriptWindow_)
            scriptWindow_ = new Dlg_RunScript(app_, this);
        scriptWindow_->show();
        scriptWindow_->raise();
        return true;
    }
    return false;
}

void CMainFrame::closeInterfaceWindows()
{
    // Before the controls: a running script stops and the console's reader ends while the data
    // centre and the trading control still serve them.
    delete scriptWindow_.data();
    delete jsonConsole_.data();
}

} // namespace tessel
