// The grid order window's commodity entry: typed symbols and the symbol list, the tree dialogs,
// the bid/ask pop-up and picked prices, the market state, the trading-unit label from the risk
// data, and the opening on a clicked price.
#include "ordaxis/grid/ok_code_dlg.h"

#include "basic/controls/wn_button.h"
#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/grid/dlg_nine_check_bond.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/dlg_chioce_tree.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/unit_notice.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"

#include <initializer_list>
#include <QLabel>
#include <QLineEdit>

namespace ordaxis::grid {

using B = CDlgNineCheckBond;
using F = CDlgNineCheckFutures;
using O = CDlgNineCheckChoice;

namespace {

// Turns Qt text into the byte string that the control and exchange-state calls take. The result is
// a temporary, so a c_str() taken from it directly in a call is valid until that call's full
// expression ends.
std::string narrow(const QString& text)
{
    return platform::toNarrow(text.toStdU16String());
}

} // namespace

// Shows one of the window's numbered texts under the application's message caption and returns the
// pressed button, which the yes/no and OK/Cancel callers compare. The two refusal texts,
// kNotTradable and kNotFutures, first set the application's sendMessageFlag to 1; the questions
// leave it alone.
int COkCodeDlg::askBox(int textNo, unsigned type)
{
    COrdaxisApp& app = COrdaxisApp::instance();
    if (textNo == kNotTradable || textNo == kNotFutures)
        app.sendMessageFlag = 1;
    return platform::messageBox(this, text(textNo).toStdU16String(), app.Text(COrdaxisApp::kMessageCaption), type);
}

// Does nothing while the pop-up doesn't exist, unlike hideSymbolList, which needs symInfo_ to be
// there.
void COkCodeDlg::HideBidAsk()
{
    if (bidAsk_)
        bidAsk_->hide();
}

void COkCodeDlg::hideSymbolList()
{
    symInfo_->hide();
}

// The container writes an edit without opening the symbol list.
void COkCodeDlg::writeSymbolEdits(NineCheckPanel& panel, int codeId, int nameId, const QString& code,
                                  const QString& name)
{
    // OnSymbolEdit returns at once while this is false, so the text changes below don't start a
    // symbol search. The flag is still false on return; a caller that wants typed text handled
    // again sets it, as finish does in OnSymbolPicked.
    typedSymbol = false;
    panel.selectAll = false;
    panel.setItemText(codeId, code);
    panel.setItemText(nameId, name);
    for (int id : std::initializer_list<int>{codeId, nameId})
        if (QLineEdit* e = panel.edit(id)) {
            // The tooltip is read back from the edit, so it shows what the field really holds,
            // even when the code or name is too long to be seen whole.
            e->setToolTip(e->text());
            e->setCursorPosition(0);   // a long code shows its beginning
        }
    // Set to true whatever it was before the call; the earlier value is not restored.
    panel.selectAll = true;
}

// Asks the control for the commodity's risk data. The trading-unit label is filled later, when
// OnRiskData gets a notice that matches the securities panel's symbol.
void COkCodeDlg::askRiskData(std::uint16_t exch, std::uint16_t sExch, const QString& code)
{
    control_.QueryConfirmationRisk(exch, sExch, narrow(code).c_str());
}

void COkCodeDlg::showPriceButtons(bool show)
{
    for (int id : std::initializer_list<int>{B::IDC_LAST, B::IDC_LIMIT_UP, B::IDC_LIMIT_DOWN, B::IDC_MARKET})
        bond_->showItem(id, show);
}

// An emerging commodity hides the price buttons; one whose code begins with "AU" trades
// regular lots only.
void COkCodeDlg::applyEmergingRule(const QString& code, std::uint16_t sExch)
{
    if (sExch != kEmergingSubExchange) {
        showPriceButtons(true);
        return;
    }
    showPriceButtons(false);
    // Example: a code such as "AU123" on the emerging sub-exchange switches the panel to regular
    // lots and disables the odd-lot button; another emerging code enables that button again and
    // leaves the lot choice as it is.
    if (IsEmergingGold(sExch, code.toStdU16String())) {
        bond_->CheckButton(B::IDC_REGULAR, true);
        bond_->CheckButton(B::IDC_ODD, false);
        bond_->enableItem(B::IDC_ODD, false);
    } else {
        bond_->enableItem(B::IDC_ODD, true);
    }
}

// Starts from an empty symbol so that no field of the previous commodity survives. It stores data
// only; the edits are written separately by writeSymbolEdits. currentHandle_ must follow along
// because FormatPrice formats for that handle.
void COkCodeDlg::putSecurities(const QString& code, std::uint16_t exch, std::uint16_t sExch, std::int64_t handle)
{
    bond_->symbol = tagGRIDSYMBOL();
    bond_->symbol.Symbol = code;
    bond_->symbol.Exch = exch;
    bond_->symbol.sExch = sExch;
    bond_->symbol.hInfo = handle;
    currentHandle_ = handle;
}

// Same pattern as putSecurities, plus the commodity key Comn, which GetMarketState passes on when
// it asks for the state of a futures contract.
void COkCodeDlg::putFutures(const QString& code, std::uint16_t exch, std::uint16_t sExch, const QString& comn,
                            std::int64_t handle)
{
    futures_->symbol = tagGRIDSYMBOL();
    futures_->symbol.Symbol = code;
    futures_->symbol.Exch = exch;
    futures_->symbol.sExch = sExch;
    futures_->symbol.Comn = comn;
    futures_->symbol.hInfo = handle;
    currentHandle_ = handle;
}

// Overwrites one leg and keeps the other, so a caller that wants a fresh order must empty the
// symbol first, as SetPointValue does. currentHandle_ ends up on the leg written last, whichever
// it is.
void COkCodeDlg::putOption(int leg, const QString& code, std::uint16_t exch, std::uint16_t sExch, const QString& comn,
                           std::int64_t handle)
{
    tagGRIDSYMBOL& s = choice_->symbol;
    if (leg == 0) {
        s.Symbol = code;
        s.Exch = exch;
        s.sExch = sExch;
        s.Comn = comn;
        s.hInfo = handle;
    } else {
        s.Symbol2 = code;
        s.Exch2 = exch;
        s.sExch2 = sExch;
        s.Comn2 = comn;
        s.hInfo2 = handle;
    }
    choice_->ReleaseLeg(leg);
    currentHandle_ = handle;
}

// ---- typed symbols and the symbol list ----

void COkCodeDlg::OnSymbolEdit()
{
    // Text written by the container is ignored here, and so is typing on the options tab, where
    // legs come from the option tree or a clicked price.
    if (!typedSymbol || marketKind_ == kOptions)
        return;
    NineCheckPanel& panel = *currentPanel();
    // The second symbol field applies just to the futures panel (index 1) while its legFlag is 0;
    // in other cases the first field is the one being typed in.
    QLineEdit* edit = panel.edit(panel.legFlag == 0 && panelIndex_ == 1 ? F::IDC_SYMBOL2 : IDC_SYMBOL);
    if (!edit)
        return;
    // At most the first 50 characters are searched for.
    std::u16string typed = edit->text().left(50).toStdU16String();
    if (typed.empty()) {
        hideSymbolList();
        return;
    }
    symInfo_->PlaceUnder(edit);
    symInfo_->m_pAnchor = edit;
    symInfo_->show();
    // Showing the list may move the focus, so it is handed back to the edit and typing can go on
    // there. selectAll is off around the call.
    panel.selectAll = false;
    edit->setFocus();
    panel.selectAll = true;
    // Securities and emerging tabs both search with 'S', so a pick may belong to the other of the
    // two tabs; OnSymbolPicked then offers to switch.
    symInfo_->FindSymbols(typed, marketKind_ == kFutures ? 'T' : 'S');
}

void COkCodeDlg::OnSymbolPicked()
{
    typedSymbol = false;
    // The flag works once: the notification that follows a tree dialog uses it up, and the next
    // one is treated as a real pick.
    if (skipNextPick) {
        skipNextPick = false;
        return;
    }
    _SYMINFO picked;
    if (!symInfo_->GetSelSymbol(picked)) {
        typedSymbol = true;
        return;
    }
    const QString code = QString::fromStdU16String(picked.Symbol);
    const std::int64_t handle = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), picked.Exch, picked.sExch, picked.Symbol);
    // From here on the get_ calls on symbolAux_ describe the picked commodity, so this must come
    // before any of them.
    symbolAux_.put_Handle(handle);
    auto finish = [this] {
        hideSymbolList();
        typedSymbol = true;
    };
    // A commodity of another market ends the pick; a unit of 0 or an empty code stops it.
    auto refused = [&](std::uint16_t market, int wrongMarketText, NineCheckPanel& panel) {
        // The market is checked before the unit, so a commodity of another market gets the
        // wrong-market text even when its unit is also 0.
        if (picked.Exch != market) {
            askBox(wrongMarketText, platform::MB_OK);
            finish();
            return true;
        }
        if (picked.Unit == 0) {
            askBox(kNotTradable, platform::MB_OK);
            panel.item(IDC_SYMBOL)->setFocus();
            return true;
        }
        return code.isEmpty();
    };
    if (marketKind_ == kSecurities || marketKind_ == kEmerging) {
        if (refused(1, kNotTradable, *bond_))
            return;
        putSecurities(code, picked.Exch, picked.sExch, handle);
        if (marketKind_ == kSecurities) {
            // A pick with sub-exchange 4 on the securities tab needs the user's consent to move to
            // the emerging tab. Without OK, both edits are emptied and the pick ends.
            if (picked.sExch == 4) {
                showPriceButtons(false);
                if (askBox(kToEmerging, platform::MB_OKCANCEL) != platform::IDOK) {
                    writeSymbolEdits(*bond_, IDC_SYMBOL, B::IDC_NAME, QString(), QString());
                    return finish();
                }
                OnEmergingTab();
                // The tab handler resets the panel, so the symbol stored before the switch has to
                // be stored again.
                putSecurities(code, picked.Exch, picked.sExch, handle);
            } else {
                showPriceButtons(true);
            }
        } else if (picked.sExch != 4) {
            // The mirror case: a commodity outside sub-exchange 4 picked on the emerging tab asks
            // to go to the securities tab, and is stored again after the switch for the same
            // reason.
            if (askBox(kToListed, platform::MB_OKCANCEL) != platform::IDOK) {
                writeSymbolEdits(*bond_, IDC_SYMBOL, B::IDC_NAME, QString(), QString());
                return finish();
            }
            OnSecuritiesTab();
            putSecurities(code, picked.Exch, picked.sExch, handle);
        }
        bond_->item(IDC_SYMBOL)->setFocus();
        writeSymbolEdits(*bond_, IDC_SYMBOL, B::IDC_NAME, QString::fromStdU16String(symbolAux_.get_Symbol()),
                         QString::fromStdU16String(symbolAux_.get_Name()));
        // Runs after any tab switch, so the price and lot buttons end up matching the commodity
        // that was finally kept.
        applyEmergingRule(code, picked.sExch);
        // The symbol is already stored at this point, which matters because OnRiskData drops a
        // notice that doesn't match it.
        askRiskData(picked.Exch, picked.sExch, code);
    } else if (marketKind_ == kFutures) {
        if (refused(2, kNotFutures, *futures_))
            return;
        putFutures(code, picked.Exch, picked.sExch, QString::fromStdU16String(symbolAux_.get_Comn()), handle);
        const QString name = QString::fromStdU16String(picked.Name);
        // In spread mode, a contract with Exch 2 and sExch 5 is one commodity standing for both
        // legs, so its code and name go into both pairs of fields.
        if (futures_->spreadFlag == 1 && picked.Exch == 2 && picked.sExch == 5)
            writeSymbolEdits(*futures_, F::IDC_SYMBOL2, F::IDC_NAME2, code, name);
        futures_->item(IDC_SYMBOL)->setFocus();
        writeSymbolEdits(*futures_, IDC_SYMBOL, F::IDC_NAME, code, name);
    }
    finish();
}

