// The strategy window's quick-order companion (the quickOrder button): a standard quick-order window
// kept at the window's left edge. It opens beside the window, moves with it, takes the
// window's account and commodity while it is shown, and goes with the second click or with the
// window's close.
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/strategy/dlg_strategy_price.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QComboBox>

namespace ordaxis {

namespace {

constexpr int kMarkSize = 14;

// The title and borders round a shown window.
QMargins frameMargins(const QWidget* w)
{
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame of a window that the window manager has not framed yet (the companion as it
// opens) is taken to be the strategy window's: both are dialogs of one program.
int frameWidth(int clientWidth, const QMargins& m)
{
    return clientWidth + m.left() + m.right();
}

} // namespace

QRect CDlgStrategyPrice::quickOrderMarkRect() const
{
    const QRect b = ui_.quickOrder->geometry();
    return {b.left() - 60, b.top(), kMarkSize, kMarkSize};
}

void CDlgStrategyPrice::OnQuickOrderWindow()
{
    if (!COrdaxisApp::instance().loggedIn)
        return;
    if (m_pQuickOrder) {
        closeQuickOrder();
    } else {
        m_pQuickOrder = std::make_unique<DlgQuickOrder>(control_, true, nullptr);
        m_pQuickOrder->m_pSideWnd = this;
        control_.setQuickOrderWindow(m_pQuickOrder.get());
        // Placed before it shows (a window manager leaves a placed window where it was put) and
        // again once shown, when its frame is known.
        const auto place = [this] {
            if (isMaximized())
                placeBesideCompanion();
            else
                dockQuickOrder();
        };
        place();
        m_pQuickOrder->show();
        place();
        m_QuickOrderState = 3;
    }
    update(quickOrderMarkRect());
}

void CDlgStrategyPrice::placeBesideCompanion()
{
    if (!m_pQuickOrder || !isMaximized())
        return;
    const QRect maximised = frameGeometry();
    showNormal();
    // Placed once restored: a restore may bring back the window's earlier place after the call.
    QMetaObject::invokeMethod(
        this,
        [this, maximised] {
            if (!m_pQuickOrder)
                return;
            const QMargins m = frameMargins(this);
            const int width = frameWidth(m_pQuickOrder->width(), m);
            m_pQuickOrder->setGeometry(QRect(0, 0, width, maximised.bottom() + 1).marginsRemoved(m));
            setGeometry(QRect(QPoint(width, maximised.top()), maximised.bottomRight()).marginsRemoved(m));
        },
        Qt::QueuedConnection);
}

void CDlgStrategyPrice::closeQuickOrder()
{
    m_pQuickOrder.reset();
    m_QuickOrderState = 2;
}

void CDlgStrategyPrice::dockQuickOrder()
{
    if (!m_pQuickOrder)
        return;
    const QRect own = frameGeometry();
    const QMargins m = frameMargins(this);
    const int width = frameWidth(m_pQuickOrder->width(), m);
    m_pQuickOrder->setGeometry(QRect(own.left() - width, own.top(), width, own.height()).marginsRemoved(m));
}

void CDlgStrategyPrice::SyncQuickOrder(int which)
{
    if (!m_pQuickOrder || !m_pQuickOrder->isVisible())
        return;
    DlgQuickOrder& companion = *m_pQuickOrder;
    if (which == 1) {
        if (!m_pAccount)
            return;
        QComboBox* box = companion.accountBox();
        for (int i = 0; i < box->count(); ++i) {
            const auto* a = reinterpret_cast<const tagSETACCOUNTEVENT*>(box->itemData(i).value<quintptr>());
            if (a && a->AccountType == m_pAccount->AccountType && a->BranchNo.view() == m_pAccount->BranchNo.view() &&
                a->Account.view() == m_pAccount->Account.view()) {
                box->setCurrentIndex(i);
                companion.OnAccountSelect();
                return;
            }
        }
        return;
    }
    if (!m_pCommodity || !m_SymbolAux.object())
        return;
    _KT_SYMINFO entry;
    entry.Symbol = m_pCommodity->Symbol;
    entry.Exch = m_pCommodity->Exch;
    entry.sExch = m_pCommodity->sExch;
    entry.Name = m_pCommodity->Name;
    entry.Unit = m_pCommodity->Unit;
    entry.hInfo = entry.hInfo2 = m_hInfo;
    companion.TakeSymbol(entry);
}

} // namespace ordaxis
