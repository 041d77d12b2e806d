// The strategy window's small dialogs: the trailing close, the quantity button captions, the
// help popup and the holdings list.
#include "ordaxis/strategy/dlg_strategy_price.h"

#include "ordaxis/strategy/dlg_explain.h"
#include "ordaxis/strategy/dlg_move_close.h"
#include "ordaxis/strategy/dlg_query_stock.h"
#include "ordaxis/strategy/dlg_set_num.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>

namespace ordaxis {

namespace {

void centreOn(QWidget* dialog, const QWidget* window)
{
    dialog->move(window->geometry().center() - dialog->rect().center());
}

} // namespace

void CDlgStrategyPrice::createSmallDialogs()
{
    if (!m_pQueryStock) {
        m_pQueryStock = std::make_unique<CDlgQueryStock>(*this, control_);
        centreOn(m_pQueryStock.get(), this);
        m_pQueryStock->hide();
    }
    if (!m_pSetNum) {
        m_pSetNum = std::make_unique<CDlgSetNum>(*this);
        m_pSetNum->hide();
    }
    if (!m_pExplain) {
        m_pExplain = std::make_unique<CDlgExplain>(this, [this](int command) { openPage(command); });
        m_pExplain->hide();
    }
}

void CDlgStrategyPrice::OnTrailingClose()
{
    if (!m_StrategyReady)
        return;
    if (!m_InTrading) {
        message(text(62));
        return;
    }
    OnKindRadio(kTrailingStop);
    if (book_->kind != kTrailingStop || book_->off)
        return;   // the user kept the strategies of another kind
    // The panel's six values all "--": nothing to close. A futures panel shows its column
    // captions in the cash row, so only its units and cost prices count there.
    const bool securities = m_pCommodity && m_pCommodity->Exch == 1;
    bool held = false;
    for (const PositionRow* row : {&ui_.cash, &ui_.margin, &ui_.shortSale})
        if (securities || row != &ui_.cash)
            held = held || row->left->text() != QStringLiteral("--") || row->right->text() != QStringLiteral("--");
    if (!held)
        return;
    m_pMoveClose.reset();
    m_pMoveClose = std::make_unique<CMoveClose>(*this, control_);
    if (!m_pAccount || !m_pCommodity || accounts_->currentIndex() < 0)
        return;
    m_pMoveClose->FillPositions(*m_pAccount, *m_pCommodity);
    m_pMoveClose->show();
    centreOn(m_pMoveClose.get(), this);
}

void CDlgStrategyPrice::refillTrailingClose()
{
    if (m_pMoveClose && m_pMoveClose->isVisible() && m_pAccount && m_pCommodity)
        m_pMoveClose->FillPositions(*m_pAccount, *m_pCommodity);
}

void CDlgStrategyPrice::OnSetQuantities()
{
    centreOn(m_pSetNum.get(), this);
    m_pSetNum->show();
    m_pSetNum->activateWindow();
}

void CDlgStrategyPrice::OnExplain()
{
    // Its left edge at the button's right edge, its top 5 pixels above the button's.
    const QAbstractButton* b = ui_.help;
    m_pExplain->move(b->mapToGlobal(QPoint(b->width(), -5)));
    m_pExplain->show();
    m_pExplain->raise();
    m_pExplain->activateWindow();
}

void CDlgStrategyPrice::OnHoldings()
{
    m_pQueryStock->Refill();
    m_pQueryStock->show();
    m_pQueryStock->activateWindow();
}

} // namespace ordaxis
