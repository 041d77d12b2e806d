#pragma once
// Dlg_SymBidAsk: the five-level bid/ask pop-up. Shown under a price field for one symbol, it
// registers the symbol's book (quote kind 1) while it shows, refreshes the ten rows from each
// quote notice of that registration on the trading control's bus, and hands the price text of
// the row the user picks to its owner (WM_PRICE_PICKED). Hiding it always closes the
// registration. A frameless tool window placed under its anchor.

#include "basic/langtext.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/wnd.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QTableWidget;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;

class Dlg_SymBidAsk : public QWidget {
public:
    enum : int { IDD = 105, IDD_LARGE = 429, IDC_LIST = 405 };
    static constexpr int kRows = 10;

    Dlg_SymBidAsk(COrdaxisCtrl& control, bool largePrint, QWidget* owner);
    ~Dlg_SymBidAsk() override;

    // Remembers the anchor and places the pop-up under it (a null anchor does nothing).
    void PlaceUnder(QWidget* anchor);
    const std::u16string& GetPickedPrice() const { return picked_; }
    // Reads the ten rows of the held registration.
    void RefreshBook();
    // Picks the selected row: its price text goes to the owner, the pop-up hides.
    void Pick();

    platform::HWND messageWindow() const;
    QTableWidget* list() const { return list_; }
    std::int64_t registration() const { return hSym_; }

    // Set by the owner before the pop-up shows.
    platform::HWND notifyWindow = nullptr;
    std::int64_t m_hInfo = 0;
    std::int32_t m_MarketState = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();
    void fitRows();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void closeRegistration();

    COrdaxisCtrl& control_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    QTableWidget* list_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    std::int64_t hSym_ = 0;
    std::u16string picked_;
    QPointer<QWidget> anchor_;
    KtLangText texts_;
};

} // namespace ordaxis
