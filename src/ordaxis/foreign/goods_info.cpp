/*
 * Lets the user pick a foreign contract from a class tree and hands it to the price-ladder window.
 * Selecting a class only sends a request; the contracts are listed when the matching notice comes
 * back over the message bus, and only if the picker is active then. The list and commodities_
 * share one order, so a double-clicked row's index finds the contract's handle. The drivers must
 * be bound before the tree is built or a contract is read.
 */
#include "ordaxis/foreign/goods_info.h"

#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/foreign/form_builder.h"
#include "ordaxis/foreign/futures_order_dlg.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/quote_notice_record.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidget>

namespace ordaxis {

CGoodsInfo::CGoodsInfo(COrdaxisCtrl& control, CFuturesOrderDlg& owner, bool normalSize)
    : QDialog(&owner), control_(control), owner_(owner)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);   // no caption
    wnd_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    const foreign::FormBuilder form(this, normalSize ? 10 : 16);
    setFixedSize(form.at(0, 0, 120, 296).size());
    tree_ = form.place(new QTreeWidget(this), 3, 3, 114, 140);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    list_ = form.place(new QTreeWidget(this), 3, 146, 114, 147);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({foreign::ByLanguage(u"Code", u"代码", u"代碼"), foreign::ByLanguage(u"Name", u"名称", u"名稱")});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    qtegrpAux_.bind(control_.quoteSite());
    symbolAux_.bind(control_.quoteSite());
    classes_ = foreign::BuildClassTree(*tree_, qtegrpAux_);
    // Connected after the tree is built, so filling it cannot send a class request.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnClassSelected(item); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OnSymbolDblClk(); });
}

CGoodsInfo::~CGoodsInfo()
{
    // The handle is taken off the control's list while wnd_ still exists; the member itself is
    // destroyed after this body.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND CGoodsInfo::messageWindow() const
{
    return wnd_->handle();
}

void CGoodsInfo::OnClassSelected(QTreeWidgetItem* item)
{
    for (const foreign::ClassItem& c : classes_)
        if (c.item == item && c.handle) {
            control_.RegClassify(c.handle);   // answered by the class notice
            return;
        }
}

void CGoodsInfo::FillSymbols(std::int64_t classifyHandle)
{
    // Old handles and rows go together, and the new rows are added in the order of commodities_.
    // Sorting the list would break the look-up by row in OnSymbolDblClk.
    commodities_.clear();
    list_->clear();
    qtegrpAux_.put_Handle(classifyHandle);
    qtegrpAux_.UpDate();
    commodities_ = qtegrpAux_.members();
    QList<QTreeWidgetItem*> rows;
    for (const std::int64_t handle : commodities_) {
        const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, handle);
        rows.push_back(new QTreeWidgetItem({QString::fromStdU16String(row.symbol), QString::fromStdU16String(row.name)}));
    }
    list_->addTopLevelItems(rows);
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
}

void CGoodsInfo::OnSymbolDblClk()
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    // With no current item the index is -1, and nothing is chosen.
    if (row < 0 || row >= static_cast<int>(commodities_.size()))
        return;
    chosen_ = commodities_[std::size_t(row)];
    const quonda::SymbolRow symbol = quonda::ReadSymbolRow(symbolAux_, chosen_);
    const QString code = QString::fromStdU16String(symbol.symbol);
    const QString name = QString::fromStdU16String(symbol.name);
    const std::uint16_t exch = symbol.mExch;
    owner_.ShowPosition(platform::toNarrow(code.toStdU16String()), exch);
    owner_.chooseCommodity(chosen_, code, name, CFuturesOrderDlg::WM_PICKED);
    hide();
}

bool CGoodsInfo::event(QEvent* e)
{
    // onMessage drops class notices while this flag is off, so an answer that arrives after the
    // user has moved to another window does not fill the list.
    if (e->type() == QEvent::WindowActivate)
        active_ = true;
    else if (e->type() == QEvent::WindowDeactivate)
        active_ = false;
    return QDialog::event(e);
}

platform::LRESULT CGoodsInfo::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg != platform::WM_BUSEVENT || !lParam)
        return 0;
    const auto& record = *reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
    const auto* noticeRecord =
        record.Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(record) : nullptr;
    if (!noticeRecord || !active_)
        return 0;
    const auto& notice = *noticeRecord;
    if (notice.MainType != 12 || notice.SubType != 14)
        return 0;
    // The handle must belong to a class of this tree; notices about other objects are ignored.
    for (const foreign::ClassItem& c : classes_)
        if (c.handle && c.handle == notice.ObjHandle) {
            FillSymbols(c.handle);
            break;
        }
    return 0;
}

} // namespace ordaxis
