/*
 * Shows one order with two lists under it: the order's reports and its fills. The constructor
 * copies the chosen report, builds the controls, fills them through Refresh and then registers its
 * message window with the control. From then on a report-group event on the bus runs Refresh
 * again, which empties both lists and refills them from the kernel's record lists by comparing
 * each record with the copied report. AddOrderRows and AddFillRows turn one record into one or two
 * lines, and fitColumns then measures the finished cells. The commodity look-ups share one symbol
 * object, so its handle has to be set before each read.
 */
#include "ordaxis/accounts/dlg_report_detail.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/price_text.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/controls/kt_listctrl.h"
#include "basic/langtext_rows.h"
#include "platform/codepage.h"
#include "platform/msg_wnd.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ordaxis {

namespace {

// Row numbers into kReportDetailTexts, so both must change together. The two column entries are
// starts of runs: the nine order headings are rows 4 to 12, the five fill headings rows 13 to 17,
// and kBuy resumes at 18. A heading added to either run moves every number behind it.
enum : int {
    kOrderList, kFilledList, kCancelled, kFilled, kOrderColumns = 4, kFillColumns = 13, kBuy = 18, kSell, kLimitUp,
    kLimitDown, kMarket, kGeneral, kOdd, kBlock, kStock, kMargin, kShort, kBlockPrice, kFlush, kRange, kNewPosition,
    kClosePosition, kAutomatic, kDayTrade
};

// Each row gives the English, Simplified Chinese and Traditional Chinese text, in the order of the
// enum above. The %d of the first two rows is replaced by hand in Refresh and is not a printf
// format.
constexpr KtTextRow kReportDetailTexts[] = {
    {u"Order List (%d)", u"委托明细(%d笔)", u"委託明細(%d筆）"},
    {u"Fill List (%d)", u"成交明细(%d笔)", u"成交明細(%d筆)"},
    {u"Cancelled: ", u"总取消数:", u"總取消數:"},
    {u"Filled: ", u"已成交数:", u"已成交數:"},
    {u"Status", u"委托状态", u"委託狀態"},
    {u"B/S", u"买/卖", u"買/賣"},
    {u"Types", u"委托条件", u"委託條件"},
    {u"Price", u"委托价格", u"委託價格"},
    {u"Qty (sh/lots)", u"委托股/口数", u"委託股/口數"},
    {u"Del Qty", u"委删改数", u"委刪改數"},
    {u"From", u"委托来源", u"委託來源"},
    {u"Reported", u"委托回报时间", u"委託回報時間"},
    {u"Input", u"输入时间", u"輸入時間"},
    {u"B/S", u"买/卖", u"買/賣"},
    {u"Fill price", u"成交价格", u"成交價格"},
    {u"Fill Lots", u"成交股/口数", u"成交股/口數"},
    {u"Match", u"成交时间", u"成交時間"},
    {u"Date", u"成交日期", u"成交日期"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Limit +", u"涨停", u"漲停"},
    {u"Limit -", u"跌停", u"跌停"},
    {u"Mkt", u"市价", u"市價"},
    {u"General ", u"普通", u"普通"},
    {u"Odd ", u"零股", u"零股"},
    {u"Block ", u"定价", u"定價"},
    {u"Stock ", u"现", u"現"},
    {u"Margin ", u"资", u"資"},
    {u"Short ", u"券", u"券"},
    {u"Block price", u"定盘价", u"定盤價"},
    {u"Flush", u"冲", u"沖"},
    {u"Range", u"范围市价", u"範圍市價"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Auto", u"自动", u"自動"},
    {u"Day Trade", u"当冲", u"當沖"},
};

// Filled by position, in an order that differs from the enum's: kDayTrade stands before
// kClosePosition, and buy and sell come last.
constexpr reportcell::SideWords kSideWords{kGeneral,     kOdd,           kBlock,     kStock,    kMargin,
                                           kShort,       kFlush,         kNewPosition, kDayTrade, kClosePosition,
                                           kAutomatic,   kBuy,           kSell};

QString narrow(std::string_view t)
{
    return reportcell::ShownText(t);
}

// A zero becomes "--" here; callers that want a zero to go through as a quantity call
// reportcell::Quantity directly.
QString grouped(std::int32_t n)
{
    return n == 0 ? QStringLiteral("--") : reportcell::Quantity(n);
}

// A fill price grouped when it is a number: a digit first, or one '-' and no second.
QString groupedPrice(const QString& t)
{
    // "1234.5" and "-5" count as numbers, while "--", "M0" and an empty text go back unchanged.
    // The empty test must come first, because front() needs at least one character.
    const bool number = !t.isEmpty() && (t.front().isDigit() || (t.front() == QLatin1Char('-') && !t.startsWith(QStringLiteral("--"))));
    return number ? QString::fromStdU16String(AddThousandSep(t.toStdU16String())) : t;
}

// Zero stands for no time and shows as dashes, not as midnight.
QString timeText(std::int32_t t)
{
    return t == 0 ? QStringLiteral("--") : QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(t)));
}

// The match is on date, type and key number; withInfo also asks for equal OrderInfo. Refresh uses
// the stricter form for order reports and the looser one for fills, so a fill is listed even when
// its OrderInfo differs.
bool sameOrder(const tagORDERREPORT& a, const tagORDERREPORT& b, bool withInfo)
{
    return a.bdate == b.bdate && a.lType == b.lType && a.KeyNo.view() == b.KeyNo.view() &&
           (!withInfo || a.OrderInfo.view() == b.OrderInfo.view());
}

} // namespace

