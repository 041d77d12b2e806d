#pragma once
// Dlg_ReportInfo: the order-report pop-up, bottom-left on the work area.

#include "ordaxis/accounts/notice_popup_dlg.h"
#include "ordaxis/accounts/notice_records.h"
#include "ordaxis/accounts/sync_queue.h"

namespace ordaxis {

class Dlg_ReportInfo : public NoticePopupDlg {
public:
    explicit Dlg_ReportInfo(COrdaxisCtrl& owner);

    int queued() const override { return queue_.Count(); }
    void QueueReport(const tagORDERREPORT& row) { queue_.Push(MakeReportNotice(row)); }
    // The list's rows for a report; false when a symbol cannot be resolved.
    bool ShowReport(const tagREPORTNOTICE& notice);

protected:
    void onBus(const platform::BusEvent& record) override;
    bool showHead() override;
    std::int32_t secondsOfHead() const override;
    void popHead() override { queue_.Pop(); }

private:
    SyncQueue<tagREPORTNOTICE> queue_;
};

} // namespace ordaxis