// ---- tree dialogs ----

void COkCodeDlg::OnPickSymbol()
{
    // Common ending of a tree dialog: the symbol list goes away and the next list notification is
    // marked to be swallowed.
    auto afterwards = [this] {
        hideSymbolList();
        skipNextPick = true;
    };
    if (marketKind_ == kFutures) {
        DlgOptionTree dialog(control_, DlgOptionTree::kTemplate, this);
        // The dialog's return value isn't used; m_hPicked tells the outcome, with 0 meaning that
        // nothing was picked and the panel stays as it was.
        runTree(dialog);
        if (dialog.m_hPicked == 0)
            return afterwards();
        if (dialog.m_PickedSymbol.isEmpty())
            return;
        symbolAux_.put_Handle(dialog.m_hPicked);
        const QString code = QString::fromStdU16String(symbolAux_.get_Symbol());
        const QString name = QString::fromStdU16String(symbolAux_.get_Name());
        const std::uint16_t exch = symbolAux_.get_Exch(), sExch = symbolAux_.get_sExch();
        putFutures(code, exch, sExch, QString::fromStdU16String(symbolAux_.get_Comn()), dialog.m_hPicked);
        if (futures_->spreadFlag == 1 && IsSpreadContract(exch, sExch))
            writeSymbolEdits(*futures_, F::IDC_SYMBOL2, F::IDC_NAME2, code, name);
        futures_->item(IDC_SYMBOL)->setFocus();
        writeSymbolEdits(*futures_, IDC_SYMBOL, F::IDC_NAME, code, name);
        return afterwards();
    }
    if (marketKind_ == kOptions)
        return pickOption();
    if (marketKind_ != kSecurities && marketKind_ != kEmerging)
        return;
    DlgStockTree dialog(control_, DlgStockTree::kTemplate, this);
    // The one difference between the two tabs here: the securities tab asks the tree for its main
    // groups, the emerging tab does not.
    dialog.m_MainGroups = marketKind_ == kSecurities;
    runTree(dialog);
    if (dialog.m_hPicked == 0)
        return afterwards();
    if (dialog.m_PickedSymbol.isEmpty())
        return;
    symbolAux_.put_Handle(dialog.m_hPicked);
    const QString code = dialog.m_PickedSymbol;
    putSecurities(code, dialog.m_PickedExch, dialog.m_PickedsExch, dialog.m_hPicked);
    applyEmergingRule(code, dialog.m_PickedsExch);
    askRiskData(dialog.m_PickedExch, dialog.m_PickedsExch, code);
    bond_->item(IDC_SYMBOL)->setFocus();
    writeSymbolEdits(*bond_, IDC_SYMBOL, B::IDC_NAME, code, dialog.m_PickedName);
    afterwards();
}