Dlg_ReportDetail::Dlg_ReportDetail(COrdaxisCtrl& control, const tagORDERREPORT* selected, int templateId,
                                   QWidget* parent, bool foreignLists)
    : QDialog(parent), control_(control), foreign_(foreignLists), large_(templateId == IDD_LARGE)
{
    // The report is copied, so the caller's record may go away while the window is open. With a
    // null pointer selected_ stays empty and Refresh only clears the lists.
    if (selected)
        selected_ = *selected;
    // The texts must be loaded before createControls, which reads the column headings from them.
    KtFillTexts(texts_, std::span<const KtTextRow>(kReportDetailTexts));
    wnd_ = std::make_unique<platform::MsgWnd>(this, [this](platform::UINT msg, platform::WPARAM wParam,
                                                             platform::LPARAM lParam) { return onMessage(msg, wParam, lParam); });
    createControls();
    Refresh();
    // Registered last, when the controls exist and are filled, so that a bus event finds
    // everything Refresh touches.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    // The template's size, set in createControls, is also the smallest the user can make the
    // window.
    setMinimumSize(size());
}

Dlg_ReportDetail::~Dlg_ReportDetail()
{
    // Must run while wnd_ still exists; the member is destroyed only after this body, so the
    // handle is still valid here.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND Dlg_ReportDetail::messageWindow() const
{
    return wnd_->handle();
}

QString Dlg_ReportDetail::text(int n)
{
    const char16_t* t = texts_.GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

QLabel* Dlg_ReportDetail::label(int id) const
{
    // Labels are found by their id as object name, and the result is null for an id createControls
    // did not make. The layout and refresh code uses the pointer unchecked, so the ids it names
    // must keep their labels.
    return findChild<QLabel*>(QString::number(id));
}

QString Dlg_ReportDetail::labelText(int id) const
{
    const QLabel* l = label(id);
    return l ? l->text() : QString();
}

void Dlg_ReportDetail::createControls()
{
    const bool english = platform::userUiLanguage() == platform::kLangEnglish;
    setWindowTitle(dialogCaption(QString::fromUtf16(u"委託/成交明細"), QString::fromUtf16(u"委托/成交明细"),
                                 QStringLiteral("Order/Reports")));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    applyLogoIcon(this);
    // The large-print template is the smaller of the two; its rows and headers follow the
    // order-panel switch like the standard one's.
    resize(large_ ? dialogUnits(0, 0, 440, 184).size() : dialogUnits(0, 0, 473, 242).size());
    const bool standardRows = control_.bus().orderPanel() != 0;
    auto makeLabel = [this](int id, QRect place) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::number(id));
        l->setGeometry(place);
        return l;
    };
    // Fixed captions get no object name, as nothing looks them up later.
    auto caption = [this](const char16_t* traditional, const char16_t* simplified, const char16_t* en, QRect place) {
        auto* l = new QLabel(dialogCaption(QString::fromUtf16(traditional), QString::fromUtf16(simplified), QString::fromUtf16(en)), this);
        l->setGeometry(place);
    };
    caption(u"委託書號:", u"委托书号:", u"Order No:", dialogUnits(6, 6, 44, 10));
    makeLabel(IDC_SHEET, dialogUnits(50, 6, 70, 10));
    caption(u"電子單號:", u"电子单号:", u"Order ID:", dialogUnits(124, 6, 44, 10));
    makeLabel(IDC_KEY, dialogUnits(168, 6, 66, 10));
    caption(u"帳       號:", u"帐       号:", u"Account:", dialogUnits(6, 18, 44, 10));
    makeLabel(IDC_ACCOUNT, dialogUnits(50, 18, 120, 10));
    caption(u"商品名稱:", u"商品名称:", u"Commodity:", dialogUnits(236, 6, 50, 10));
    // Taller than the other labels and aligned to the top, because a two-leg order puts its second
    // commodity on a line of its own.
    makeLabel(IDC_SYMBOL, dialogUnits(286, 6, 120, 22))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    close_ = new QPushButton(large_    ? QStringLiteral("Esc")
                             : english ? QStringLiteral("ESC")
                                       : dialogCaption(QString::fromUtf16(u"關閉(ESC)"), QString::fromUtf16(u"关闭(ESC)"), {}),
                             this);
    close_->setObjectName(QString::number(IDC_CLOSE));
    close_->setGeometry(dialogUnits(410, 6, 56, 16));
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    makeLabel(IDC_ORDER_CAPTION, dialogUnits(6, 32, 200, 10));
    // Only the heights count here; layOutUnderOrders gives these four labels their place and
    // width.
    for (int id : {IDC_MESSAGE, IDC_CANCELLED, IDC_FILL_CAPTION, IDC_FILLED})
        makeLabel(id, dialogUnits(6, 0, 200, 10));
    auto makeList = [&](int id, int firstText, int columns) {
        auto* list = new basic::KtListCtrl(this);
        list->setObjectName(QString::number(id));
        list->header().headerHeight = standardRows ? 20 : 40;
        list->SetRowHeight(standardRows ? 30 : 50);
        for (int c = 0; c < columns; ++c)
            list->InsertColumn(c, text(firstText + c), basic::hdf::Center, 50);
        return list;
    };
    orders_ = makeList(IDC_ORDERS, kOrderColumns, 9);
    fills_ = makeList(IDC_FILLS, kFillColumns, 5);
    fitColumns();
    // Only the corner is set. resizeEvent keeps this x and y and derives the size from the window.
    orders_->move(dialogUnits(6, 44, 0, 0).topLeft());
}

