#pragma once
// Dlg_ExchInfo: the market-state notice. The control makes it at the first market state, fills it
// with every state and shows it without taking the activation; it counts three seconds down and
// closes itself, giving the activation back to the window that had it.

#include "basic/langtext.h"
#include "ordaxis/core/account_windows.h"

#include "platform/timerclock.h"
#include "platform/wnd.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLabel;

namespace ordaxis {

class DialogWindow;

class Dlg_ExchInfo : public QDialog, public ExchInfoWindow {
public:
    static constexpr platform::UINT_PTR kCountdownTimer = 0;

    explicit Dlg_ExchInfo(COrdaxisCtrl& owner);
    ~Dlg_ExchInfo() override;

    void SetExchInfo(const tagSETEXCHINFOEVENT& record) override;
    QWidget* widget() override { return this; }
    platform::HWND handle() const;
    // The clock of its timers (tests give a manual one).
    void setClock(platform::TimerClock* clock);

    QLabel* dateStatic() const { return date_; }
    QLabel* marketStatic() const { return market_; }
    QLabel* stateStatic() const { return state_; }
    QLabel* countStatic() const { return count_; }
    QLabel* timesStatic() const { return times_; }

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void showEvent(QShowEvent* event) override;
    void tick();

    KtLangText texts_;
    std::unique_ptr<DialogWindow> window_;
    QLabel* date_ = nullptr;
    QLabel* market_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* times_ = nullptr;
    std::int32_t countdown_ = 0;
};

} // namespace ordaxis