// An option leg from the option tree, taken when it meets the combination's rules against the
// other leg; a refused pick leaves the leg as it was.
void COkCodeDlg::pickOption()
{
    // legFlag 1 means the first leg, index 0; any other value means the second, index 1.
    const int leg = choice_->legFlag == 1 ? 0 : 1;
    // A leg whose field the user has emptied is forgotten first, so the new pick isn't checked
    // against an option that is no longer shown.
    if (choice_->itemText(IDC_SYMBOL).isEmpty())
        optionLegs[0] = OptionLeg();
    if (choice_->itemText(O::IDC_SYMBOL2).isEmpty())
        optionLegs[1] = OptionLeg();
    DlgChioceTree dialog(control_, DlgChioceTree::kTemplate, this);
    runTree(dialog);
    if (dialog.m_hPicked == 0) {
        hideSymbolList();
        skipNextPick = true;
        return;
    }
    if (dialog.m_PickedSymbol.isEmpty())
        return;
    symbolAux_.put_Handle(dialog.m_hPicked);
    const QString comn = QString::fromStdU16String(symbolAux_.get_Comn());
    const OptionLeg picked{symbolAux_.get_Setm(), QString::fromStdU16String(symbolAux_.get_Poc()), symbolAux_.get_Eprc(),
                           comn};
    strikeDecimals = symbolAux_.get_fpDeciamlPoint();
    // The pick is compared with the opposite leg: for leg 1 that is optionLegs[0]. A result of 0
    // accepts it, a positive one is the number of the text to show, and a negative one refuses
    // without a message.
    const int fault = CheckCombinationLeg(choice_->comboKind(), picked, optionLegs[1 - leg], strikeDecimals);
    if (fault == 0) {
        // The rule data and the panel's symbol are updated together, after the check, so the two
        // records of this leg stay in step.
        optionLegs[leg] = picked;
        putOption(leg, QString::fromStdU16String(symbolAux_.get_Symbol()), symbolAux_.get_Exch(), symbolAux_.get_sExch(),
                  comn, dialog.m_hPicked);
        const int codeId = leg == 0 ? IDC_SYMBOL : O::IDC_SYMBOL2;
        choice_->item(codeId)->setFocus();
        writeSymbolEdits(*choice_, codeId, leg == 0 ? O::IDC_NAME : O::IDC_NAME2,
                         QString::fromStdU16String(symbolAux_.get_Symbol()),
                         QString::fromStdU16String(symbolAux_.get_Name()));
    } else if (fault > 0) {
        askBox(fault, platform::MB_OK);
    }
    hideSymbolList();
    skipNextPick = true;
}

