#include "ordaxis/order-entry/dlg_sym_bid_ask.h"

#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/langtext_rows.h"
#include "platform/message_bus.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/quote_event.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace ordaxis {

namespace {

constexpr KtTextRow kTexts[] = {
    {u"Buy/Sell", u"买/卖", u"買/賣"},   {u"Price", u"价 格", u"價 格"},     {u"Quantity", u"量", u"量"},
    {u"Buy Five", u"买五", u"買五"},     {u"Buy Four", u"买四", u"買四"},   {u"Buy Three", u"买三", u"買三"},
    {u"Buy Two", u"买二", u"買二"},      {u"Buy One", u"买一", u"買一"},    {u"Sell One", u"卖一", u"賣一"},
    {u"Sell Two", u"卖二", u"賣二"},     {u"Sell Three", u"卖三", u"賣三"}, {u"Sell Four", u"卖四", u"賣四"},
    {u"Sell Five", u"卖五", u"賣五"},    {u"--", u"市价", u"市價"},
};
constexpr int kMarketText = 13;
// Quote fields of each row, asks from the fifth down to the first, then bids from the first.
constexpr std::int16_t kPriceField[] = {270, 269, 268, 267, 266, 256, 257, 258, 259, 260};
constexpr std::int16_t kVolumeField[] = {275, 274, 273, 272, 271, 261, 262, 263, 264, 265};
constexpr std::int16_t kBestFlags = 38;
constexpr std::uint16_t kBookKind = 1;

bool closedMarket(std::int32_t state)
{
    return state == 3 || state == 9;
}

// A book cell changes only when its text does: the pop-up refreshes on every quote.
void showText(QTableWidgetItem* cell, const QString& text)
{
    if (cell->text() != text)
        cell->setText(text);
}

} // namespace

Dlg_SymBidAsk::Dlg_SymBidAsk(COrdaxisCtrl& control, bool largePrint, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      control_(control),
      wnd_(std::make_unique<platform::MsgWnd>(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) {
          return onMessage(m, w, l);
      }))
{
    KtFillTexts(texts_, kTexts);
    setObjectName(QStringLiteral("Dlg_SymBidAsk"));
    QFont f = font();
    f.setPointSize(largePrint ? 16 : 9);
    setFont(f);
    const QRect area = largePrint ? dialogUnits(0, 0, 84, 108) : dialogUnits(0, 0, 84, 121);
    resize(largePrint ? area.size() * 2 : area.size());
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    list_ = new QTableWidget(kRows, 3, this);
    list_->setObjectName(QStringLiteral("list%1").arg(IDC_LIST));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->setHorizontalHeaderLabels({QString::fromUtf16(texts_.GetText(0)), QString::fromUtf16(texts_.GetText(1)),
                                      QString::fromUtf16(texts_.GetText(2))});
    list_->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Texts 3 to 12 each inserted at the top: Sell Five ends in row 0, Buy Five in row 9.
    for (int row = 0; row < kRows; ++row) {
        list_->setItem(row, 0, new QTableWidgetItem(QString::fromUtf16(texts_.GetText(12 - row))));
        for (int c = 1; c < 3; ++c) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list_->setItem(row, c, cell);
        }
    }
    fitColumns();
    list_->resizeRowsToContents();
    fitRows();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->installEventFilter(this);
    connect(list_, &QTableWidget::cellClicked, this, [this] { Pick(); });
    symbolAux_.bind(control_.quoteSite());
    quoteAux_.bind(control_.quoteSite());
    hide();
}

Dlg_SymBidAsk::~Dlg_SymBidAsk()
{
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    closeRegistration();
    quoteAux_.release();
    symbolAux_.release();
}

platform::HWND Dlg_SymBidAsk::messageWindow() const
{
    return wnd_->handle();
}

void Dlg_SymBidAsk::PlaceUnder(QWidget* anchor)
{
    if (!anchor)
        return;
    anchor_ = anchor;
    PlacePopupUnder(this, anchor);
}

