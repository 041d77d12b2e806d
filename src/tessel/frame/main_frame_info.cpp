// The information pages of the commodity in view: every company-page command opens the one
// information web window of the run (made at the first use) on its page.
#include "tessel/frame/main_frame.h"

#include "tessel/shell/tessel_app.h"

namespace tessel {

bool CMainFrame::infoCommand(int id)
{
    if (!IsInfoPageKind(id))
        return false;
    if (!webDlg_) {
        WebDlgHost host;
        host.app = &app_;
        host.currentCommodity = [this] { return currentCommodity(); };
        host.setCurrentCommodity = [this](std::int64_t hInfo) { app_.currentCommodity = hInfo; };
        host.skin = [this] { return skinType(); };
        host.symbolAux = [this] { return auxObject(u"SymbolAux"); };
        webDlg_ = std::make_unique<CWebDlg>(std::move(host));
    }
    webDlg_->show();
    webDlg_->raise();
    webDlg_->setPageKind(id);
    webDlg_->OpenInfoPage(id, 0);
    return true;
}

} // namespace tessel
