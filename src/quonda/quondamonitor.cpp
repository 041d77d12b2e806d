// The server-command monitor of the control: opened and closed by the host, fed with every
// frame sent and received and with the link's status texts.
#include "quonda/quondactrl.h"

#include "quonda/windows/surveillancedlg.h"

namespace quonda {

void CQuondaCtrl::bindMonitor()
{
    bindMethod(quondactrl::kShowSurveillance, &CQuondaCtrl::ShowSurveillance);
}

void CQuondaCtrl::ShowSurveillance(uint32_t nShow)
{
    if (nShow == 0) {
        surveillance_.reset();
        return;
    }
    if (surveillance_)
        return;
    surveillance_ = std::make_unique<DlgSurveillance>(*this);
    switch (nShow) {
    case 2: // minimised
    case 6:
    case 7: surveillance_->showMinimized(); break;
    case 3: surveillance_->showMaximized(); break;
    default: surveillance_->show(); break;
    }
}

void CQuondaCtrl::monitorStatus(const char16_t* text)
{
    if (surveillance_)
        surveillance_->SetStatusText(text);
}

} // namespace quonda
