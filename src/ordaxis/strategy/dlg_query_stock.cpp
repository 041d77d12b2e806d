// The holdings list of the strategy window.
#include "ordaxis/strategy/dlg_query_stock.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/ktregistry.h"
#include "platform/bus_record.h"
#include "platform/quote_notice_record.h"
#include "platform/codepage.h"
#include "platform/msg_wnd.h"

#include <QComboBox>
#include <QDateTime>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstring>

namespace ordaxis {

namespace {

// "%Y%m%d" of a time in local time as a number; 0 for the time 0.
int dateNumber(std::int64_t time)
{
    // With the year first, then month and day, the numbers compare in the order of the dates, and
    // the time of day drops out.
    return time == 0 ? 0 : QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyyMMdd")).toInt();
}

// Whether the order settings show every position (1 when the value is missing or not 4 bytes).
std::int32_t showDoubleOrder()
{
    std::int32_t value = 1;
    return KtRegistry(u"Order\\Link").ReadInt(u"ShowDoubleOrder", value) ? value : 1;
}

// Looks the contract up by exchange and symbol instead of trusting the record's stored hInfo.
// Callers treat 0 as a commodity that is not known.
std::int64_t handleOf(COrdaxisCtrl& control, const tagSETOPENINTERESTEVENTOPTION& r)
{
    return quonda::QuoteCtrlGetHInfo(control.quoteSite(), r.mExch, 0xFFFF, platform::toWide(std::string(r.Symbol.view())));
}

} // namespace

// The hidden message window receives the control's bus events, whose address arrives in the last
// message parameter; other messages and a null address are ignored. FillList comes last because it
// needs the list widget, and it reads the window's account box, which must exist before this
// dialog is made.
CDlgQueryStock::CDlgQueryStock(CDlgStrategyPrice& window, COrdaxisCtrl& control)
    : QDialog(&window), window_(window), control_(control),
      wnd_(std::make_unique<platform::MsgWnd>(this, [this](platform::UINT m, platform::WPARAM, platform::LPARAM l) {
          if (m == platform::WM_BUSEVENT && l)
              OnBusEvent(*reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(l)));
          return platform::LRESULT(0);
      }))
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    setWindowTitle(dialogCaption(QStringLiteral("庫存查詢"), QStringLiteral("库存查询"), QStringLiteral("Holdings")));
    applyLogoIcon(this);
    m_SymbolAux.bind(control_.quoteSite());
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list%1").arg(IDC_LIST));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemActivated, this, [this] { OnPick(); });   // Enter or a double-click
    resize(220, 260);
    FillList();
}

