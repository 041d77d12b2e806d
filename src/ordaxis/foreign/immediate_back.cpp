// The reports and positions window: its controls and layout, the tabs and filters, the login
// check, the bus records it follows and the price formatter of its rows.
#include "ordaxis/foreign/immediate_back.h"

#include "basic/controls/control_messages.h"
#include "basic/controls/draw_edit_enter.h"
#include "basic/controls/kt_listctrl.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/foreign/form_builder.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ordaxis {

namespace {

// Pixels that sizeColumns adds to a column's widest text.
constexpr int kPadding = 12;

} // namespace

// The order matters: buildControls needs the texts for its labels and the window handle for the
// search edit. The window joins the control's list last, when the controls its messages touch
// exist.
CImmediateBack::CImmediateBack(COrdaxisCtrl& control, bool normalTemplate, QWidget* parent)
    : QDialog(parent), control_(control), normal_(normalTemplate)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    KtFillTexts(texts_, foreign::kImmediateTexts);
    wnd_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    buildControls();
    applyLogoIcon(this);
    quoteAux_.bind(control_.quoteSite());
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    control_.WatchAllQuotes(platform::handleToInt(wnd_->handle()));   // one registration per position row
}

CImmediateBack::~CImmediateBack()
{
    // Taken off the control's list while wnd_ still has its handle, since members are destroyed
    // after this body.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND CImmediateBack::messageWindow() const
{
    return wnd_->handle();
}

QString CImmediateBack::text(int n) const
{
    return QString::fromUtf16(const_cast<KtLangText&>(texts_).GetText(n));
}

void CImmediateBack::buildControls()
{
    const QString caption = QString::fromUtf16(u"即時回報/即時部位");
    setWindowTitle(dialogCaption(caption, caption, QStringLiteral("Report/Position")));
    const foreign::FormBuilder form(this, normal_ ? 10 : 16);
    setMinimumSize(600, 250);
    resize(form.at(0, 0, 373, 266).size());

    tabs_ = new QTabBar(this);
    tabs_->addTab(text(kReportsTab));
    tabs_->addTab(text(kPositionsTab));
    tabs_->setExpanding(false);
    tabs_->setGeometry(form.at(5, 1, 154, normal_ ? 11 : 10));
    list_ = new basic::KtListCtrl(this);
    list_->controlId = IDC_LIST;
    list_->setGeometry(form.at(5, normal_ ? 12 : 11, 357, 138));
    list_->hide();

    const QString filterTexts[3] = {foreign::ByLanguage(u"Fill", u"已成交", u"已成交"),
                                    foreign::ByLanguage(u"Pending", u"未成交", u"未成交"),
                                    foreign::ByLanguage(u"Error", u"错误", u"錯誤")};
    const int filterX[3] = {213, 255, 295};
    for (int i = 0; i < 3; ++i) {
        filters_[i] = new QCheckBox(filterTexts[i], this);
        filters_[i]->setGeometry(form.at(filterX[i], 249, 40, 10));
        filters_[i]->setChecked(true);
    }
    searchLabel_ = new QLabel(foreign::ByLanguage(u"Search:", u"搜寻条件：", u"搜尋條件："), this);
    searchLabel_->setGeometry(form.at(6, 249, 44, 10));
    searchColumn_ = new QComboBox(this);
    searchColumn_->setGeometry(form.at(50, 248, 66, 12));
    // The first ten texts name the searchable columns, and each keeps its own number as its index
    // in the box.
    for (int k = 0; k < 10; ++k)
        searchColumn_->insertItem(k, text(k));
    searchColumn_->setCurrentIndex(0);
    equals_ = new QLabel(QStringLiteral("="), this);
    equals_->setGeometry(form.at(119, 251, 6, 8));
    searchEdit_ = new basic::DrawEditEnter(this);
    searchEdit_->notifyWindow = wnd_->handle();
    searchEdit_->setGeometry(form.at(125, 247, 67, 14));

    // The signals are connected last. A tab bar reports a change when its first tab is added,
    // which would otherwise run selectTab before the filters and search controls exist.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { selectTab(tab); });
    connect(filters_[0], &QCheckBox::clicked, this, [this] { toggleFilter(IDC_FILLED); });
    connect(filters_[1], &QCheckBox::clicked, this, [this] { toggleFilter(IDC_PENDING); });
    connect(filters_[2], &QCheckBox::clicked, this, [this] { toggleFilter(IDC_ERROR); });
    connect(list_, &basic::KtListCtrl::cellCommand, this, [this](int row, int column) { onListCommand(row, column); });
}

// Gives null for any other id.
QCheckBox* CImmediateBack::filterBox(int control) const
{
    switch (control) {
    case IDC_FILLED: return filters_[0];
    case IDC_PENDING: return filters_[1];
    case IDC_ERROR: return filters_[2];
    default: return nullptr;
    }
}

int CImmediateBack::currentTab() const
{
    return tabs_->currentIndex();
}

void CImmediateBack::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The first size event is skipped so that the layout from buildControls stands. Later ones
    // keep fixed distances to the right and bottom edges: a window of 800 by 600 gets a list of
    // 762 by 450, the search controls at 520 and the filters at 525.
    if (skipFirstSize_) {   // the size the window is made with
        skipFirstSize_ = false;
        return;
    }
    const int w = event->size().width(), h = event->size().height();
    list_->setGeometry(list_->x(), list_->y(), w - 38, h - 150);
    for (QWidget* c : {static_cast<QWidget*>(searchLabel_), static_cast<QWidget*>(searchColumn_),
                       static_cast<QWidget*>(equals_), static_cast<QWidget*>(searchEdit_)})
        c->move(c->x(), h - 80);
    for (QCheckBox* box : filters_)
        box->move(box->x(), h - 75);
}