void Dlg_SymBidAsk::closeRegistration()
{
    if (hSym_ != 0)
        control_.CloseSymbol(hSym_, kBookKind);
    hSym_ = 0;
    control_.WatchQuotes(platform::handleToInt(wnd_->handle()), {});
}

void Dlg_SymBidAsk::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (notifyWindow)
        platform::sendMessage(notifyWindow, WM_BIDASK_SHOWN, 0, 0);
    if (m_hInfo != 0) {
        list_->selectRow(0);
        list_->setCurrentCell(0, 0);
        closeRegistration();
        hSym_ = control_.RegSymbol2(m_hInfo, kBookKind);
        control_.WatchQuotes(platform::handleToInt(wnd_->handle()), {hSym_});
        RefreshBook();
    }
}

void Dlg_SymBidAsk::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (hSym_ != 0) {
        closeRegistration();
        m_hInfo = 0;
    }
}

void Dlg_SymBidAsk::RefreshBook()
{
    quoteAux_.put_Handle(hSym_);
    const int decimals = quoteAux_.get_DeciamlPoint();
    const bool closed = closedMarket(m_MarketState);
    for (int row = 0; row < kRows; ++row) {
        const double price = quoteAux_.GetData(kPriceField[row]);
        const double volume = quoteAux_.GetData(kVolumeField[row]);
        // Each cell is set from what it should read now, not from what changed since the last
        // refresh: after the market-price mark or a closed market the same price comes back,
        // else the best bid or ask would go on reading "--" or the market-price text, and a pick
        // would hand that over.
        QString priceText = QStringLiteral("--");
        if (!std::isnan(price) && !closed) {
            const double flags = (row == 4 || row == 5) ? quoteAux_.GetData(kBestFlags) : 0;
            const std::int64_t bits = std::isnan(flags) ? 0 : static_cast<std::int64_t>(flags);
            priceText = (row == 4 && (bits & 0x20)) || (row == 5 && (bits & 0x10))
                            ? QString::fromUtf16(texts_.GetText(kMarketText))
                            : QString::number(price, 'f', decimals);
        }
        const auto lots = std::isnan(volume) ? 0 : static_cast<std::int64_t>(volume);
        showText(list_->item(row, 1), priceText);
        showText(list_->item(row, 2), lots == 0 || closed ? QStringLiteral("--") : QString::number(lots));
    }
    fitColumns();
}

void Dlg_SymBidAsk::fitColumns()
{
    // The columns as wide as their texts, and the pop-up as wide as its columns: the English row
    // names are longer than the template's room, and the prices would go out of sight.
    list_->resizeColumnsToContents();
    int needed = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < list_->columnCount(); ++c)
        needed += list_->columnWidth(c);
    if (needed > width())
        resize(needed, height());
}

// As tall as the header and the ten rows: the template's height leaves the fifth bid under the
// edge (wholly so in Chinese), and a trader would have to scroll to the last price.
void Dlg_SymBidAsk::fitRows()
{
    int needed = 2 * list_->frameWidth() + list_->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < kRows; ++row)
        needed += list_->rowHeight(row);
    if (needed > height())
        resize(width(), needed);
}

void Dlg_SymBidAsk::Pick()
{
    const QList<QTableWidgetItem*> selected = list_->selectedItems();
    for (QTableWidgetItem* item : selected)
        if (item->column() == 1)
            picked_ = item->text().left(19).toStdU16String();
    if (notifyWindow)
        platform::sendMessage(notifyWindow, WM_PRICE_PICKED, 0, 0);
    hide();
    if (anchor_)
        anchor_->setFocus();
}

platform::LRESULT Dlg_SymBidAsk::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == WM_COMMAND && (wParam & 0xFFFF) == COrdaxisApp::kCmdEnter && isVisible()) {
        Pick();
    } else if (msg == platform::WM_BUSEVENT && lParam) {
        const auto& record = *reinterpret_cast<const platform::BusEvent*>(lParam);
        if (const auto* quote = quonda::quoteEvent(record); quote && hSym_ != 0 && quote->hRegQuote == hSym_)
            RefreshBook();
    }
    return 0;
}

bool Dlg_SymBidAsk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up && list_->currentRow() == 0) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ordaxis