// The order list ends at half the window's height and the rest is stacked below it. At a height of
// 400 with the list starting at 70, it gets 200 - 70 = 130 pixels; a window too low for that gives
// 0 instead of a negative height. The list is placed before layOutUnderOrders, which takes its
// left edge from it.
void Dlg_ReportDetail::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int cx = width(), cy = height();
    close_->move(cx - 10 - close_->width(), close_->y());
    orders_->setGeometry(orders_->x(), orders_->y(), cx - 10 - orders_->x(), std::max(0, cy / 2 - orders_->y()));
    layOutUnderOrders();
    update();
}

void Dlg_ReportDetail::layOutUnderOrders()
{
    const int cx = width(), cy = height();
    int y = cy / 2;
    // A hidden label takes no space, so without a server message the two captions below it move up
    // and the fill list gains a line.
    for (int id : {IDC_MESSAGE, IDC_CANCELLED, IDC_FILL_CAPTION}) {
        QLabel* l = label(id);
        if (l->isHidden())
            continue;
        l->setGeometry(orders_->x(), y, cx - 10 - orders_->x(), l->height());
        y += l->height();
    }
    // The last 30 pixels are kept for the filled total. At a height of 400 with three labels of 16
    // pixels, the list starts at 248, is 122 high and ends at 370, and the total stands at 374.
    fills_->setGeometry(orders_->x(), y, cx - 10 - orders_->x(), std::max(0, cy - 30 - y));
    QLabel* filled = label(IDC_FILLED);
    filled->setGeometry(orders_->x(), cy - 30 + 4, cx - 10 - orders_->x(), filled->height());
}