// Switches the controls to a tab and, if load is set, fills the list for it. The filters and the
// search serve the reports only, so they are disabled on the positions tab, and the search is
// reset on each call.
void CImmediateBack::selectTab(int tab, bool load)
{
    if (tabs_->currentIndex() != tab) {
        // Without the blocker, setting the tab would emit currentChanged and run selectTab a
        // second time, loading the rows even when the caller asked for no load.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    const bool reports = tab == 0;
    for (QWidget* c : {static_cast<QWidget*>(filters_[0]), static_cast<QWidget*>(filters_[1]),
                       static_cast<QWidget*>(filters_[2]), static_cast<QWidget*>(searchLabel_),
                       static_cast<QWidget*>(equals_), static_cast<QWidget*>(searchColumn_),
                       static_cast<QWidget*>(searchEdit_)})
        c->setEnabled(reports);
    searchColumn_->setCurrentIndex(0);
    searchEdit_->clear();
    if (!load)
        return;
    if (reports)
        ShowReports();
    else
        ShowPositions();
}

// The flag is the master and the box is set to match it, so a call from code works like a click;
// setChecked does not emit clicked, so this does not run again. The id must be one of the three
// filters, as filterBox gives null for others.
void CImmediateBack::toggleFilter(int control)
{
    bool& filter = control == IDC_FILLED ? filled_ : control == IDC_PENDING ? pending_ : error_;
    filter = !filter;
    filterBox(control)->setChecked(filter);
    clearRows();
    RefreshReports();
}

// Pending is whatever is neither filled nor an error, so an unknown state shows under it. State 4
// needs the filled filter, 0x410 the error filter and 2 the pending one.
bool CImmediateBack::passesFilters(std::int32_t state) const
{
    const bool isFilled = state == 4 || state == 8;
    const bool isError = state == 0x400 || state == 0x410 || state == 0x420 || state == 0x440;
    return (filled_ && isFilled) || (error_ && isError) || (pending_ && !isFilled && !isError);
}

// Returns whether the user is logged in, and shows the warning itself when not, so the caller need
// only stop.
bool CImmediateBack::checkLogin()
{
    if (COrdaxisApp::instance().loggedIn)
        return true;
    platform::messageBox(this, text(kLogin).toStdU16String(), control_.texts().GetText(14), platform::MB_ICONWARNING);
    return false;
}

int CImmediateBack::textWidth(const QString& text)
{
    // The list's figures share one advance: texts that differ only in their digits are measured once.
    QString shape = text;
    for (QChar& c : shape)
        if (c.isDigit())
            c = QLatin1Char('0');
    // "1234.50" and "9876.21" both become "0000.00", so the second takes the width measured for
    // the first. Signs, points and letters stay in the key, so texts that differ in them are
    // measured separately.
    const auto it = widths_.constFind(shape);
    if (it != widths_.constEnd())
        return *it;
    const int width = QFontMetrics(list_->font()).horizontalAdvance(text);
    widths_.insert(shape, width);
    return width;
}

// Cells should be written through here, as this also records the widest text sizeColumns works
// from. The record only grows until clearRows, so a shorter text written later does not narrow the
// column.
void CImmediateBack::setCell(int row, int column, const QString& text)
{
    list_->SetItemText(row, column, text);
    if (column < static_cast<int>(widest_.size()) && !text.isEmpty())
        widest_[std::size_t(column)] = std::max(widest_[std::size_t(column)], textWidth(text));
}

void CImmediateBack::sizeColumns()
{
    // Every column as wide as its widest text since the rows were emptied, its title included.
    const QFontMetrics metrics = list_->fontMetrics();
    basic::KtHeaderCtrl& header = list_->header();
    // The header's last column is left out and keeps its width.
    const int columns = std::min(header.GetItemCount() - 1, static_cast<int>(widest_.size()));
    for (int c = 0; c < columns; ++c) {
        // With a title of 60 pixels and a widest text of 85, the column becomes 97. An unchanged
        // width is not set again.
        const int width = std::max(metrics.horizontalAdvance(header.GetItemText(c)), widest_[std::size_t(c)]) + kPadding;
        if (header.GetItemWidth(c) != width)
            header.SetItemWidth(c, width);
    }
}

// Rows, their record addresses and the measured widths are dropped together, because rowOf takes a
// position in rows_ as the list row. The widths are zeroed rather than removed, so setCell still
// has an entry for each column.
void CImmediateBack::clearRows()
{
    list_->DeleteAllItems();
    rows_.clear();
    std::fill(widest_.begin(), widest_.end(), 0);
}

// Finds a record by its address, not its content, so a copy of a record is not found. Returns -1
// when it has no row.
int CImmediateBack::rowOf(const void* record) const
{
    const auto it = std::find(rows_.begin(), rows_.end(), record);
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

double CImmediateBack::quotePrice(std::int64_t registration) const
{
    // The last price (field 53), else the field 4, else field 5 when that is not a number.
    quoteAux_.put_Handle(registration);
    for (const std::int16_t field : {std::int16_t(53), std::int16_t(4), std::int16_t(5)}) {
        const double v = quoteAux_.GetData(field);
        if (!std::isnan(v))
            return v;
    }
    // With no number in any of the three fields the result is 0, which a caller cannot tell from a
    // real price of zero.
    return 0;
}

// Closes the quote registrations of either the stock or the futures positions. Each handle is set
// to 0 in the position record itself once closed, so a repeated call does not close it twice.
void CImmediateBack::closeRegistrations(bool stock)
{
    TradeKernel& k = control_.kernel();
    if (stock) {
        for (int i = 0; i < k.StockPositions.GetCount(); ++i)
            if (std::int64_t& h = k.StockPositions.GetAt(i)->hQuote; h != 0) {
                control_.CloseSymbol(h, 0);
                h = 0;
            }
        return;
    }
    for (int i = 0; i < k.FuturesPositions.GetCount(); ++i)
        if (std::int64_t& h = k.FuturesPositions.GetAt(i)->hQuote; h != 0) {
            control_.CloseSymbol(h, 0);
            h = 0;
        }
}

platform::LRESULT CImmediateBack::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case WM_REFRESH_REPORTS: RefreshReports(); return 0;
    case WM_SEARCH: Search(); return 0;   // Enter in the search edit
    case platform::WM_BUSEVENT:
        // lParam carries the address of the bus record; a zero is ignored.
        if (lParam)
            onBus(*reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)));
        return 0;
    default: (void)wParam; return 0;
    }
}

