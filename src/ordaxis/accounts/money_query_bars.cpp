// The order-and-account window's services around its bars: a clicked price loaded into the
// bar of its market, the reset after a send, the pickers and pop-ups, the stock bar's lists and
// lot ranges, the price check and the focus the order settings ask for.
#include "ordaxis/accounts/dlg_money_query.h"

#include "ordaxis/accounts/money_query_texts.h"
#include "ordaxis/core/choice_code.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/dlg_chioce_tree.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/dlg_so_stock.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/lot_stepper.h"

#include "basic/ktregistry.h"
#include "brokel/brokel.h"

#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace ordaxis {

namespace {

using namespace mqtext;

std::int32_t preset(const char16_t* name, std::int32_t fallback)
{
    std::int32_t value = fallback;
    return KtRegistry(u"Order\\PreSet").ReadInt(name, value) ? value : fallback;
}

void selectData(QComboBox* list, char data)
{
    // The codes are stored as int item data, so the char is widened to match. A code the list does
    // not hold leaves the selection alone, which keeps a freshly refilled list on its first row.
    const int index = list->findData(int(data));
    if (index >= 0)
        list->setCurrentIndex(index);
}

} // namespace

// The lists store the address of the returned record as item data. Removing a list row in this
// file leaves its record in symbols_, so a pointer taken from the row earlier stays valid.
_SYMINFO& DlgMoneyQuery::keepSymbol(_SYMINFO record)
{
    // A deque keeps the records where they are while more are added.
    symbols_.push_back(std::move(record));
    return symbols_.back();
}

void DlgMoneyQuery::UpdateSymbolTip(QComboBox* combo)
{
    combo->setToolTip(combo->currentText());
}

bool DlgMoneyQuery::ReadSymbolInfo(_SYMINFO& out, std::int64_t hInfo)
{
    if (hInfo == 0)
        return false;
    // symbolAux_ is one reader shared by the window's methods: this call leaves it on hInfo, and
    // later get_ calls answer for that symbol until the handle is set again. A zero handle returns
    // before this and leaves out untouched.
    symbolAux_.put_Handle(hInfo);
    out.Exch = symbolAux_.get_Exch();
    out.Name = symbolAux_.get_Name();
    out.sExch = symbolAux_.get_sExch();
    out.Symbol = symbolAux_.get_Symbol();
    out.Unit = static_cast<std::int32_t>(symbolAux_.get_Unit());
    out.hInfo = hInfo;
    return true;
}

// Selects the pick in the bar's symbol list, or puts it at the top of the list.
void DlgMoneyQuery::LoadSymbolIntoBar(const _SYMINFO& pick, char market)
{
    QComboBox* list = market == 'T' ? static_cast<QComboBox*>(futures_->symbolCombo())
                      : market == 'F' ? static_cast<QComboBox*>(options_->symbolList())
                                      : static_cast<QComboBox*>(stock_->symbolCombo());
    int found = -1;
    for (int i = 0; i < list->count() && found < 0; ++i)
        if (const _SYMINFO* s = symInfoAt(list, i); s && s->Symbol == pick.Symbol && s->Exch == pick.Exch && s->sExch == pick.sExch)
            found = i;
    if (found < 0) {
        _SYMINFO& record = keepSymbol(pick);
        const QString code = QString::fromStdU16String(pick.Symbol), name = QString::fromStdU16String(pick.Name);
        // The options bar keeps code and name in two lists that are read by the same row number,
        // so both get the new row at 0 and both are moved to found below.
        if (market == 'F') {
            list->insertItem(0, code, symInfoData(&record));
            options_->descriptionList()->insertItem(0, name);
        } else {
            list->insertItem(0, code + QLatin1Char(' ') + name, symInfoData(&record));
        }
        found = 0;
    }
    list->setCurrentIndex(found);
    if (market == 'F') {
        options_->descriptionList()->setCurrentIndex(found);
        UpdateSymbolTip(options_->descriptionList());
    }
    if (market == 'T') {
        // The price label follows the contract: a spread is priced as a difference or a sum, so
        // the label changes together with the spread list and goes back for a plain contract.
        const bool spread = IsSpreadContract(pick.Exch, pick.sExch);
        futures_->spreadList()->setCurrentIndex(spread ? 1 : 0);
        futures_->priceLabel()->setText(spread ? QString::fromUtf16(u"差/和") : QString::fromUtf16(u"價格"));
    }
    UpdateSymbolTip(list);
    if (list == stock_->symbolCombo())
        applyUnitNotice();
}

