#pragma once
// DlgDoubleOrder: the multi-leg options window. The user picks an option product, a
// combination kind and two legs (side, settlement month, strike, call or put); the window can
// compute the combination's price from the legs' quotes (Update), sends the whole combination
// as one futures-side order with a second symbol, and asks the margin gateway for its margin or
// premium. The options bar opens it, modeless, and the account is the one its host has selected.
//
// Quote registrations: a leg holds one registration of its symbol, opened when Update reads
// the leg's quote and kept while the automatic refresh waits for quotes; it is closed (with
// that registration) when the leg's symbol changes, when the refresh ends and when the window
// goes, so every registration it opened is closed again.

#include "ordaxis/core/order_ticket.h"
#include "ordaxis/order-entry/option_chain.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class AccountHost;
class COrdaxisCtrl;
class LotStepper;
class MarginTrial;
struct tagSETACCOUNTEVENT;

class DlgDoubleOrder : public QDialog {
public:
    enum : int { IDC_MODE = 314, IDC_KIND = 320, IDC_TIME_IN_FORCE = 386, IDC_OPEN_CLOSE = 387, IDC_PRODUCT = 388,
                 IDC_SIDE1 = 258, IDC_SIDE2 = 284, IDC_MONTH1 = 389, IDC_MONTH2 = 390, IDC_STRIKE1 = 391,
                 IDC_STRIKE2 = 392, IDC_CALLPUT1 = 393, IDC_CALLPUT2 = 394, IDC_LOTS = 266, IDC_LOTS_SPIN = 295,
                 IDC_PRICE = 267, IDC_PRICE_LABEL = 268, IDC_SEND = 359, IDC_MARKET = 246, IDC_RANGE_MARKET = 538,
                 IDC_UPDATE = 462, IDC_CLEAR = 231, IDC_TRIAL = 556, IDC_TRIAL_RESULT = 557, IDC_TRIAL_LABEL = 592 };
    enum : int { kTemplate = 235, kTemplateLarge = 308 };

    DlgDoubleOrder(COrdaxisCtrl& control, const AccountHost* host, int templateId, QWidget* parent = nullptr);
    ~DlgDoubleOrder() override;

    platform::HWND messageWindow() const;
    // A control of the window by its id.
    template <class T>
    T* item(int id) const
    {
        return findChild<T*>(QString::number(id));
    }
    QComboBox* list(int id) const { return item<QComboBox>(id); }
    const OptionChain& chain() const { return chain_; }
    std::int64_t productRegistration() const { return productRegistration_; }
    // The quote registration a leg (0 or 1) holds now, 0 when none.
    std::int64_t legRegistration(int leg) const { return legs_[std::size_t(leg)].registration; }
    bool refreshArmed() const { return armed_; }
    QColor surfaceColor() const { return surface_; }

    // The handlers of the window's buttons and lists.
    void OnProductChange();
    void OnMonthChange();
    void OnKindChange();
    void OnSide1Change();
    void OnSide2Change();
    void OnCallPut1Change();
    void OnPriceEdit();
    void OnUpdate();
    void OnSend();
    // 246 (Mkt) or, with range, 538 (Range).
    void OnMarketSend(bool range);
    void OnClear();
    void OnMargin();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Leg {
        std::int64_t symbol = 0;         // the symbol the registration is of
        std::int64_t registration = 0;   // 0: none
    };

    void layOut(bool large);
    void OnInitDialog();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnBusEvent(const platform::BusEvent& record);
    void FillProducts();
    void BuildChain(std::int64_t classHandle);
    char kind() const;
    // The option of leg 1 or 2 from its lists: nothing when a list has no selection, 0 when the
    // chain has no such option.
    std::optional<std::int64_t> legSymbol(int leg) const;
    // Reads a leg's bid (field 6) and ask (field 7), registering the leg's symbol when needed.
    std::pair<double, double> ReadLegQuote(int leg, std::int64_t symbol);
    void releaseLeg(int leg);
    // Relayed quotes: those of the legs' registrations.
    void watchLegQuotes();
    void closeDeferred();
    void deriveSide2();
    void colourBySide();
    // The account to send with: the host's selected one when it trades futures and options.
    const tagSETACCOUNTEVENT* sendingAccount() const;
    void sendCombination(PriceKind priceKind, const QString& price, std::int32_t lots);
    // The typed lots, read whole or refused whole: a text that is no whole number ("1.5", "-3")
    // in the words of every order window, the text kept; a number outside the preset options
    // range in this window's words, the field back at the range's minimum. True when refused.
    bool refuseLots();
    void message(int textNo);
    QString text(int n) const;

    COrdaxisCtrl& control_;
    const AccountHost* host_;
    platform::MsgWnd* wnd_ = nullptr;
    quonda::QtegrpAuxDriver qtegrpAux_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    std::int64_t productRegistration_ = 0;
    OptionChain chain_;
    std::array<Leg, 2> legs_{};
    std::vector<std::int64_t> closing_;   // released during a quote event, closed after it
    bool armed_ = false;
    bool refreshing_ = false;
    bool large_ = false;
    QColor surface_;
    LotStepper* lots_ = nullptr;
    QLineEdit* lotsEdit_ = nullptr;
    QLineEdit* price_ = nullptr;
    std::unique_ptr<MarginTrial> trial_;
};

} // namespace ordaxis