// Returns an empty name when there is no quote site, the symbol object cannot be bound, or the
// symbol has no handle. Refresh takes empty as a reason to stop. Binding happens at the first call
// that needs it and is kept for later ones.
QString Dlg_ReportDetail::nameOf(std::uint16_t mExch, std::string_view symbol)
{
    platform::Dispatch* site = control_.quoteSite();
    if (!site || (!symbolAux_.object() && !symbolAux_.bind(site)))
        return {};
    const std::int64_t hInfo = quonda::QuoteCtrlGetHInfo(site, mExch, 0xFFFF, platform::toWide(std::string(symbol).c_str()));
    if (!hInfo)
        return {};
    symbolAux_.put_Handle(hInfo);
    return QString::fromStdU16String(symbolAux_.get_Name());
}

QString Dlg_ReportDetail::BSText(char tranType, char buySell, char oType, char dayTrade)
{
    return reportcell::SideText(texts_, kSideWords, tranType, buySell, oType, dayTrade);
}

// Turns the price codes into words. "S0" reads as market on a futures exchange or when Prcml is
// "MKT", and as block price otherwise. The "MTL" test comes after the chain because it overrides
// whatever the code gave: "S0" with "MTL" shows the range text.
QString Dlg_ReportDetail::PriceText(const tagORDERREPORT& r)
{
    const std::string_view price = r.tprice.view();
    QString t;
    if (price == "M0")
        t = text(kLimitUp);
    else if (price == "D0")
        t = text(kLimitDown);
    else if (price == "S0")
        t = IsFuturesExchange(static_cast<std::uint16_t>(r.mExch)) || r.Prcml.view() == "MKT" ? text(kMarket) : text(kBlockPrice);
    else if (price == "T0")
        t = text(kRange);
    else
        t = narrow(price);
    if (r.Prcml.view() == "MTL")
        t = text(kRange);
    return reportcell::GroupedIfNumber(t);
}

void Dlg_ReportDetail::Refresh()
{
    orders_->DeleteAllItems();
    fills_->DeleteAllItems();
    // AddFillRows adds to this total, so without the reset each bus event would count the same
    // fills again.
    filledTotal_ = 0;
    if (!selected_)
        return;
    const tagORDERREPORT& s = *selected_;
    const TradeKernel& k = control_.kernel();
    // The foreign lists are a parallel set in the kernel; all three must come from the same set.
    const ListBase<tagORDERREPORT>& listA = foreign_ ? k.OrderDetailRowsS : k.OrderDetailRows;
    const ListBase<tagORDERREPORT>& listB = foreign_ ? k.DealPriceRowsS : k.DealPriceRows;
    const ListBase<tagORDERREPORT>& deals = foreign_ ? k.DealRowsS : k.DealRows;

    label(IDC_SHEET)->setText(narrow(s.OrderSheet.view()));
    label(IDC_ACCOUNT)->setText(narrow(s.BranchNo.view()) + QLatin1Char('-') + narrow(s.Account.view()));
    label(IDC_KEY)->setText(narrow(s.KeyNo.view()));
    // The server's message on the order: its line shows only when there is one ("-" is none).
    const QString message = narrow(s.Msg.view()).trimmed();
    label(IDC_MESSAGE)->setText(message);
    label(IDC_MESSAGE)->setHidden(message.isEmpty() || message == QLatin1String("-"));
    // Laid out again at once, since showing or hiding the message line moves everything under it.
    layOutUnderOrders();
    const bool twoLegs = s.symbol2.view() != "--";
    const QString name = nameOf(static_cast<std::uint16_t>(s.mExch), s.Symbol.view());
    const QString name2 = twoLegs ? nameOf(static_cast<std::uint16_t>(s.mExch), s.symbol2.view()) : QString();
    if (name.isEmpty() || (twoLegs && name2.isEmpty()))
        return;   // no data centre, or a commodity it does not know
    QString symbol = JoinWords(narrow(s.Symbol.view()), name);
    if (twoLegs)
        symbol += QLatin1Char('\n') + JoinWords(narrow(s.symbol2.view()), name2);
    label(IDC_SYMBOL)->setText(symbol);

    // The next free line, handed through both loops: AddOrderRows returns it advanced by one or
    // two.
    int row = 0;
    for (int i = 0; i < listA.GetCount(); ++i) {
        const tagORDERREPORT& r = *listA.GetAt(i);
        if (sameOrder(r, s, true) && r.Status != 'I')
            row = AddOrderRows(r, row, true);
    }
    // Walked from the last record to the first, unlike the loop above, and placed below its rows.
    // The false argument makes AddOrderRows take the changed quantity from cqty instead of ocqty.
    for (int i = listB.GetCount() - 1; i >= 0; --i) {
        const tagORDERREPORT& r = *listB.GetAt(i);
        if (sameOrder(r, s, true))
            row = AddOrderRows(r, row, false);
    }
    // Counts lines, not reports: a single report drawn as two legs shows 2.
    label(IDC_ORDER_CAPTION)->setText(text(kOrderList).replace(QStringLiteral("%d"), QString::number(orders_->GetItemCount())));
    // AddFillRows inserts at the top, so the last matching record of the list ends up first on
    // screen.
    for (int i = 0; i < deals.GetCount(); ++i) {
        const tagORDERREPORT& r = *deals.GetAt(i);
        if (sameOrder(r, s, false) && (r.ReportFlag == 1 || r.ReportFlag == 4))
            AddFillRows(r);
    }
    label(IDC_FILL_CAPTION)->setText(text(kFilledList).replace(QStringLiteral("%d"), QString::number(fills_->GetItemCount())));
    // Has to follow the filling, as the widths come from the cells now in the lists.
    fitColumns();
}

