// The frame's watch-list windows: the editor (32833, also F6 and the class tree's popup), the
// add-to-watch-list dialog and the screener (50020).
#include "tessel/frame/main_frame.h"

#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/add_user_com.h"
#include "tessel/watchwin/dlg_sock_plus.h"
#include "tessel/watchwin/dlg_user_com.h"

namespace tessel {

bool CMainFrame::watchListCommand(int id)
{
    if (id == ID_USERCOM_EDIT) {
        ShowUserComDlg();
        return true;
    }
    if (id == ID_SCREENER) {
        // Made once, with this window as the owner whose quote lists take its results.
        if (!sockPlusDlg_ && watchQuonda())
            sockPlusDlg_ = new Dlg_SockPlus(app_, wnd_.handle(), this);
        if (sockPlusDlg_) {
            sockPlusDlg_->show();
            sockPlusDlg_->raise();
        }
        return true;
    }
    return false;
}

void CMainFrame::ShowUserComDlg()
{
    Dlg_UserCom editor(app_, this);
    editor.exec();
}

void CMainFrame::ShowAddUserComDlg(std::int64_t hInfo)
{
    AddUserCom dialog(app_, hInfo, this);
    dialog.exec();
}

} // namespace tessel