CDlgQueryStock::~CDlgQueryStock()
{
    m_SymbolAux.release();
    // The registration is taken back in the body, while wnd_ still exists: members are destroyed
    // only afterwards, and the control would otherwise keep the handle of a window that is gone.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND CDlgQueryStock::messageWindow() const
{
    return wnd_->handle();
}

const tagSETOPENINTERESTEVENTOPTION* CDlgQueryStock::recordOf(const QListWidget* list, int row)
{
    // A row outside the list has no item and gives null. The pointer leads to the control's own
    // record, not to a copy, so it is good only while that record stays in the position list.
    const QListWidgetItem* item = list->item(row);
    return item ? reinterpret_cast<const tagSETOPENINTERESTEVENTOPTION*>(item->data(Qt::UserRole).value<quintptr>())
                : nullptr;
}

// Decides whether a record gets a row. Unless all positions are shown, it moves the shared
// m_SymbolAux to the record's contract, so a caller must set its own handle again before reading
// from it.
bool CDlgQueryStock::listed(const tagSETOPENINTERESTEVENTOPTION& r, const tagSETACCOUNTEVENT& account, bool allShown)
{
    if (!allShown) {
        // Only plain positions of contracts still traded.
        const std::int64_t handle = handleOf(control_, r);
        if (handle == 0)
            return false;
        m_SymbolAux.put_Handle(handle);
        // Whole days are compared, so a contract whose last day is today still counts as traded.
        // The cast lets a signed char of -1 compare equal to 0xFF.
        if (dateNumber(m_SymbolAux.get_Ldate()) < dateNumber(m_SymbolAux.get_ServerTime64()) ||
            static_cast<unsigned char>(r.mttype) != 0xFF)
            return false;
    }
    // A record without a handle is left out in both modes, since its name could not be read; it
    // appears once OnBusEvent has filled hInfo and refilled the list.
    return (r.OILongToday != 0 || r.OIShortToday != 0) && r.AccountType == account.AccountType &&
           r.BranchNo.view() == account.BranchNo.view() && r.Account.view() == account.Account.view() && r.hInfo != 0;
}

void CDlgQueryStock::FillList()
{
    // The box keeps the account's address as item data; with nothing selected this is null and no
    // row is added.
    const auto* account =
        reinterpret_cast<const tagSETACCOUNTEVENT*>(window_.accountBox()->currentData().value<quintptr>());
    if (!account)
        return;
    if (!m_SymbolAux.object())
        m_SymbolAux.bind(control_.quoteSite());
    // The setting is read once for the whole list: nothing can change it while the list fills.
    const bool allShown = showDoubleOrder() != 0;
    const ListBase<tagSETOPENINTERESTEVENTOPTION>& positions = control_.kernel().FuturesPositions;
    for (int i = 0; i < positions.GetCount(); ++i) {
        const tagSETOPENINTERESTEVENTOPTION& r = *positions.GetAt(i);
        if (!listed(r, *account, allShown))
            continue;
        m_SymbolAux.put_Handle(r.hInfo);
        auto* item = new QListWidgetItem(QString::fromStdU16String(m_SymbolAux.get_Name()), list_);
        // The row stores the address of the control's record, which recordOf turns back into a
        // pointer.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&r)));
    }
}

void CDlgQueryStock::Refill()
{
    list_->clear();
    FillList();
}

void CDlgQueryStock::OnBusEvent(const platform::BusEvent& record)
{
    if (const auto* notice = record.Type == platform::BUS_QUOTENOTICE
                                      ? platform::busRecord<platform::QuoteNoticeRecord>(record)
                                      : nullptr) {
        if (notice->MainType != 9 || notice->SubType != 16)
            return;
        // The basics are in: the positions whose commodity was not known yet are looked up.
        ListBase<tagSETOPENINTERESTEVENTOPTION>& positions = control_.kernel().FuturesPositions;
        // Only missing handles are looked up. They are written into the control's shared records,
        // so later fills find them there, and one that is still 0 is tried again at the next
        // notice.
        for (int i = 0; i < positions.GetCount(); ++i)
            if (positions.GetAt(i)->hInfo == 0)
                positions.GetAt(i)->hInfo = handleOf(control_, *positions.GetAt(i));
        Refill();   // from empty: a position is never listed twice
    } else if (record.Type == BUS_ORD_RISKLIST2) {
        Refill();
    }
}

void CDlgQueryStock::OnPick()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty())
        return;
    auto* r = const_cast<tagSETOPENINTERESTEVENTOPTION*>(recordOf(list_, list_->row(selected.front())));
    if (!r)
        return;
    m_SymbolAux.put_Handle(r->hInfo);
    // This changes the control's own record, not a copy, so later lookups through handleOf use
    // exchange 2 as well.
    if (r->mExch == 12)
        r->mExch = 2;
    // The name, unit and sub-exchange come from m_SymbolAux, so its handle has to be set first.
    // The entry is complete before the window switches, and the record is not read again after
    // that.
    const _KT_SYMINFO entry{platform::toWide(std::string(r->Symbol.view())), r->mExch, m_SymbolAux.get_sExch(),
                            m_SymbolAux.get_Name(), {}, static_cast<std::int32_t>(m_SymbolAux.get_Unit()),
                            r->hInfo, r->hInfo, {}};
    // The position is shown only when the window accepted the commodity; the list hides in either
    // case.
    if (window_.ChangeCommodity(entry))
        window_.ShowPosition();
    hide();
}

} // namespace ordaxis
