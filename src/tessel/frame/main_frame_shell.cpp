// The frame's commands that belong to the application object: the account's command
// permissions, the settings package, the about dialog and the version dialog.
#include "tessel/frame/main_frame.h"

#include "basic/ktregistry.h"
#include "platform/language.h"
#include "tessel/frame/about_dlg.h"
#include "tessel/frame/version_info_dlg.h"
#include "tessel/shell/tessel_app.h"

namespace tessel {

bool CMainFrame::OnShellCommand(int id)
{
    // Every route to a command (menu, toolbar, accelerator, another window) ends here, so the
    // permission test cannot be passed by.
    if (app_.purview().CheckCommand(id, this))
        return true;
    switch (id) {
    case ID_SETTINGS_EXPORT:
        app_.ExportSettings(this);
        return true;
    case ID_SETTINGS_IMPORT:
        app_.ImportSettings(this);
        return true;
    case ID_APP_ABOUT: {
        CAboutDlg dialog(KtRegistry::ConfigIniPath(), this);
        dialog.exec();
        return true;
    }
    case ID_VERSION_INFO: {
        CVersionInfoDlg dialog(KtRegistry::ConfigIniPath(), app_.paths().dataRoot, platform::userUiLanguage(), this);
        dialog.exec();
        return true;
    }
    default:
        return false;
    }
}

} // namespace tessel