// Each column as wide as its caption and its widest cell: a commodity the data centre does not
// know leaves the lists empty, and their captions still show whole.
void Dlg_ReportDetail::fitColumns()
{
    for (basic::KtListCtrl* list : {orders_, fills_}) {
        const QFontMetrics metrics(list->font());
        const QFontMetrics headerMetrics(list->header().font());
        for (int c = 0; c < list->GetColumnCount(); ++c) {
            // Both caption and cells get 16 pixels of margin: a caption of 40 and a widest cell of
            // 52 give a column of 68.
            int width = headerMetrics.horizontalAdvance(list->header().GetItemText(c)) + 16;
            for (int r = 0; r < list->GetItemCount(); ++r)
                width = std::max(width, metrics.horizontalAdvance(list->GetItemText(r, c)) + 16);
            list->header().SetItemWidth(c, width);
        }
    }
}

// Writes one report at the given line, which must be the number of lines already in the list, and
// returns the line after it. A second leg adds a line of its own, except on exchange 1, where
// symbol2 is ignored.
int Dlg_ReportDetail::AddOrderRows(const tagORDERREPORT& r, int row, bool firstPass)
{
    const bool second = r.mExch != 1 && r.symbol2.view() != "--";
    orders_->AddRows(second ? 2 : 1);
    const QString status = narrow(r.statustext.view());
    // For TranType 'S' the first line shows up to eight characters of the message in place of the
    // status; a shorter message is taken whole.
    orders_->SetItemText(row, 0, r.TranType == 'S' ? narrow(r.Msg.view().substr(0, 8)) : status);
    orders_->SetItemText(row, 1, BSText(r.TranType, r.BuySell, r.oType, r.DayTrade));
    if (second) {
        orders_->SetItemText(row + 1, 0, status);
        orders_->SetItemText(row + 1, 1, BSText(r.TranType, r.buysell2, r.oType, r.DayTrade));
    }
    const bool cancelledState = r.reporttype == 1 || r.reporttype == 2;   // the control's state code
    // Columns 2 to 8, in heading order. In the second pass the changed quantity shows only for
    // state codes 1 and 2, and a zero there is given to Quantity instead of being dashed.
    const QString cells[] = {
        narrow(r.Fordt.view()),
        PriceText(r),
        grouped(r.uqty),
        firstPass ? grouped(r.ocqty) : cancelledState ? reportcell::Quantity(r.cqty) : QStringLiteral("--"),
        narrow(r.scoden.view()),
        timeText(r.ttime),
        QString::fromStdU16String(FormatDate8(static_cast<std::uint32_t>(r.kdate))) + QLatin1Char(' ') +
            QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(r.ktime))),
    };
    // Both legs repeat these cells; only status and side are written per line.
    for (int line = row; line < row + (second ? 2 : 1); ++line)
        for (int c = 0; c < 7; ++c)
            orders_->SetItemText(line, c + 2, cells[c]);
    // Each report without a match price overwrites this label, so the last one handled decides the
    // number.
    if (r.mprice.view() == "--")
        label(IDC_CANCELLED)->setText(text(kCancelled) + grouped(r.eqty));
    return row + (second ? 2 : 1);
}

