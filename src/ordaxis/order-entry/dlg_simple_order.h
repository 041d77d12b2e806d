#pragma once
// DlgSimpleOrder: the small stand-alone order window. An account list, a market list and the
// settings button on top, one input bar below (stock, futures or options, by market), and the
// limit-up and limit-down buttons. It answers the bars' requests (symbol and price pickers,
// send, trade mode), hands orders to the trading control, which confirms or sends them as the order
// settings say, and walks the bar's fields on Enter.
//
// Each market sends with the first account of its kind ('T' or 'M' for securities, 'F' or 'M'
// for futures and options), never with an account at a list position: a bar whose market has
// no such account is not ready and sends nothing.

#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/account_host.h"
#include "ordaxis/order-entry/sym_info.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class DlgPreSet;
class DlgSOStock;
class DlgSimpleChioce;
class DlgSimpleOpition;
class InputBar;

class DlgSimpleOrder : public QDialog, public AccountHost {
public:
    enum : int { IDD = 232, IDC_ACCOUNT = 203, IDC_MARKET = 218, IDC_SETTINGS = 220, IDC_LIMIT_UP = 337,
                 IDC_LIMIT_DOWN = 339 };
    enum Market : int { kStocks = 0, kFutures = 1, kOptions = 2 };
    // Sent to the trading control's window with the market code, once at initialisation.
    static constexpr platform::UINT WM_ORD_ACCQUERY = platform::WM_USER + 263;

    explicit DlgSimpleOrder(COrdaxisCtrl& control, QWidget* parent = nullptr);
    ~DlgSimpleOrder() override;

    platform::HWND messageWindow() const;
    QComboBox* accountList() const { return accounts_; }
    QComboBox* marketList() const { return markets_; }
    QPushButton* settingsButton() const { return settings_; }
    QPushButton* limitUpButton() const { return limitUp_; }
    QPushButton* limitDownButton() const { return limitDown_; }
    DlgSOStock* stockBar() const { return stock_; }
    DlgSimpleOpition* futuresBar() const { return futures_; }
    DlgSimpleChioce* optionsBar() const { return options_; }
    DlgPreSet* settingsDialog() const { return preset_.get(); }
    // The bar of the current market.
    InputBar* currentBar() const;
    int marketIndex() const;
    // The account the last send used (index in the account list), -1 before.
    int lastAccountIndex() const { return accountIndex_; }
    double lastPrice() const { return lastPrice_; }

    // The selected account (the multi-leg window of the options bar sends with it).
    const tagSETACCOUNTEVENT* selectedAccount() const override;

    // Rebuilds both lists from the control's accounts (when shown or hidden, on the account
    // refresh notice and on a successful connect).
    void RefreshAccounts();

    // Text n of the window's table in the interface language.
    static QString text(int n);
    // Fills the stock bar's trade-mode and order-kind lists with their items and data, and
    // selects the first of each.
    static void FillStockLists(DlgSOStock& bar);

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnInitDialog();
    void onMarketChanged(int index);
    void onAccountChanged(int index);
    void showBar(int market);
    void updateReady();
    // The index in the account list of the first account of one of these kinds, or -1.
    int firstAccountOf(std::string_view kinds) const;
    bool holdsAccountOf(std::string_view kinds) const;
    void onKindChange();
    void onSymbolTree();
    void onDetail();
    void onSend(const char* priceCode);
    void onWalk(bool back);
    void onLotRanges();
    void widenToBars();
    void onBus(const platform::BusEvent& record);
    void onSymbolFromQuotes(std::int64_t hInfo);
    // Lists the data centre's commodity in the bar of the market and chooses it, when it is of the
    // bar's exchange and tradable; else says why (when `tell`). True when it was listed.
    bool listSymbol(int market, std::int64_t hInfo, bool tell);
    // A code typed into the stock or futures bar's symbol field that names no listed item: the
    // commodity of that code is looked up, listed and chosen, as one the quote window names. An
    // unknown code, or one of the other market, says why when `tell`. True when the field names a
    // listed item afterwards (always for the options bar, whose lists take no typing).
    bool takeTypedSymbol(bool tell);
    // The chosen symbol of the current bar, or null.
    const _SYMINFO* chosenSymbol() const;
    _SYMINFO& keepSymbol(int market, _SYMINFO record);
    void message(int textNo);
    void placeWindow();
    void storePosition();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    COrdaxisCtrl& control_;
    platform::MsgWnd* wnd_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    char marketCode_ = 0;
    std::vector<tagSETACCOUNTEVENT> accountCopies_;   // the account items' records, by item data
    QComboBox* accounts_ = nullptr;
    QComboBox* markets_ = nullptr;
    QPushButton* settings_ = nullptr;
    QPushButton* limitUp_ = nullptr;
    QPushButton* limitDown_ = nullptr;
    DlgSOStock* stock_ = nullptr;
    DlgSimpleOpition* futures_ = nullptr;
    DlgSimpleChioce* options_ = nullptr;
    std::unique_ptr<DlgPreSet> preset_;
    std::int32_t stockLots_[2] = {1, 499};   // the stock lot label's minimum and maximum
    double lastPrice_ = 0;
    std::int16_t pickerDecimals_ = 0;   // of the last price taken from the price picker
    std::deque<_SYMINFO> picked_[3];   // records the bars' symbol items point at, per bar
    std::int32_t walk_[3] = {-1, -1, -1};
    std::int32_t accountIndex_ = -1;
    bool stepBack_ = false;
    bool placed_ = false;
};

} // namespace ordaxis
