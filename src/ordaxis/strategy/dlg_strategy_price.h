#pragma once
// CDlgStrategyPrice: the strategy order window (dialog 347). A price ladder for one commodity
// of one account, with the account, commodity and position panel above it, twenty quick-symbol
// buttons beside it and the window's daily log. The trading control's COM object makes up to
// five of them, numbered "1" to "5"; a closed window hides, gives its number back and is
// destroyed by the next request.
//
// The window registers its message window on the control's bus and follows the quotes of its
// commodity there: the five levels on every quote, the marking and the profit and loss when
// the last price's text changed. Nothing waits: every read is a call on the data centre.

#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/strategy/strategy_ladder.h"
#include "ordaxis/strategy/strategy_levels.h"

#include "basic/langtext.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace basic {
class KtListCtrl;
}
namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class CSetQuickSym;
class CStrategyLogDlg;
class CQuotaDlg;

class CDlgStrategyPrice : public QDialog {
public:
    enum : int {
        IDD = 347, IDC_ACCOUNT = 472, IDC_COMMODITY = 473, IDC_LADDER = 492, IDC_QUANTITY = 489, IDC_QUANTITY_SPIN = 254,
        IDC_NAME = 591, IDC_LOADING = 598, IDC_QUANTITY_LABEL = 595, IDC_TRADE_KIND = 718, IDC_CENTRE = 494,
        IDC_CENTRE_ON_QUOTE = 515, IDC_TOPMOST = 579, IDC_FIRST_QUICK = 495, IDC_LAST_QUICK = 514,
        IDC_QUICK_SETUP = 255, IDC_LOG_VIEWER = 250, IDC_BID_TOTAL = 266, IDC_ASK_TOTAL = 268,
        IDC_BUY_STRATEGY_TOTAL = 528, IDC_SELL_STRATEGY_TOTAL = 529
    };
    static constexpr int kQuickButtons = 20;
    static constexpr QSize kInitialSize{570, 755};
    static constexpr QSize kMinTrackSize{1100, 680};

    // The window numbered `number` of the control (made hidden; its creator shows it).
    CDlgStrategyPrice(COrdaxisCtrl& control, std::u16string number, QWidget* parent = nullptr);
    ~CDlgStrategyPrice() override;

    platform::HWND messageWindow() const;
    const std::u16string& windowNo() const { return m_WindowNo; }
    const std::u16string& orderTag() const { return m_OrderTag; }
    const std::string& logPath() const { return m_LogPath; }
    QString text(int n) const;
    QString logText(int n) const;
    // Appends one line to the window's log (the time from the data centre's server time).
    bool WriteLog(std::u16string_view text);

    // The account, commodity and position panel.
    void OnAccountChange(int index);
    void OnQuickSymbol(int id);
    void SelectCommodity(const _KT_SYMINFO& entry);
    void OnCommodityChange();
    void LoadQuickSymbols();
    void OnQuickSymbolSetup();
    void ShowPosition();
    // The position's profit and loss into the label while `held`, else "--".
    void ShowStockProfit(const tagSETOPENINTERESTEVENTSTOCK& record, QLabel* label, bool held);
    void ShowFutureProfit(const tagSETOPENINTERESTEVENTOPTION& record, QLabel* label, bool held);
    void LoadLotRanges();
    bool CheckQuantityRange(const QString& text);
    // The ladder of a commodity: its registration, tick table and rows; -1 without a price.
    int BuildLadder(std::int64_t hInfo);
    // Removes every strategy level.
    void DeleteAllStrategies();
    void OnTimer();

