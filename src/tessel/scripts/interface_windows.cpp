/*
 * Opens the windows behind two frame commands, the JSON quote console and the script window. run()
 * makes each on first use and later shows the same one again, until close() deletes both.
 */
#include "tessel/scripts/interface_windows.h"

#include "quonda/drivers/cdquonda.h"
#include "tessel/jsonconsole/json_quote_dlg.h"
#include "tessel/scripts/dlg_run_script.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_QUOTE_INTERFACE, ID_PROGRAM_ORDER};

} // namespace

InterfaceWindows::~InterfaceWindows() { close(); }

std::span<const int> InterfaceWindows::commands() const { return kCommands; }

// The id plays no part: both commands depend only on the host having a quote object.
bool InterfaceWindows::available(int) const { return host_.quote() != nullptr; }

void InterfaceWindows::run(int id)
{
    // Checked again here, so a caller that skipped available() opens nothing.
    if (!available(id))
        return;
    if (id == ID_QUOTE_INTERFACE) {
        if (!jsonConsole_)
            jsonConsole_ = new JsonQuoteDlg(host_.app(), host_.parentWidget());
        // Shown again, it enters the window list; a visible one only comes to the front.
        if (!jsonConsole_->isVisible()) {
            jsonConsole_->show();
            host_.app().EnterWindowMenu(jsonConsole_);
        }
        jsonConsole_->raise();
        jsonConsole_->activateWindow();
        return;
    }
    if (!scriptWindow_)
        scriptWindow_ = new Dlg_RunScript(host_.app(), host_.parentWidget());
    scriptWindow_->show();
    scriptWindow_->raise();
}

void InterfaceWindows::close()
{
    // Deleting a null pointer does nothing, so a window that was never opened needs no test.
    delete scriptWindow_.data();
    delete jsonConsole_.data();
}

} // namespace tessel
