// The strategy window's other ways to a commodity besides the quick-symbol buttons: the typed
// search of the commodity box with the symbol list under it, and the futures tree picker.
#include "ordaxis/strategy/dlg_strategy_price.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"

#include "platform/messagebox.h"

#include <QComboBox>
#include <QLineEdit>

namespace ordaxis {

namespace {

// Counted in UTF-16 units: a longer entry is searched by its first 50 only.
constexpr int kMaxTypedLength = 50;

} // namespace

// Compared by symbol and both exchange fields, not by address, so an entry just built on the stack
// can match the stored one; a differing name, unit or handle does not count. With no commodity set
// the answer is false.
bool CDlgStrategyPrice::isCurrentCommodity(const _KT_SYMINFO& entry) const
{
    return m_pCommodity && m_pCommodity->Symbol == entry.Symbol && m_pCommodity->Exch == entry.Exch &&
           m_pCommodity->sExch == entry.sExch;
}

// The strategies of one commodity never run on the next: they are cleared, after asking, and the
// window goes back to direct ordering.
bool CDlgStrategyPrice::leaveStrategies(bool ask)
{
    // A refusal returns before anything is touched. An empty book raises no question but still
    // goes through the reset below.
    if (!book_->levels().empty() && ask && !confirmClearStrategies())
        return false;
    DeleteAllStrategies();
    book_->kind = kNoStrategy;
    book_->off = true;
    checkKindRadio(kNoStrategy);
    ShowKindControls();
    return true;
}

void CDlgStrategyPrice::OnCommodityEdit()
{
    std::u16string typed = commodities_->currentText().left(kMaxTypedLength).toStdU16String();
    m_pSymInfo->m_pAnchor = commodities_;
    m_pSymInfo->PlaceUnder(commodities_);
    m_pSymInfo->show();
    // Showing the list can take the activation, so it is brought back; the cursor then goes after
    // the last character with nothing selected, and the next key adds to the text instead of
    // replacing it.
    activateWindow();
    commodities_->setFocus();
    commodities_->lineEdit()->end(false);
    m_pSymInfo->FindSymbols(typed, 'T');
}

void CDlgStrategyPrice::OnSymbolPicked()
{
    _SYMINFO picked;
    if (!m_pSymInfo->GetSelSymbol(picked))
        return;
    m_hInfo = quonda::QuoteCtrlGetHInfo(control_.quoteSite(), picked.Exch, picked.sExch, picked.Symbol);
    if (m_SymbolAux.object())
        m_SymbolAux.put_Handle(m_hInfo);
    if (!m_pAccount)
        return;
    // A futures account takes Exch 2 with a unit other than 0. With unit 0 the message appears and
    // the list stays open for another choice.
    if (m_pAccount->AccountType == 'F') {
        if (picked.Exch == 2 && picked.Symbol.empty())
            return;
        const auto notFutures = [this] {
            COrdaxisApp::instance().sendMessageFlag = 1;
            platform::messageBox(this, text(1).toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                                 platform::MB_OK);
        };
        if (picked.Exch == 2 && picked.Unit == 0) {
            notFutures();
            commodities_->setFocus();
            return;
        }
        if (picked.Exch == 2) {
            const _KT_SYMINFO entry{picked.Symbol, picked.Exch, picked.sExch, picked.Name, {}, picked.Unit,
                                    picked.hInfo, picked.hInfo, {}};
            if (!isCurrentCommodity(entry) && !leaveStrategies(true)) {
                m_pSymInfo->hide();
                return;
            }
            SelectCommodity(entry);
        } else {
            notFutures();
        }
    }
    m_pSymInfo->hide();
    OnCommodityChange();
}

void CDlgStrategyPrice::OnPickFromTree()
{
    DlgOptionTree picker(control_, DlgOptionTree::kTemplate, this);
    picker.exec();
    // The result is read from the picker's fields, not from exec's return value; a zero handle or
    // an empty symbol means nothing was picked.
    if (picker.m_hPicked == 0 || picker.m_PickedSymbol.isEmpty() || !m_SymbolAux.object())
        return;
    // The getters below answer for the handle set last, so this comes first.
    m_SymbolAux.put_Handle(picker.m_hPicked);
    const _KT_SYMINFO entry{m_SymbolAux.get_Symbol(), m_SymbolAux.get_Exch(), m_SymbolAux.get_sExch(),
                            m_SymbolAux.get_Name(), {}, static_cast<std::int32_t>(m_SymbolAux.get_Unit()),
                            picker.m_hPicked, picker.m_hPicked, {}};
    ChangeCommodity(entry);
}

// False means the user kept the old strategies and nothing changed. The same commodity picked
// again asks nothing, yet is selected and set up once more.
bool CDlgStrategyPrice::ChangeCommodity(const _KT_SYMINFO& entry)
{
    if (!isCurrentCommodity(entry) && !leaveStrategies(true))
        return false;
    SelectCommodity(entry);
    OnCommodityChange();
    return true;
}

} // namespace ordaxis
