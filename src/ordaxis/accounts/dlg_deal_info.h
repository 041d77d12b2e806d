#pragma once
// Dlg_DealInfo: the fill pop-up, bottom-right on the work area.

#include "ordaxis/accounts/notice_popup_dlg.h"
#include "ordaxis/accounts/notice_records.h"
#include "ordaxis/accounts/sync_queue.h"

namespace ordaxis {

class Dlg_DealInfo : public NoticePopupDlg {
public:
    explicit Dlg_DealInfo(COrdaxisCtrl& owner);

    int queued() const override { return queue_.Count(); }
    void QueueDeal(const tagORDERREPORT& row) { queue_.Push(MakeDealNotice(row)); }
    // The list's row for a fill; false when its symbol cannot be resolved.
    bool ShowDeal(const tagDEALNOTICE& notice);

protected:
    void onBus(const platform::BusEvent& record) override;
    bool showHead() override;
    std::int32_t secondsOfHead() const override;
    void popHead() override { queue_.Pop(); }

private:
    SyncQueue<tagDEALNOTICE> queue_;
};

} // namespace ordaxis