// A clicked price: its symbol and price into the bar of its market (1 the stock bar, 2 and 12
// the options bar for a symbol with a Poc, else the futures bar). Type 1 buys, 2 sells.
int DlgMoneyQuery::PointValueOrder(std::int64_t hInfo, std::int32_t type, double price)
{
    if (hInfo == 0)
        return -1;
    if (!symbolAux_.object() && !symbolAux_.bind(control_.quoteSite()))
        return -1;
    symbolAux_.put_Handle(hInfo);
    const int decimals = symbolAux_.get_DeciamlPoint();
    const std::uint16_t market = symbolAux_.get_Exch(), sExch = symbolAux_.get_sExch();
    const std::string code = platform::toNarrow(symbolAux_.get_Symbol());
    MV_GetRiskData(market, sExch, code.c_str());
    const std::string commodity = platform::toNarrow(symbolAux_.get_Comn());
    if (!control_.IsExchOpen(market, sExch, commodity) &&
        ask(kOffHours, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return -1;
    char text[64];
    // The price is written with the symbol's own decimals, so 35.5 with two decimals becomes
    // "35.50". A negative count is raised to 0, because printf takes a negative precision as none
    // given and would print six decimals.
    std::snprintf(text, sizeof text, "%.*lf", std::max(0, decimals), price);
    // Other handlers can move the shared reader while the question above is open, so the handle is
    // set again before Poc is read.
    symbolAux_.put_Handle(hInfo);
    const bool option = !symbolAux_.get_Poc().empty();
    _SYMINFO pick;
    if (market == 1) {
        if (!ReadSymbolInfo(pick, hInfo))
            return -1;
        // Sub-exchange 4 is the emerging market, which has its own market code 'E' but shares the
        // stock bar with 'S'.
        selectMarket(pick.sExch == 4 ? 'E' : 'S');
        OnMarketChange();
        if (type == 1 || type == 2)
            stock_->sideList()->setCurrentIndex(type - 1);
        stock_->UpdateSideColor();
        stock_->priceEdit()->setEnabled(true);
        showBar('S');
        LoadSymbolIntoBar(pick, 'S');
        stock_->priceEdit()->setText(price == kMarketPrice ? Main(kMarket) : QString::fromLatin1(text));
        return 0;
    }
    if (!IsFuturesExchange(market))
        return 0;
    if (!ReadSymbolInfo(pick, hInfo))
        return -1;
    const char code2 = option ? 'F' : 'T';
    selectMarket(code2);
    OnMarketChange();
    InputBar* bar = option ? static_cast<InputBar*>(options_) : static_cast<InputBar*>(futures_);
    QComboBox* side = option ? static_cast<QComboBox*>(options_->sideList()) : futures_->sideList();
    if (type == 1 || type == 2)
        side->setCurrentIndex(type - 1);
    if (option)
        options_->UpdateSideColor();
    else
        futures_->UpdateSideColor();
    showBar(code2);
    LoadSymbolIntoBar(pick, code2);
    (option ? options_->priceEdit() : futures_->priceEdit())->setText(QString::fromLatin1(text));
    Q_UNUSED(bar);
    return 0;
}

void DlgMoneyQuery::OnOrderSent(std::int32_t, std::string_view, bool)
{
    if (isVisible())
        ClearAfterOrder();
}

void DlgMoneyQuery::ClearAfterOrder()
{
    // m_EmpB at 0, which is also the fallback, turns the reset off. m_ClearItem picks its extent:
    // 0 resets the whole bar, 1 the symbol, 2 the price and 3 the quantity, with the focus moved
    // to where the next entry begins. Another number changes nothing.
    const std::int32_t clearItem = preset(u"m_ClearItem", 0), empty = preset(u"m_EmpB", 0);
    const LotRange stockLots = PresetLotRange(LotMarket::Stock);
    // Read the names with care: sUp, fUp and oUp are the lowest lot counts and sDown is the
    // highest, so a stock range of 1 to 499 gives sUp 1 and sDown 499.
    const std::int32_t sUp = stockLots.low, sDown = stockLots.high;
    const std::int32_t fUp = PresetLotRange(LotMarket::Futures).low, oUp = PresetLotRange(LotMarket::Options).low;
    if (empty == 0 || markets_->currentIndex() < 0)
        return;
    switch (char(markets_->currentData().toInt())) {
    case 'S':
    case 'E': {
        const int found = FindComboText(stock_->symbolCombo());
        if (clearItem == 0) {
            // Odd lots lock the order kind and put their own range on the stepper, so both are put
            // back here, while the old mode can still be read from the list.
            const char mode = dataOf(stock_->tradeModeList());
            if (mode == 'C') {
                stock_->priceEdit()->setEnabled(true);
                stock_->detailButton()->setEnabled(true);
                stock_->detailButton()->show();
            } else if (mode == 'D') {
                stock_->orderKindList()->setEnabled(true);
                setLotLabel(kLots, sUp, sDown);
            }
            stock_->tradeModeList()->setCurrentIndex(0);
            stock_->orderKindList()->setCurrentIndex(0);
            // Without a matching row, the mode and order kind are already back on their first
            // rows, but symbol, price, quantity and side are kept.
            if (found < 0)
                return;
            stock_->symbolCombo()->removeItem(found);
            stock_->symbolCombo()->setEditText(QString());
            stock_->priceEdit()->clear();
            stock_->stepper()->setPosition(sUp);
            stock_->sideList()->setCurrentIndex(0);
            stock_->UpdateSideColor();
            stock_->tradeModeList()->setFocus();
        } else if (clearItem == 1) {
            if (found < 0)
                return;
            stock_->symbolCombo()->removeItem(found);
            stock_->symbolCombo()->setEditText(QString());
            stock_->symbolCombo()->setFocus();
        } else if (clearItem == 2) {
            // With the full mode list, row 1 is the fixed-price mode, whose price field holds a
            // set wording and not a typed price, so it is left in place.
            if (stock_->tradeModeList()->currentIndex() == 1)
                return;
            stock_->priceEdit()->clear();
            stock_->priceEdit()->setFocus();
        } else if (clearItem == 3) {
            stock_->stepper()->setPosition(sUp);
            stock_->quantityEdit()->setFocus();
        }
        return;
    }
    case 'F': {
        // The row is read once, because removing it from the first list changes that list's
        // current index before the second list is handled.
        const int selected = options_->symbolList()->currentIndex();
        const auto removeSymbol = [&] {
            options_->symbolList()->removeItem(selected);
            options_->descriptionList()->removeItem(selected);
        };
        if (clearItem == 0) {
            options_->openCloseList()->setCurrentIndex(0);
            options_->timeInForceList()->setCurrentIndex(0);
            if (selected < 0)
                return;
            removeSymbol();
            options_->priceEdit()->clear();
            options_->stepper()->setPosition(oUp);
            options_->sideList()->setCurrentIndex(0);
            options_->openCloseList()->setFocus();
            options_->UpdateSideColor();
        } else if (clearItem == 1) {
            if (selected < 0)
                return;
            removeSymbol();
            options_->symbolList()->setFocus();
        } else if (clearItem == 2) {
            options_->priceEdit()->clear();
            options_->priceEdit()->setFocus();
        } else if (clearItem == 3) {
            options_->stepper()->setPosition(oUp);
            options_->quantityEdit()->setFocus();
        }
        return;
    }
    case 'T': {
        const int selected = futures_->symbolCombo()->currentIndex();
        const auto removeSymbol = [&] {
            // The record is read before the row goes, since it is found through the row. When a
            // spread leaves, the label returns to the plain price wording.
            if (const _SYMINFO* s = symInfoAt(futures_->symbolCombo(), selected); s && IsSpreadContract(s->Exch, s->sExch))
                futures_->priceLabel()->setText(QString::fromUtf16(u"價格"));
            futures_->symbolCombo()->removeItem(selected);
            futures_->symbolCombo()->setEditText(QString());
        };
        if (clearItem == 0) {
            futures_->spreadList()->setCurrentIndex(0);
            futures_->openCloseList()->setCurrentIndex(0);
            futures_->timeInForceList()->setCurrentIndex(0);
            if (selected < 0)
                return;
            removeSymbol();
            futures_->priceEdit()->clear();
            futures_->stepper()->setPosition(fUp);
            futures_->sideList()->setCurrentIndex(0);
            futures_->UpdateSideColor();
            futures_->openCloseList()->setFocus();
        } else if (clearItem == 1) {
            if (selected < 0)
                return;
            removeSymbol();
            futures_->symbolCombo()->setFocus();
        } else if (clearItem == 2) {
            futures_->priceEdit()->clear();
            futures_->priceEdit()->setFocus();
        } else if (clearItem == 3) {
            futures_->stepper()->setPosition(fUp);
            futures_->quantityEdit()->setFocus();
        }
        return;
    }
    default: return;
    }
}

void DlgMoneyQuery::FillTradeModes(bool withBlock, bool withOdd)
{
    // Rows come in the order 'C', 'F', 'D', and a mode left out moves the later ones up: without
    // the block mode, 'D' is at row 1 and not 2. The refill ends on 'C', so a caller that needs
    // the earlier choice has to save it first.
    QComboBox* modes = stock_->tradeModeList();
    modes->clear();
    modes->addItem(Main(kGeneral), int('C'));
    if (withBlock)
        modes->addItem(Main(kBlock), int('F'));
    if (withOdd)
        modes->addItem(Main(kOdd), int('D'));
    modes->setCurrentIndex(0);
}

// Mode 0: cash, margin, short and day-trade sell; mode 2: the first three.
void DlgMoneyQuery::FillStockOrderKinds(int mode)
{
    // A mode other than 0 gets the shorter list. The refill ends on cash, so ConfigureStockKinds
    // selects the former kind again afterwards.
    QComboBox* kinds = stock_->orderKindList();
    kinds->clear();
    kinds->addItem(Main(kStock), int('0'));
    kinds->addItem(Main(kMargin), int('1'));
    kinds->addItem(Main(kShort), int('2'));
    if (mode == 0)
        kinds->addItem(Main(kDayTradeSell), int('7'));
    kinds->setCurrentIndex(0);
}

// Rebuilds the mode and order-kind lists for one symbol and then selects mode and kind again. Both
// must be read from the lists before the call, as the refill resets them.
void DlgMoneyQuery::ConfigureStockKinds(const _SYMINFO& pick, char mode, char kind)
{
    if (stock_->tradeModeList()->currentIndex() < 0)
        return;
    const std::string code = platform::toNarrow(pick.Symbol);
    MV_GetRiskData(pick.Exch, pick.sExch, code.c_str());
    const char before = dataOf(stock_->tradeModeList());
    // An emerging symbol gets no fixed-price mode, and no odd lots when IsEmergingGold accepts it.
    // Cash is its sole order kind, so that list holds one row and is hidden.
    if (pick.sExch == kEmergingSubExchange) {
        FillTradeModes(false, !IsEmergingGold(pick.sExch, pick.Symbol));
        stock_->orderKindList()->clear();
        stock_->orderKindList()->addItem(Main(kStock), int('0'));
        stock_->orderKindList()->setCurrentIndex(0);
        stock_->orderKindList()->hide();
        if (mode == 'D' && stock_->tradeModeList()->count() > 1)
            stock_->tradeModeList()->setCurrentIndex(1);
        stock_->detailButton()->hide();
        showStockButtons(false);
        return;
    }
    FillTradeModes(true, true);
    FillStockOrderKinds(0);
    stock_->orderKindList()->show();
    selectData(stock_->tradeModeList(), mode);
    selectData(stock_->orderKindList(), kind);
    if (mode != 'F') {
        stock_->detailButton()->setEnabled(true);
        stock_->detailButton()->show();
    }
    if (before != 'F')
        for (int id : {IDC_LIMIT_UP, IDC_LIMIT_DOWN}) {
            button(id)->show();
            button(id)->setEnabled(true);
        }
}

// Label, range and position change together: 1 and 499 give the label text followed by "1~499".
// The range is set before the position so that the new position lies inside it, and the position
// restarts at the minimum on each call.
void DlgMoneyQuery::setLotLabel(int textNo, std::int32_t minimum, std::int32_t maximum)
{
    stock_->setLotText(stock_->lotLabel(), QStringLiteral("%1%2~%3").arg(Main(textNo)).arg(minimum).arg(maximum));
    stock_->stepper()->setRange(minimum, maximum);
    stock_->stepper()->setPosition(minimum);
}

void DlgMoneyQuery::OnBarKindChange()
{
    const auto [up, down] = PresetLotRange(LotMarket::Stock);
    if (stock_->tradeModeList()->currentIndex() < 0 || markets_->currentIndex() < 0 ||
        stock_->orderKindList()->currentIndex() < 0)
        return;
    const _SYMINFO* symbol = stockSymbol();
    // The bar can be without a symbol. pick is then an empty record, the ConfigureStockKinds calls
    // below are skipped, and the general settings of the mode apply.
    const _SYMINFO pick = symbol ? *symbol : _SYMINFO{};
    const bool emerging = symbol && symbol->sExch == 4;
    // Both codes are taken before the switch, since ConfigureStockKinds and FillStockOrderKinds
    // reset the lists they come from.
    const char mode = dataOf(stock_->tradeModeList());
    const char kind = dataOf(stock_->orderKindList());
    switch (mode) {
    case 'C':
        if (symbol)
            ConfigureStockKinds(pick, mode, kind);
        FillStockOrderKinds(0);
        stock_->orderKindList()->setEnabled(true);
        // The fixed-price mode leaves this field disabled with words in it, so a return to 'C' has
        // to enable and empty it.
        stock_->priceEdit()->setEnabled(true);
        stock_->priceEdit()->clear();
        setLotLabel(kLots, up, down);
        if (emerging) {
            stock_->timeInForceList()->setCurrentIndex(0);
            stock_->timeInForceList()->setEnabled(false);
            stock_->detailButton()->hide();
            showStockButtons(false);
        } else if (symbol || marketCode_ != 'E') {
            stock_->detailButton()->setEnabled(true);
            stock_->detailButton()->show();
            stock_->timeInForceList()->setEnabled(true);
            showStockButtons(true);
        }
        break;
    case 'D': {
        button(IDC_STOCK_MARKET)->hide();
        stock_->timeInForceList()->setCurrentIndex(0);
        stock_->timeInForceList()->setEnabled(false);
        if (symbol)
            ConfigureStockKinds(pick, mode, kind);
        stock_->orderKindList()->setCurrentIndex(0);
        stock_->orderKindList()->setEnabled(false);
        stock_->priceEdit()->setEnabled(true);
        stock_->priceEdit()->clear();
        // An odd lot is less than one trading unit: a Unit of 1000 gives 999 and a Unit of 100
        // gives 99. A Unit of 1 or less would leave nothing to order, so it falls back to 999, the
        // figure also used for an emerging symbol or an empty bar.
        std::int32_t maximum = !symbol || emerging ? 999 : symbol->Unit - 1;
        if (maximum < 1)
            maximum = 999;
        oddLotMaximum_ = maximum;
        setLotLabel(kOdd, 1, maximum);
        if (emerging) {
            stock_->detailButton()->hide();
            for (int id : {IDC_LIMIT_UP, IDC_LIMIT_DOWN}) {
                button(id)->setEnabled(false);
                button(id)->hide();
            }
        } else if (symbol || marketCode_ != 'E') {
            stock_->detailButton()->setEnabled(true);
            stock_->detailButton()->show();
            for (int id : {IDC_LIMIT_UP, IDC_LIMIT_DOWN}) {
                button(id)->setEnabled(true);
                button(id)->show();
            }
        }
        break;
    }
    case 'F':
        stock_->timeInForceList()->setCurrentIndex(0);
        stock_->timeInForceList()->setEnabled(false);
        if (symbol)
            ConfigureStockKinds(pick, mode, kind);
        // An emerging symbol has no 'F' row after ConfigureStockKinds, so the price field stays
        // open for typing and the fixed wording below is not applied.
        if (emerging) {
            stock_->priceEdit()->setEnabled(true);
            stock_->priceEdit()->clear();
            break;
        }
        stock_->orderKindList()->setEnabled(true);
        stock_->priceEdit()->setText(Main(kBlockPrice));
        stock_->priceEdit()->setEnabled(false);
        FillStockOrderKinds(2);
        stock_->detailButton()->hide();
        showStockButtons(false);
        setLotLabel(kLots, up, down);
        break;
    default: break;
    }
}

void DlgMoneyQuery::removeStockSymbol()
{
    const int index = FindComboText(stock_->symbolCombo());
    if (index >= 0)
        stock_->symbolCombo()->removeItem(index);
    stock_->symbolCombo()->setEditText(QString());
}

// Adapts the window to the symbol in the stock bar, which has to be loaded first. Without a
// symbol, a mode or an order kind it returns before the 4132 event goes out.
void DlgMoneyQuery::OnBarStockMode()
{
    const auto [up, down] = PresetLotRange(LotMarket::Stock);
    const _SYMINFO* symbol = stockSymbol();
    if (!symbol || stock_->tradeModeList()->currentIndex() < 0 || stock_->orderKindList()->currentIndex() < 0)
        return;
    const _SYMINFO pick = *symbol;
    const std::int64_t hInfo = control_.VQGetHInfo(pick.Exch, pick.sExch, pick.Symbol, nullptr);
    // The event parameter has 32 bits, so just the low half of the handle travels with it;
    // symbolAux_ gets the full value.
    control_.FireMainEvent(4132, 0, 0, static_cast<std::int32_t>(hInfo & 0xFFFFFFFF));
    symbolAux_.put_Handle(hInfo);
    oddLotMaximum_ = pick.sExch == 4 ? 999 : static_cast<std::int32_t>(symbolAux_.get_Unit()) - 1;
    // The symbol and the window's market have to agree. Refusing the switch takes the symbol out
    // again, so a listed symbol does not stay in the bar under 'E', nor an emerging one under 'S'.
    if (marketCode_ == 'E' && pick.sExch != 4) {
        if (ask(kToListed, platform::MB_OKCANCEL) != platform::IDOK) {
            removeStockSymbol();
            return;
        }
        selectMarket('S');
        marketCode_ = 'S';
    } else if (marketCode_ != 'E' && pick.sExch == 4) {
        if (ask(kToEmerging, platform::MB_OKCANCEL) != platform::IDOK) {
            removeStockSymbol();
            return;
        }
        selectMarket('E');
        marketCode_ = 'E';
    }
    const char mode = dataOf(stock_->tradeModeList());
    ConfigureStockKinds(pick, mode, dataOf(stock_->orderKindList()));
    if (mode == 'D')
        setLotLabel(kOdd, 1, oddLotMaximum_);
    else
        setLotLabel(kLots, up, down);
}

void DlgMoneyQuery::OnBarQuantityCheck()
{
    const auto [up, down] = PresetLotRange(LotMarket::Stock);
    const std::int32_t quantity = stock_->quantityEdit()->text().toInt();
    if (stock_->tradeModeList()->currentIndex() < 0 || markets_->currentIndex() < 0)
        return;
    COrdaxisApp& module = COrdaxisApp::instance();
    if (dataOf(stock_->tradeModeList()) == 'D') {
        if (const _SYMINFO* symbol = stockSymbol()) {
            // With a Unit of 1000, a quantity of 999 passes and 1000 is replaced by 1. Without a
            // symbol there is no unit to measure against, and the quantity is not checked.
            const std::int32_t maximum = symbol->sExch == 4 ? 999 : symbol->Unit - 1;
            if (quantity < 1 || quantity > maximum) {
                module.sendMessageFlag = 1;
                platform::messageBox(this, Main(kOddLotMaximum).replace(QLatin1String("%d"), QString::number(maximum)).toStdU16String(),
                                     module.Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
                stock_->quantityEdit()->setFocus();
                stock_->quantityEdit()->setText(QStringLiteral("1"));
                stock_->quantityEdit()->selectAll();
            }
        }
    } else {
        CheckLotRange(this, stock_->quantityEdit(), LotMarket::Stock, {up, down});
    }
    stock_->DrawFocusFrame();
}

// The field Order\PreSet Position names, in the bar of each account kind's market.
void DlgMoneyQuery::OnPositionFocus()
{
    const std::int32_t position = preset(u"Position", 0);
    if (!stock_ || !futures_ || !options_ || position < 0 || position > 4)
        return;
    // Position 2, for example, picks the child named "225" in whichever bar is chosen, while 0
    // gives "221" in the stock and options bars but "222" in the futures bar.
    static constexpr int kStock[] = {221, 223, 225, 205, 229};
    static constexpr int kFutures[] = {222, 219, 225, 205, 229};
    static constexpr int kOptions[] = {221, 223, 225, 205, 229};
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i) {
        const char kind = list.GetAt(i)->AccountType;
        InputBar* bar = nullptr;
        int id = 0;
        // Two letter codes meet here: an AccountType of 'T' means the stock bar, while a
        // marketCode_ of 'T' means the futures bar. The stock bar is chosen whatever market is
        // showing.
        if (kind == 'T') {
            bar = stock_;
            id = kStock[position];
        } else if (kind == 'F' && marketCode_ == 'T') {
            bar = futures_;
            id = kFutures[position];
        } else if (kind == 'F' && marketCode_ == 'F') {
            bar = options_;
            id = kOptions[position];
        }
        if (!bar)
            continue;
        bar->MarkFocusField();
        // Fields are found by object name, the id written in digits. The loop runs on after a
        // match, so with several matching accounts the last one's field is the last to be given
        // the focus.
        if (auto* field = bar->findChild<QWidget*>(QString::number(id)))
            field->setFocus();
    }
}

void DlgMoneyQuery::OnLotRanges()
{
    OnPositionFocus();
    const auto [sUp, sDown] = PresetLotRange(LotMarket::Stock);
    const auto [fUp, fDown] = PresetLotRange(LotMarket::Futures);
    const auto [oUp, oDown] = PresetLotRange(LotMarket::Options);
    // The preset range counts whole lots and does not apply to odd ones, so that mode gets 1 to
    // 999 here. OnBarQuantityCheck holds the entry to the symbol's own unit.
    if (dataOf(stock_->tradeModeList()) == 'D') {
        setLotLabel(kOdd, 1, 999);
    } else {
        setLotLabel(kLots, sUp, sDown);
        stock_->quantityEdit()->setText(QString::number(sUp));
    }
    // The futures and options bars take the same steps, and the quantity restarts at the low end:
    // 1 and 100 give a label ending in "1~100" and a quantity of 1.
    const auto apply = [](InputBar* bar, LotStepper* stepper, QLabel* label, QLineEdit* quantity, std::int32_t up,
                          std::int32_t down) {
        stepper->setRange(up, down);
        bar->setLotText(label, QStringLiteral("%1%2~%3").arg(Main(kContracts)).arg(up).arg(down));
        quantity->setText(QString::number(up));
    };
    apply(futures_, futures_->stepper(), futures_->lotLabel(), futures_->quantityEdit(), fUp, fDown);
    apply(options_, options_->stepper(), options_->lotLabel(), options_->quantityEdit(), oUp, oDown);
}

void DlgMoneyQuery::OnBarSymTree()
{
    if (markets_->currentIndex() < 0)
        return;
    _SYMINFO pick;
    QComboBox* combo = nullptr;
    char market = 0;
    // The market decides which picker opens. One that ends without a handle or symbol text makes
    // the method return before the event goes out or a bar changes.
    if (marketCode_ == 'S' || marketCode_ == 'E') {
        DlgStockTree tree(control_, standard_ ? DlgStockTree::kTemplate : DlgStockTree::kTemplateLarge, this);
        tree.m_MainGroups = marketCode_ != 'E';
        tree.exec();
        if (tree.m_hPicked == 0 || tree.m_PickedSymbol.isEmpty() || !ReadSymbolInfo(pick, tree.m_hPicked))
            return;
        combo = stock_->symbolCombo();
        market = 'S';
    } else if (marketCode_ == 'F') {
        DlgChioceTree tree(control_, standard_ ? DlgChioceTree::kTemplate : DlgChioceTree::kTemplateLarge, this);
        tree.exec();
        if (tree.m_hPicked == 0 || tree.m_PickedSymbol.isEmpty() || !ReadSymbolInfo(pick, tree.m_hPicked))
            return;
        combo = options_->symbolList();
        market = 'F';
    } else if (marketCode_ == 'T') {
        DlgOptionTree tree(control_, standard_ ? DlgOptionTree::kTemplate : DlgOptionTree::kTemplateLarge, this);
        tree.exec();
        if (tree.m_hPicked == 0 || tree.m_PickedSymbol.isEmpty() || !ReadSymbolInfo(pick, tree.m_hPicked))
            return;
        combo = futures_->symbolCombo();
        market = 'T';
    } else {
        return;
    }
    control_.FireMainEvent(4132, 0, 0, static_cast<std::int32_t>(pick.hInfo & 0xFFFFFFFF));
    LoadSymbolIntoBar(pick, market);
    combo->setFocus();
    // The stock bar needs one step more: OnBarStockMode reads the symbol just loaded, may switch
    // between 'S' and 'E', and fits the modes and lot range to it.
    if (market == 'S')
        OnBarStockMode();
}

bool DlgMoneyQuery::OnBidAskShown()
{
    QComboBox* list = marketCode_ == 'T' ? static_cast<QComboBox*>(futures_->symbolCombo())
                      : marketCode_ == 'F' ? static_cast<QComboBox*>(options_->symbolList())
                                           : static_cast<QComboBox*>(stock_->symbolCombo());
    // The stock and futures lists are searched for the text in the box, which may have been typed
    // without choosing a row; the options list goes by its current row.
    const int index = marketCode_ == 'F' ? list->currentIndex() : FindComboText(list);
    const _SYMINFO* symbol = symInfoAt(list, index);
    if (!symbol) {
        COrdaxisApp::instance().sendMessageFlag = 1;
        message(kChooseCommodity);
        return false;
    }
    if (marketCode_ != 'F')
        list->setCurrentIndex(index);
    // True means that a symbol was found, not that it has a handle: OnBarDetail still tests
    // m_hInfo for 0 before it shows the pop-up. An options symbol is looked up with 0xFFFF in
    // place of its own sub-exchange.
    bidAsk_->m_hInfo = control_.VQGetHInfo(symbol->Exch, marketCode_ == 'F' ? 0xFFFF : symbol->sExch, symbol->Symbol, nullptr);
    return true;
}

QLineEdit* DlgMoneyQuery::priceField() const
{
    return marketCode_ == 'T' ? futures_->priceEdit() : marketCode_ == 'F' ? options_->priceEdit() : stock_->priceEdit();
}

QWidget* DlgMoneyQuery::symbolField() const
{
    // The options bar gives no field to place the symbol list under, so callers have to expect
    // null.
    if (marketCode_ == 'F')
        return nullptr;
    return marketCode_ == 'T' ? static_cast<QWidget*>(futures_->symbolCombo()) : stock_->symbolCombo();
}

void DlgMoneyQuery::OnMove()
{
    // The pop-ups are placed relative to a field, so they have to be placed again when the window
    // moves.
    if (symList_->isVisible() && symbolField())
        symList_->PlaceUnder(symbolField());
    if (bidAsk_->isVisible())
        bidAsk_->PlaceUnder(priceField());
}

void DlgMoneyQuery::placeBidAsk()
{
    QLineEdit* price = priceField();
    bidAsk_->m_MarketState = GetSessionState();
    bidAsk_->PlaceUnder(price);
    bidAsk_->show();
    bidAsk_->activateWindow();
    price->setFocus();
}

void DlgMoneyQuery::OnBarDetail()
{
    if (OnBidAskShown() && bidAsk_->m_hInfo != 0)
        placeBidAsk();
}

void DlgMoneyQuery::OnBarEndFind()
{
    control_.DelFindSymbolDlg(platform::handleToInt(messageWindow()));
    // The pop-ups are hidden here unless one is now the active window: the user is then working in
    // it, and hiding it would cut off the pick.
    if (symList_->isVisible() && !symList_->isActiveWindow())
        symList_->hide();
    if (bidAsk_->isVisible() && !bidAsk_->isActiveWindow())
        bidAsk_->hide();
}

void DlgMoneyQuery::OnSymbolListRequest()
{
    const bool stock = marketCode_ == 'S' || marketCode_ == 'E';
    QComboBox* anchor = stock ? static_cast<QComboBox*>(stock_->symbolCombo()) : futures_->symbolCombo();
    std::u16string text = anchor->currentText().toStdU16String();
    symList_->PlaceUnder(anchor);
    symList_->m_pAnchor = anchor;
    symList_->show();
    // Showing the list can take the activation away. Taking it back, with the cursor at the end of
    // the text, lets typing go on. lineEdit is null for a combo that cannot be edited.
    activateWindow();
    if (QLineEdit* edit = anchor->lineEdit())
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    symList_->FindSymbols(text, stock ? 'S' : 'T');
}

void DlgMoneyQuery::OnSymbolPicked()
{
    _SYMINFO pick;
    if (!symList_->GetSelSymbol(pick))
        return;
    control_.FireMainEvent(4132, 0, 0, static_cast<std::int32_t>(pick.hInfo & 0xFFFFFFFF));
    const std::int64_t hInfo = control_.VQGetHInfo(pick.Exch, pick.sExch, pick.Symbol, nullptr);
    symbolAux_.put_Handle(hInfo);
    oddLotMaximum_ = pick.sExch == 4 ? 999 : static_cast<std::int32_t>(symbolAux_.get_Unit()) - 1;
    if (stock_->tradeModeList()->currentIndex() < 0 || stock_->orderKindList()->currentIndex() < 0 ||
        markets_->currentIndex() < 0)
        return;
    if (marketCode_ == 'S' || marketCode_ == 'E') {
        if (pick.Exch == 1) {
            // A Unit of 0 marks a symbol that cannot be traded. The list stays open in this case,
            // so another one can be picked.
            if (pick.Unit == 0) {
                message(kNotTradable);
                stock_->symbolCombo()->setFocus();
                return;
            }
            if (pick.Symbol.empty())
                return;
            LoadSymbolIntoBar(pick, 'S');
            // The order matters: OnBarStockMode works on the symbol just loaded and may switch the
            // market or, when that is refused, remove the symbol. OnBarKindChange then sets the
            // price field, buttons and range for what is left.
            OnBarStockMode();
            OnBarKindChange();
        } else {
            message(kNotSecurities);
        }
        symList_->hide();
        return;
    }
    if (marketCode_ == 'T') {
        if (pick.Exch != 2) {
            message(kNotFutures);
            symList_->hide();
            return;
        }
        if (pick.Symbol.empty())
            return;
        if (pick.Unit == 0) {
            message(kNotTradable);
            futures_->symbolCombo()->setFocus();
            return;
        }
        LoadSymbolIntoBar(pick, 'T');
    }
    symList_->hide();
}

void DlgMoneyQuery::OnPricePicked()
{
    // The picked text is formatted for reading: "--" becomes an empty field, and "1,234.5" becomes
    // "1234.5", because OnPriceEdited does not accept a comma as part of a number.
    QString text = QString::fromStdU16String(bidAsk_->GetPickedPrice());
    if (text == QLatin1String("--"))
        text.clear();
    text.remove(QLatin1Char(','));
    QLineEdit* price = marketCode_ == 'T'   ? futures_->priceEdit()
                       : marketCode_ == 'F' ? options_->priceEdit()
                                            : stock_->priceEdit();
    price->setText(text);
}

// A typed price: on the securities market '/', '+' and '-' stand for the market, limit-up and
// limit-down words; otherwise it must be a number. Only the stock bar's own fixed-price mode
// lets any text through.
void DlgMoneyQuery::OnPriceEdited(QLineEdit* edit)
{
    if (!edit)
        return;
    const QString text = edit->text().left(199);
    if (marketCode_ == 'S') {
        // Only what was typed after a word counts: the English words hold '+' and '-' themselves,
        // and a "1" typed after "Limit-" must read as it does after "跌停".
        QString typed = text;
        // With "Limit-" in the field, a typed '+' gives "Limit-+"; the word is cut off, '+' is
        // left, and the field turns to the limit-up word. "Limit-1" leaves "1", which stands for
        // no word, so the number check below goes over the full text and rejects it at 'L'.
        for (int n : {kMarket, kLimitUp, kLimitDown}) {
            if (text == Main(n))
                return;
            if (text.startsWith(Main(n)))
                typed = text.mid(Main(n).size());
        }
        // When several signs are present, '/' wins over '+' and '+' over '-'. In market 'S' a
        // minus is therefore no number sign: "-5" becomes the limit-down word, while in the other
        // markets it passes as a number.
        const int word = typed.contains(QLatin1Char('/'))   ? kMarket
                         : typed.contains(QLatin1Char('+')) ? kLimitUp
                         : typed.contains(QLatin1Char('-')) ? kLimitDown
                                                            : -1;
        if (word >= 0) {
            edit->setText(Main(word));
            return;
        }
    }
    // point remembers that a decimal point has been passed, so "12.3" is accepted and "12.3.4"
    // stops at its second point. Empty text passes.
    bool point = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() || (c == QLatin1Char('-') && i == 0) || (c == QLatin1Char('.') && !point)) {
            point = point || c == QLatin1Char('.');
            continue;
        }
        const bool blockPrice = (marketCode_ == 'S' || marketCode_ == 'E') && edit == stock_->priceEdit() &&
                                stock_->tradeModeList()->currentIndex() == 1;
        if (blockPrice)
            return;
        COrdaxisApp::instance().sendMessageFlag = 1;
        // Moving the focus or opening the box can bring this method in again. While the guard is
        // up, another bad text returns without a second message; the guard falls once a text gets
        // through the whole loop.
        if (priceGuard_)
            return;
        priceGuard_ = true;
        edit->clear();
        edit->setFocus();
        platform::messageBox(this, Main(kEnterNumber).toStdU16String(),
                             COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption), platform::MB_OK);
        return;
    }
    priceGuard_ = false;
}

} // namespace ordaxis
