#pragma once
// What the fill and the report pop-ups share: made hidden with the control and registered on its
// bus, they queue the notices they want and drain the queue once a second, showing the newest
// one as one list row (two for a two-leg order) in a corner of the screen's work area, topmost,
// for the seconds the order settings give; then they hide again.

#include "basic/langtext.h"
#include "ordaxis/core/order_windows.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/message_bus.h"
#include "platform/timerclock.h"
#include "platform/wnd.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

class QTreeWidget;

namespace ordaxis {

class DialogWindow;

class NoticePopupDlg : public QDialog, public NoticePopup {
public:
    static constexpr platform::UINT_PTR kCountdownTimer = 0, kDrainTimer = 1;

    enum class Corner { BottomRight, BottomLeft };

    NoticePopupDlg(COrdaxisCtrl& owner, Corner corner, int widthDu, int captionText, std::int32_t countdown);
    ~NoticePopupDlg() override;

    QWidget* widget() override { return this; }
    platform::HWND handle() const;
    // The clock of its timers (tests give a manual one).
    void setClock(platform::TimerClock* clock);
    QTreeWidget* list() const { return list_; }
    std::int32_t countdown() const { return countdown_; }
    virtual int queued() const = 0;
    // One drain of the queue (the one-second tick).
    void Drain();

protected:
    // Fills the columns' headers; called once the texts are in.
    void initColumns(int headerTexts);
    // Takes the notices it wants from a bus record.
    virtual void onBus(const platform::BusEvent& record) = 0;
    // Shows the queue's head; false when it cannot.
    virtual bool showHead() = 0;
    // The seconds to show the head for.
    virtual std::int32_t secondsOfHead() const = 0;
    virtual void popHead() = 0;

    // Looks a symbol up for the list; 0 when the data centre does not know it (or is none).
    std::int64_t lookUp(std::uint16_t mExch, const char* symbol);
    QString nameOf(std::int64_t hInfo);
    void fitColumns();
    QString text(int n) { return QString::fromUtf16(texts_.GetText(n)); }
    static QString wide(const char* narrow);

    COrdaxisCtrl& owner_;
    KtLangText texts_;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void place();
    void setCaption();
    void tick();

    std::unique_ptr<DialogWindow> window_;
    QTreeWidget* list_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    std::int64_t lastSymbol_ = 0;
    Corner corner_;
    int captionText_;
    std::int32_t countdown_;
};

} // namespace ordaxis
