// The research window's command (50009): the one window of the run, made by the maker the
// program plugs in at the first use after the quote login, shown on every use.
#include "tessel/frame/main_frame.h"

#include "tessel/frame/frame_texts.h"

#include "platform/messagebox.h"

namespace tessel {

namespace {

constexpr char16_t kShowError[] = u"Show RSCFrom Error!";

} // namespace

bool CMainFrame::researchCommand(int id)
{
    if (id != ID_RESEARCH)
        return false;
    if (!commandAvailable(id))
        return true;
    if (!requireQuoteLogin())
        return true;
    if (!researchDlg_)
        researchDlg_.reset(researchWindowMaker(*this));
    if (!researchDlg_) {
        platform::messageBox(this, kShowError, u"Error", platform::MB_OK | platform::MB_ICONWARNING);
        return true;
    }
    researchDlg_->show();
    researchDlg_->raise();
    researchDlg_->activateWindow();
    return true;
}

} // namespace tessel