    StrategyLadder& ladder() { return *ladder_; }
    basic::KtListCtrl* ladderList() const { return list_; }
    QComboBox* accountBox() const { return accounts_; }
    QComboBox* commodityBox() const { return commodities_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QAbstractButton* quickButton(int i) const { return quick_[i]; }
    QLabel* label(int id) const;
    QAbstractButton* button(int id) const;
    const tagSETACCOUNTEVENT* account() const { return m_pAccount; }
    const _KT_SYMINFO* commodity() const { return m_pCommodity; }
    std::int64_t symbolHandle() const { return m_hInfo; }
    std::int64_t quoteRegistration() const { return m_hRegQuote; }
    std::int32_t lotMin() const { return m_LotMin; }
    std::int32_t lotMax() const { return m_LotMax; }
    bool inTrading() const { return m_InTrading; }
    std::vector<tagSTRATEGYQUICKSYMINFO>& levels() { return m_Levels; }
    CStrategyLogDlg* logViewer() const { return m_pLogDlg.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void reject() override;
    void accept() override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnBusEvent(const platform::BusEvent& record);
    void OnQuote();
    void OnInitDialog();
    void buildControls();
    void LayoutControls();
    void fillAccounts();
    void OnClose();
    void openPage(int command);
    void openLogViewer();
    void applyTextColours();
    bool confirmClearStrategies();
    void message(const QString& text);
    double quoteField(std::int16_t field) const;
    double currentPrice() const;
    void setTradeKindLabels(bool securities);
    QString groupedCount(std::int64_t value) const;

    COrdaxisCtrl& control_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    KtLangText m_Text;
    KtLangText m_LogText;
    quonda::SymbolAuxDriver m_SymbolAux;
    quonda::QuoteAuxDriver m_QuoteAux;
    std::u16string m_WindowNo;
    std::u16string m_OrderTag;
    std::string m_LogPath;

    std::int32_t m_StrategyKind = kNoStrategy;
    bool m_StrategyOff = true;
    std::vector<tagSTRATEGYQUICKSYMINFO> m_Levels;
    LevelIndex m_LevelIndex;
    std::vector<tagSTRATEGY> m_Strategies;
    std::vector<std::unique_ptr<tagSETACCOUNTEVENT>> m_Accounts;
    tagSETACCOUNTEVENT* m_pAccount = nullptr;
    int m_AccountIndex = 0;
    std::vector<std::unique_ptr<_KT_SYMINFO>> m_Commodities;
    _KT_SYMINFO* m_pCommodity = nullptr;
    std::int64_t m_hInfo = 0;
    std::int64_t m_hRegQuote = 0;
    std::int32_t m_Decimals = 0;
    std::vector<double> m_PriceSteps;
    char m_PositionKind = '9';
    std::int32_t m_SendPriceKind = 0;
    bool m_InTrading = false;
    std::int32_t m_LotMin = 1, m_LotMax = 100;
    std::int32_t m_FutLotMin = 1, m_FutLotMax = 100, m_OptLotMin = 1, m_OptLotMax = 200;
    bool m_IsOption = false;
    std::u16string m_QuickSymPath;
    tagSETOPENINTERESTEVENTSTOCK m_StockPosition;
    tagSETOPENINTERESTEVENTOPTION m_FuturePosition;
    int timerId_ = 0;
    bool closing_ = false;

    // Controls.
    std::unique_ptr<platform::MsgWnd> listWnd_;
    basic::KtListCtrl* list_ = nullptr;
    std::unique_ptr<StrategyLadder> ladder_;
    QComboBox* accounts_ = nullptr;
    QComboBox* commodities_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QSpinBox* quantitySpin_ = nullptr;
    QGroupBox* tradeKind_ = nullptr;
    QAbstractButton* quick_[kQuickButtons] = {};
    QCheckBox* centreOnQuote_ = nullptr;
    std::map<int, QLabel*> labels_;
    std::map<int, QAbstractButton*> buttons_;
    std::unique_ptr<CStrategyLogDlg> m_pLogDlg;
    std::unique_ptr<CQuotaDlg> m_pWebPage;
    std::unique_ptr<CSetQuickSym> m_pSetQuickSym;
};

} // namespace ordaxis