void CImmediateBack::onBus(const platform::BusEvent& record)
{
    if (const auto* quote = quonda::quoteEvent(record)) {
        // Quotes matter only while an account of type 'S' is selected; others are dropped here.
        if (quote->mType == 1 && account_ && account_->AccountType == 'S')
            onQuote(quote->hRegQuote);
        return;
    }
    if (record.Type == BUS_ORD_CONNECT) {
        // Logged out or the link lost: the control forgot its reports and positions, which no
        // row may show any longer; the next login's replies bring them back.
        if (const auto* connect = platform::busRecord<ConnectRecord>(record); connect && connect->code == -1)
            clearRows();
        return;
    }
    if (record.Type == BUS_ORD_RISKLIST2) {
        // The rows are rebuilt only if the positions tab is showing. On the reports tab the list
        // is just enabled again and its rows stay.
        if (currentTab() == 1) {
            list_->setEnabled(true);
            list_->hide();
            clearRows();
            ShowPositions();
        } else {
            list_->setEnabled(true);
        }
        // The owner's position display is refreshed whichever tab is showing.
        if (owner_)
            owner_->ShowPosition(owner_->currentSymbol(), owner_->currentExch());
        return;
    }
    const auto* report = record.Type == BUS_ORD_REPORTSTOCK ? platform::busRecord<tagORDERREPORT>(record) : nullptr;
    if (report) {
        // A single report updates its own row and the column widths follow. On the positions tab
        // no row is written, since the list then holds positions.
        if (currentTab() == 0) {
            FillReportRow(*report);
            sizeColumns();
        } else {
            list_->setEnabled(true);
        }
    }
}

} // namespace ordaxis