// Adds one fill at the top of the list, as two lines when spreadLegs holds: two symbols, TranType
// 'T' and ftimes other than "00". Other two-leg fills off exchange 1 take a single line at the
// combination's price, and the remaining ones take side and price from the leg tmno selects.
void Dlg_ReportDetail::AddFillRows(const tagORDERREPORT& r)
{
    fills_->InsertItem(0, QString());
    const bool twoLegs = r.symbol2.view() != "--";
    const bool spreadLegs = twoLegs && r.TranType == 'T' && r.ftimes.view() != "00";
    QString side, price;
    if (r.mExch == 1) {
        side = BSText(r.TranType, r.BuySell, r.oType, r.DayTrade);
        price = narrow(r.mprice.view());
    } else if (twoLegs && !spreadLegs) {   // a combination fill, at the combination's price
        side = BSText(r.TranType, r.buysell2, r.oType, r.DayTrade);
        price = narrow(r.mprice.view());
        platform::Dispatch* site = control_.quoteSite();
        // The site is tested first, so a missing one is never bound or queried. Without a handle
        // the price stays as the record's own text.
        const std::int64_t hInfo =
            site && (symbolAux_.object() || symbolAux_.bind(site))
                ? quonda::QuoteCtrlGetHInfo(site, static_cast<std::uint16_t>(r.mExch), static_cast<std::uint16_t>(r.sExch),
                                            platform::toWide(std::string(r.Symbol.view()).c_str()))
                : 0;
        if (hInfo) {
            // The decimals read below belong to whichever symbol the shared object points at, so
            // this must come first.
            symbolAux_.put_Handle(hInfo);
            const std::int32_t decp = symbolAux_.get_Decp();
            const KtFormatValue record =
                PriceRecordOf(symbolAux_.get_DeciamlPoint(), decp == kDecimalDecp ? 0 : symbolAux_.get_FmtDeciamlPoint(),
                              decp, std::strtod(std::string(r.mprice.view()).c_str(), nullptr));
            price = QString::fromStdU16String(FormatPriceText(NumberText(), record));
        }
    } else if (r.tmno == 1) {
        side = BSText(r.TranType, r.BuySell, r.oType, r.DayTrade);
        price = narrow(r.mprice.view());
    } else {
        side = BSText(r.TranType, r.buysell2, r.oType, r.DayTrade);
        price = narrow(r.price2.view());
    }
    fills_->SetItemText(0, 0, side);
    fills_->SetItemText(0, 1, groupedPrice(price));
    fills_->SetItemText(0, 2, reportcell::Quantity(r.TranType == 'S' ? r.mqty : r.sqty));
    fills_->SetItemText(0, 3, QString::fromStdU16String(FormatFillTime(r.TranType, r.ttime)));
    const QString date = QString::fromStdU16String(FormatDate8(static_cast<std::uint32_t>(r.bdate)));
    fills_->SetItemText(0, 4, date);
    if (spreadLegs) {
        fills_->InsertItem(1, QString());
        fills_->SetItemText(1, 0, BSText(r.TranType, r.buysell2, r.oType, r.DayTrade));
        fills_->SetItemText(1, 1, groupedPrice(narrow(r.price2.view())));
        fills_->SetItemText(1, 2, reportcell::Quantity(r.mqty));
        fills_->SetItemText(1, 3, QString::fromStdU16String(FormatTimeHmsMs(static_cast<std::uint32_t>(r.ttime))));
        fills_->SetItemText(1, 4, date);
    }
    // For TranType 'S' the quantities add up over the calls: fills of 2 and 3 show 5. For other
    // types the label takes the mqty of the latest record handled, so the same two would show 3.
    const std::int32_t shown = r.TranType == 'S' ? (filledTotal_ += r.mqty) : r.mqty;
    label(IDC_FILLED)->setText(text(kFilled) + reportcell::Quantity(shown));
}

// The event only signals that reports changed; nothing is read from it beyond its type, and
// Refresh rebuilds from the kernel's lists. A null record is ignored.
platform::LRESULT Dlg_ReportDetail::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSEVENT) {
        const auto* record = reinterpret_cast<const platform::BusEvent*>(lParam);
        if (record && record->Type == BUS_ORD_REPORTGROUP)
            Refresh();
    }
    return 0;
}

} // namespace ordaxis
