// The grid order window as the order report window fills it from a position row: accounts,
// tabs, commands, checks, the commodity (leg 1 of an option), price, units and side of a panel.
#include "ordaxis/grid/ok_code_dlg.h"

#include "basic/controls/wn_button.h"
#include "ordaxis/grid/dlg_nine_check_bond.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"

#include <QComboBox>

namespace ordaxis::grid {

// Gives null for a kind that has no panel here, so the callers test the result before they use it.
NineCheckPanel* COkCodeDlg::panelOf(PanelKind panel) const
{
    switch (panel) {
    case PanelKind::Securities: return bond_;
    case PanelKind::Futures: return futures_;
    case PanelKind::Options: return choice_;
    default: return nullptr;
    }
}

// Branch, account number and type must all match, so accounts that share a number but differ in
// branch or type stay apart. The first match wins; without one the current selection stays.
void COkCodeDlg::SelectAccount(PanelKind panel, std::string_view branch, std::string_view account, char kind)
{
    NineCheckPanel* p = panelOf(panel);
    QComboBox* accounts = p ? p->combo(IDC_ACCOUNT) : nullptr;
    if (!accounts)
        return;
    for (int i = 0; i < accounts->count(); ++i) {
        // The item data is the record's address held as an integer, so the record has to outlive
        // the combo item. An item without data reads as zero and is skipped.
        const auto* r = reinterpret_cast<const tagSETACCOUNTEVENT*>(accounts->itemData(i).value<quintptr>());
        if (r && r->BranchNo.view() == branch && r->Account.view() == account && r->AccountType == kind) {
            accounts->setCurrentIndex(i);
            return;
        }
    }
}

void COkCodeDlg::SelectAccountNumber(PanelKind panel, std::string_view account)
{
    NineCheckPanel* p = panelOf(panel);
    QComboBox* accounts = p ? p->combo(IDC_ACCOUNT) : nullptr;
    if (!accounts)
        return;
    // The scan does not stop at a match: with the number in rows 1 and 3, row 3 ends up current.
    for (int i = 0; i < accounts->count(); ++i) {
        const auto* r = reinterpret_cast<const tagSETACCOUNTEVENT*>(accounts->itemData(i).value<quintptr>());
        if (r && r->Account.view() == account)
            accounts->setCurrentIndex(i);
    }
}

void COkCodeDlg::ShowTab(int command)
{
    switch (command) {
    case IDC_SECURITIES: OnSecuritiesTab(); break;
    case IDC_EMERGING: OnEmergingTab(); break;
    case IDC_FUTURES: OnFuturesTab(); break;
    case IDC_OPTIONS: OnOptionsTab(); break;
    default: break;
    }
}

// The four tab commands act on the whole window and ignore the panel argument. Any other command
// becomes a press of the panel's button with that id, and nothing happens if the panel has no such
// button.
void COkCodeDlg::RunCommand(PanelKind panel, int command)
{
    if (command == IDC_SECURITIES || command == IDC_FUTURES || command == IDC_OPTIONS || command == IDC_EMERGING) {
        ShowTab(command);
        return;
    }
    if (NineCheckPanel* p = panelOf(panel))
        if (basic::WnButton* b = p->button(command))
            b->click();
}

void COkCodeDlg::SetCheck(PanelKind panel, int control, bool checked)
{
    if (NineCheckPanel* p = panelOf(panel))
        p->CheckButton(control, checked);
}

// In each branch the window takes the commodity before the edits are written. secondLeg matters
// for futures alone, where the same commodity also goes into the second row; options fill leg 0
// here.
void COkCodeDlg::PutCommodity(PanelKind panel, const PanelCommodity& commodity, bool secondLeg)
{
    if (panel == PanelKind::Securities) {
        putSecurities(commodity.symbol, commodity.exch, commodity.sExch, commodity.handle);
        writeSymbolEdits(*bond_, IDC_SYMBOL, CDlgNineCheckBond::IDC_NAME, commodity.symbol, commodity.name);
    } else if (panel == PanelKind::Futures) {
        // symbolAux_ is shared by the branches, so its handle must be set first, or get_Comn would
        // answer for the commodity looked up before.
        symbolAux_.put_Handle(commodity.handle);
        putFutures(commodity.symbol, commodity.exch, commodity.sExch, QString::fromStdU16String(symbolAux_.get_Comn()),
                   commodity.handle);
        writeSymbolEdits(*futures_, IDC_SYMBOL, CDlgNineCheckFutures::IDC_NAME, commodity.symbol, commodity.name);
        if (secondLeg)
            writeSymbolEdits(*futures_, CDlgNineCheckFutures::IDC_SYMBOL2, CDlgNineCheckFutures::IDC_NAME2,
                             commodity.symbol, commodity.name);
    } else if (panel == PanelKind::Options) {
        symbolAux_.put_Handle(commodity.handle);
        putOption(0, commodity.symbol, commodity.exch, commodity.sExch, QString::fromStdU16String(symbolAux_.get_Comn()),
                  commodity.handle);
        writeSymbolEdits(*choice_, IDC_SYMBOL, CDlgNineCheckChoice::IDC_NAME, commodity.symbol, commodity.name);
    }
}

void COkCodeDlg::SetPrice(PanelKind panel, const QString& price)
{
    if (NineCheckPanel* p = panelOf(panel))
        p->setItemText(IDC_PRICE, price);
}

void COkCodeDlg::SetLots(PanelKind panel, const QString& lots)
{
    if (NineCheckPanel* p = panelOf(panel))
        p->setItemText(IDC_UNITS, lots);
}

// A side other than 'B' or 'S', such as a blank, leaves the panel's side as it was.
void COkCodeDlg::SetSide(PanelKind panel, char side)
{
    NineCheckPanel* p = panelOf(panel);
    if (!p)
        return;
    if (side == 'B')
        p->OnBuySide();
    else if (side == 'S')
        p->OnSellSide();
}

void COkCodeDlg::FocusPrice(PanelKind panel)
{
    if (NineCheckPanel* p = panelOf(panel))
        p->item(IDC_PRICE)->setFocus();
}

void COkCodeDlg::FocusSymbol(PanelKind panel)
{
    if (NineCheckPanel* p = panelOf(panel))
        p->item(IDC_SYMBOL)->setFocus();
}

// Only a futures request resets typedSymbol, although the flag belongs to the window; for other
// panels it keeps its value.
void COkCodeDlg::ClearFlag(PanelKind panel)
{
    if (panel == PanelKind::Futures)
        typedSymbol = false;
}

} // namespace ordaxis::grid
