#pragma once
// DLG_WAIT: the modal progress window that follows the data centre's send queue while a large
// number of requests drains (notices 4098: 1 the count at the start, 2 the count now, 3 done).

#include "tessel/frame/msg_wnd.h"

#include <QDialog>

#include <cstdint>

class QProgressBar;

namespace tessel {

class TesselApp;

class DLG_WAIT : public QDialog {
public:
    enum { IDD = 146, IDC_PROGRESS = 1099 };

    explicit DLG_WAIT(TesselApp& app, QWidget* parent = nullptr);
    ~DLG_WAIT() override;

    // The creator presets the total before running the dialog.
    std::int64_t total = 0;

    platform::HWND busWindow() const { return wnd_.handle(); }
    QProgressBar* progress() const { return progress_; }

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    TesselApp& app_;
    MsgWnd wnd_;
    QProgressBar* progress_ = nullptr;
};

} // namespace tessel
