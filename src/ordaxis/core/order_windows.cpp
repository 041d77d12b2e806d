/*
 * Keeps the process-wide table of window factories and builds a control's fill and report pop-ups
 * from that control's own copy.
 */
#include "ordaxis/core/order_windows.h"

#include "ordaxis/core/ordaxis_ctrl.h"

#include <QWidget>

namespace ordaxis {

OrderWindowFactories& OrderWindowFactories::process()
{
    static OrderWindowFactories table;
    return table;
}

void COrdaxisCtrl::setNoticePopupFactories(NoticePopupFactory deal, NoticePopupFactory report)
{
    // Cleared first because makeNoticePopups skips an empty factory, which would otherwise leave
    // the old pop-up in place.
    dealPopup_.reset();
    reportPopup_.reset();
    windows_.dealInfo = std::move(deal);
    windows_.reportInfo = std::move(report);
    makeNoticePopups();
}

void COrdaxisCtrl::makeNoticePopups()
{
    // Made hidden: they show themselves when a notice comes.
    if (windows_.dealInfo)
        dealPopup_ = windows_.dealInfo(*this);
    if (windows_.reportInfo)
        reportPopup_ = windows_.reportInfo(*this);
}

} // namespace ordaxis