// ---- bid/ask and the market state ----

void COkCodeDlg::OnBidAsk()
{
    if (marketKind_ != kSecurities && marketKind_ != kFutures && marketKind_ != kOptions)
        return;
    NineCheckPanel& panel = *currentPanel();
    // Without a commodity there is nothing to quote, so the pop-up stays closed.
    if (panel.symbol.hInfo == 0)
        return;
    bidAsk_->m_hInfo = panel.symbol.hInfo;
    bidAsk_->PlaceUnder(panel.item(IDC_PRICE));
    bidAsk_->m_MarketState = GetMarketState();
    bidAsk_->show();
    bidAsk_->activateWindow();
}

void COkCodeDlg::OnPricePicked()
{
    // Turns the picked text into what the price field takes: "--" becomes empty and "1,234.5"
    // becomes "1234.5".
    QString price = QString::fromStdU16String(bidAsk_->GetPickedPrice());
    if (price == QStringLiteral("--"))
        price.clear();
    price.remove(u',');
    currentPanel()->setItemText(IDC_PRICE, price);
}

std::int32_t COkCodeDlg::GetMarketState() const
{
    if (marketKind_ == kSecurities || marketKind_ == kEmerging) {
        if (bond_->symbol.hInfo == 0)
            return -1;
        // The session letter follows the checked lot button, tested in the order regular 'C',
        // fixed 'F', odd 'D'; a blank stands for none of them. Securities pass an empty commodity
        // key, while futures and options pass Comn.
        const char letter = bond_->IsChecked(B::IDC_REGULAR) ? 'C' : bond_->IsChecked(B::IDC_FIXED) ? 'F'
                            : bond_->IsChecked(B::IDC_ODD)   ? 'D'
                                                             : ' ';
        return GetExchState(control_.kernel(), bond_->symbol.Exch, bond_->symbol.sExch, letter, "");
    }
    if (marketKind_ == kFutures) {
        if (futures_->symbol.hInfo == 0)
            return -1;
        return GetExchState(control_.kernel(), futures_->symbol.Exch, futures_->symbol.sExch, 'T',
                            narrow(futures_->symbol.Comn).c_str());
    }
    if (marketKind_ == kOptions) {
        // The first leg alone decides the state, also when a second leg is filled in.
        const tagGRIDSYMBOL& leg = choice_->symbol;
        if (leg.hInfo == 0)
            return -1;
        return GetExchState(control_.kernel(), leg.Exch, leg.sExch, 'O', narrow(leg.Comn).c_str());
    }
    return -1;
}

// ---- risk data ----

void COkCodeDlg::OnRiskData(const platform::BusEvent& record)
{
    const auto* active = platform::busRecord<ActiveEventRecord>(record);
    if (!active)
        return;
    if (active->Type != 520)
        return;
    const std::optional<UnitNotice> notice = ReadUnitNotice(active->Msg.view());
    const tagGRIDSYMBOL& s = bond_->symbol;
    // Notices arrive through the bus, so one may belong to a commodity the user has already left;
    // it must match the panel's current symbol in code, exchange and sub-exchange.
    if (!notice || !NoticeIsFor(*notice, s.Symbol, s.Exch, s.sExch))
        return;
    // The label depends on the odd-lot button as it stands when the notice arrives.
    bond_->setItemText(IDC_UNIT_LABEL,
                       UnitLabelText(*notice, text(kUnitFormat), text(kUnitWord), bond_->IsChecked(B::IDC_ODD)));
}

// ---- clicked prices ----

QString COkCodeDlg::FormatPrice(double price) const
{
    // Relies on currentHandle_, so one of the put methods must have run for the commodity before a
    // price is formatted.
    return FormatPriceOf(symbolAux_, currentHandle_, price);
}

void COkCodeDlg::SetPointValue(std::int64_t hInfo, int side, double price)
{
    if (!symbolAux_.object())
        return;
    symbolAux_.put_Handle(hInfo);
    const std::uint16_t exch = symbolAux_.get_Exch(), sExch = symbolAux_.get_sExch();
    const QString poc = QString::fromStdU16String(symbolAux_.get_Poc());
    const QString code = QString::fromStdU16String(symbolAux_.get_Symbol());
    const QString name = QString::fromStdU16String(symbolAux_.get_Name());
    const QString comn = QString::fromStdU16String(symbolAux_.get_Comn());
    askRiskData(exch, sExch, code);
    // The question appears when the exchange isn't open; any answer but Yes leaves the tab and its
    // fields unchanged.
    if (!control_.IsExchOpen(exch, sExch, narrow(comn)) && askBox(kClosedMarket, platform::MB_YESNO) != platform::IDYES)
        return;
    if (exch == 1) {
        OnSecuritiesTab();
        putSecurities(code, exch, sExch, hInfo);
        // An emerging commodity passes through the securities tab first. Each tab handler resets
        // the panel, hence the second putSecurities.
        if (sExch == 4) {
            OnEmergingTab();
            putSecurities(code, exch, sExch, hInfo);
        }
        writeSymbolEdits(*bond_, IDC_SYMBOL, B::IDC_NAME, code, name);
        if (side == 1)
            bond_->OnBuySide();
        else if (side == 2)
            bond_->OnSellSide();
        bond_->setItemText(IDC_UNITS, QStringLiteral("1"));
        // For securities a missing price becomes the market word; futures and options leave the
        // field empty instead.
        bond_->setItemText(IDC_PRICE, price == kNoPrice ? B::text(B::kMarketWord) : FormatPrice(price));
        bond_->item(IDC_SEND)->setFocus();
        return;
    }
    // On a futures exchange a non-empty call/put mark identifies an option; an empty one leads to
    // the futures branch below.
    if (IsFuturesExchange(exch) && !poc.isEmpty()) {
        OnOptionsTab();
        // Empties both legs, since putOption fills in the first one alone.
        choice_->symbol = tagGRIDSYMBOL();
        putOption(0, code, exch, sExch, comn, hInfo);
        // All of leg 1's values, so that a second leg picked next is checked against this option
        // (with its call/put and month alone, its commodity would never match).
        optionLegs[0] = OptionLeg{symbolAux_.get_Setm(), poc, symbolAux_.get_Eprc(), comn};
        strikeDecimals = symbolAux_.get_fpDeciamlPoint();
        // Setting the buttons doesn't replace the mode handler, so OnSingleMode is called after
        // them to bring the panel into line.
        choice_->CheckButton(O::IDC_SINGLE, true);
        choice_->CheckButton(O::IDC_COMBO, false);
        choice_->OnSingleMode();
        if (side == 1)
            choice_->OnBuySide();
        else if (side == 2)
            choice_->OnSellSide();
        // A clicked value without a price leaves the price field empty, never "0".
        choice_->setItemText(IDC_PRICE, price == kNoPrice ? QString() : FormatPrice(price));
        writeSymbolEdits(*choice_, IDC_SYMBOL, O::IDC_NAME, code, name);
        choice_->setItemText(IDC_UNITS, QStringLiteral("1"));
        choice_->item(IDC_SEND)->setFocus();
        return;
    }
    if (IsFuturesExchange(exch) && poc.isEmpty()) {
        OnFuturesTab();
        putFutures(code, exch, sExch, comn, hInfo);
        // One test drives both mode buttons, spreadFlag and the handler to call, so they can't
        // disagree. The flag is set before the handler runs.
        const bool spread = IsSpreadContract(exch, sExch);
        futures_->CheckButton(F::IDC_SINGLE, !spread);
        futures_->CheckButton(F::IDC_SPREAD, spread);
        futures_->spreadFlag = spread ? 1 : 0;
        if (spread) {
            futures_->OnSpreadMode();
            writeSymbolEdits(*futures_, F::IDC_SYMBOL2, F::IDC_NAME2, code, name);
        } else {
            futures_->OnSingleMode();
        }
        writeSymbolEdits(*futures_, IDC_SYMBOL, F::IDC_NAME, code, name);
        // A clicked value without a price leaves the price field empty, never "0".
        futures_->setItemText(IDC_PRICE, price == kNoPrice ? QString() : FormatPrice(price));
        // A side other than 1 or 2 calls neither handler, so the panel keeps the side it has after
        // the tab's reset.
        if (side == 1)
            futures_->OnBuySide();
        else if (side == 2)
            futures_->OnSellSide();
        futures_->setItemText(IDC_UNITS, QStringLiteral("1"));
        futures_->item(IDC_SEND)->setFocus();
    }
}

} // namespace ordaxis::grid
