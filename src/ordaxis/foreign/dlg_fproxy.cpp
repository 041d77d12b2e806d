/*
 * Paints a foreign futures order as a written order slip, supplies the dialog's texts and layouts,
 * and keeps the order's line in a daily log. The base form holds the order and calls the overrides
 * here; initForm picks the side colour that paintForm later uses for the values. Painting also
 * refreshes the labels, values, principal and validity members, so they reflect the last paint.
 * The log path runs from a record through LogLine to one formatted string, which writeLog appends
 * to the file named after the date.
 */
#include "ordaxis/foreign/dlg_fproxy.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/order-entry/proxy_texts.h"

#include "platform/codepage.h"

#include <QPainter>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ordaxis {

namespace {

// These values are row numbers into kTexts, so both lists must keep the same order: kSell is 1 and
// row 1 holds the sell texts. A row inserted in only one of them shifts every label after it.
enum Text : int { kNotice, kSell, kBuy, kSymbol, kLimitUp, kLimitDown, kPrice, kPrincipal, kAccount, kTitle, kExpire,
                  kOrderType, kOpen, kFlatten, kAuto, kMarket, kNumber, kBuySell, kOtype, kExchange, kTriggerPrice,
                  kTriggerKind };

// Each row holds the English, simplified Chinese and traditional Chinese text, in that order.
constexpr ::KtTextRow kTexts[] = {
    {proxytexts::kExchangeNoticeEn, proxytexts::kExchangeNoticeSc, proxytexts::kExchangeNoticeTc},
    {u"Sell", u"卖出", u"賣出"},
    {u"Buy", u"买进", u"買進"},
    {u"Symbol", u"商品", u"商品"},
    {u"Limit+", u"涨停价", u"漲停價"},
    {u"Limit-", u"跌停价", u"跌停價"},
    {u"Price", u"价位", u"價位"},
    {u"Client:", u"委托人：", u"委託人："},
    {u"Account:", u"账号：", u"帳號："},
    {u"Order", u"委托书", u"委託書"},
    {u"Expire:", u"有效日期：", u"有效日期："},
    {u"Order Type", u"委托条件", u"委託條件"},
    {u"Open", u"新仓", u"新倉"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Auto", u"自动", u"自動"},
    {u"Mkt", u"市价", u"市價"},
    {u"Qty", u"数量", u"數量"},
    {u"B/S", u"买卖", u"買賣"},
    {u"Trade Kind", u"委托仓别", u"委託倉別"},
    {u"Exchange", u"交易所", u"交易所"},
    {u"Touch Price", u"触价价位", u"觸價價位"},
    {u"Trigger Type", u"触价种类", u"觸價種類"},
};

constexpr ConfirmationForm::Template kNormal{DlgFProxy::IDD, 324, 268, QRect(7, 218, 110, 43), QRect(199, 248, 50, 14),
                                             QRect(259, 248, 50, 14), QRect(), QRect()};
// Differs from kNormal only in the template id and in 365 instead of 324; the button rectangles
// are the same.
constexpr ConfirmationForm::Template kLarge{DlgFProxy::IDD_LARGE, 365, 268, QRect(7, 218, 110, 43),
                                            QRect(199, 248, 50, 14), QRect(259, 248, 50, 14), QRect(), QRect()};

// The size is set in pixels, not points, so the text keeps its proportion to the pixel geometry of
// paintForm whatever the screen's resolution setting.
QFont arial(int pixels, QFont::Weight weight)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

using foreign::ByLanguage;

// printf into a text as long as it needs to be (the line has no fixed limit).
template <class... Args>
std::string printed(const char* format, Args... args)
{
    // The first pass only measures and the second writes. The buffer has one extra char because
    // snprintf also stores a terminating zero: five characters need six bytes, and pop_back
    // returns the string to five. A format error or an empty result gives an empty string. The
    // arguments are read twice, so pointers among them must stay valid for both passes.
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.pop_back();   // the terminating zero is not written
    return text;
}

} // namespace

DlgFProxy::DlgFProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order)
    : ConfirmationForm(control, kConfirmForeign, order)
{
}

const ConfirmationForm::Template& DlgFProxy::templateOf(bool large) const
{
    return large ? kLarge : kNormal;
}

std::span<const KtTextRow> DlgFProxy::textRows() const
{
    return kTexts;
}

QString DlgFProxy::caption() const
{
    return ByLanguage(u"Foreign Order Confirmation", u"国际期货下单委托书", u"國際期貨下單委托書");
}

QString DlgFProxy::okText() const
{
    return ByLanguage(u"Enter", u"确定", u"確定");
}

QString DlgFProxy::cancelText() const
{
    return ByLanguage(u"Esc", u"取消", u"取消");
}

void DlgFProxy::initForm()
{
    // Only 'B' gives red; any other side code is shown in blue, just as paintForm labels it as a
    // sell.
    sideColour_ = order_.BuySell == 'B' ? platform::rgb(255, 0, 0) : platform::rgb(0, 0, 255);
}

void DlgFProxy::completeRecord(OrderStrRecordEx& record) const
{
    // An empty stop or recover price is skipped, so the record keeps the text it already had in
    // that field. The numeric fields below are copied unconditionally, and RevQty takes the full
    // order quantity.
    for (auto field : {&OrderStrRecordEx::StopPrc, &OrderStrRecordEx::RecoverPrc})
        if (!(order_.*field).view().empty())
            (record.*field).Assign((order_.*field).text());
    record.PriceValue = order_.PriceValue;
    record.PriceDecimals = order_.PriceDecimals;
    record.Denominator = order_.Denominator;
    record.StopType = order_.StopType;
    record.RevQty = order_.Qty;
}

void DlgFProxy::paintForm(platform::Dc& dc, const QRect& client)
{
    const bool large = largeLayout();
    const QFont font = arial(large ? 26 : 16, QFont::Medium);
    const QFont title = arial(large ? 90 : 60, QFont::Black);
    const QColor black(0, 0, 0), value = platform::toQColor(sideColour_);
    QPainter& p = dc.painter();
    const int L = client.left(), T = client.top(), R = client.left() + client.width(),
              B = client.top() + client.height();
    const int W = R - L - 20, S = (B - T) * 4 / 5;

    QString name;
    // The lookup must come first, since symbolName() and symbolAux_ are read for its result. If it
    // fails, name stays empty and the exchange is left blank too, so no exchange appears without a
    // matching symbol.
    if (lookUp(order_.Symbol.view()))
        name = symbolName();
    const QString exchange = name.isEmpty() ? QString() : QString::fromStdU16String(symbolAux_.get_ExcName());

    sheet(dc, ltrb(L + 10, T + 10, R - 10, S));
    p.setPen(QPen(black, 1));
    // H is the rule between head and table, about a third of the way down the sheet. For a client
    // area 500 high starting at 0, S is 400, H is (400 - 10) * 7 / 20 = 136, and the table starts
    // at 154.
    const int H = (S - (T + 10)) * 7 / 20;
    p.drawLine(L + 20, H, R - 20, H);
    const QRect grid = ltrb(L + 10, H + 18, R - 10, S);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and height; the
    // adjustment keeps the frame inside the grid.
    p.drawRect(grid.adjusted(0, 0, -1, -1));
    const int labelWidth = r(W * 3.0 / 10);
    const int rowHeight = r(grid.height() / 9.0);
    p.drawLine(grid.left() + labelWidth, grid.top(), grid.left() + labelWidth, S);

    QString otype;
    // A code other than these three leaves the cell blank.
    switch (order_.oType) {
    case '0': otype = qtext(kOpen); break;
    case '1': otype = qtext(kFlatten); break;
    case '9': otype = qtext(kAuto); break;
    default: break;
    }
    const std::string_view price = order_.Price.view();
    // Three exact price codes are shown as words: "S0" as market, "M0" as limit up and "D0" as
    // limit down. Any other text, numbers included, is shown as it stands.
    const QString priceText = price == "S0" ? qtext(kMarket)
                              : price == "M0" ? qtext(kLimitUp)
                              : price == "D0" ? qtext(kLimitDown)
                                              : wide(price);
    // labels_ and values_ are paired by position, and the loop below reads nine entries from both.
    // A new row needs an entry in each list, the new count in the loop and its last-row test, and
    // a new divisor for rowHeight.
    labels_ = {qtext(kBuySell), qtext(kExchange), qtext(kSymbol),       qtext(kNumber),     qtext(kOtype),
               qtext(kPrice),   qtext(kTriggerPrice), qtext(kTriggerKind), qtext(kOrderType)};
    values_ = {qtext(order_.BuySell == 'B' ? kBuy : kSell),
               exchange,
               JoinWords(wide(order_.Symbol.view()), name),
               QString::number(order_.Qty),
               otype,
               priceText,
               wide(order_.StopPrc.view()),   // "--" unless a stop price went with the order
               QStringLiteral("--"),
               order_.Fordt.view().empty() ? QStringLiteral("--") : wide(order_.Fordt.view())};
    p.setFont(font);
    for (int row = 0; row < 9; ++row) {
        const int top = grid.top() + row * rowHeight;
        // The last row runs down to S instead of using rowHeight, so the pixels left over from
        // dividing the grid by nine do not leave a gap at the bottom.
        const int bottom = row == 8 ? S : top + rowHeight;
        p.setPen(black);
        if (row > 0)
            p.drawLine(grid.left(), top, grid.right(), top);
        const QRect labelCell = ltrb(grid.left(), top, grid.left() + labelWidth, bottom);
        const QRect valueCell = ltrb(grid.left() + labelWidth + 1, top + 1, grid.right(), bottom);
        // The fill starts one pixel right of and below the cell's corner, which keeps the column
        // divider and the row line just drawn from being painted over.
        p.fillRect(valueCell, Qt::white);
        p.setPen(black);
        p.drawText(labelCell, Qt::AlignCenter | Qt::TextSingleLine, labels_[row]);
        p.setPen(value);
        p.drawText(valueCell, Qt::AlignCenter | Qt::TextSingleLine, values_[row]);
    }

    // The head: principal, account, title and validity.
    p.setPen(black);
    const int sheetHeight = S - (T + 10);
    std::string holder;
    // When no holder name is found the principal is left empty, but its label is still drawn.
    principal_ = holderName("S", holder) ? wide(holder) : QString();
    const int wrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip;
    p.drawText(ltrb(L + 20, T + 20, L + 20 + r(W * 3.0 / 10), T + 20 + r(sheetHeight * 3.0 / 10) + 10), wrap,
               qtext(kPrincipal) + QStringLiteral("\n\t") + principal_);
    p.drawText(ltrb(L + 20, T + sheetHeight / 5 + 10, L + 20 + r(W * 3.0 / 10), H - 10), wrap,
               qtext(kAccount) + QLatin1Char('\n') + wide(order_.BranchNo.view()) + QLatin1Char('-') +
                   wide(order_.Account.view()));
    // The title's column begins where the principal and account blocks end and takes four tenths
    // of W; the blocks on either side take three tenths each.
    const int titleLeft = L + 20 + r(W * 3.0 / 10);
    p.setFont(title);
    p.drawText(ltrb(titleLeft, T + 20, titleLeft + r(W * 4.0 / 10), H - 10), Qt::AlignCenter | Qt::TextSingleLine,
               qtext(kTitle));
    p.setFont(font);
    validity_ = wide(tradingDate());
    p.drawText(ltrb(R - 20 - r(W * 3.0 / 10), T + 20, R - 20, H - 10), wrap, qtext(kExpire) + validity_);
}

std::string DlgFProxy::LogLine(const OrderStrRecordEx& o, std::int32_t date, std::int32_t time)
{
    // Date and time are joined without separator or padding: 12 and 34 open the line as 1234. The
    // remaining fields carry their own numbers, so their order here is the log's format. A %c
    // field that is zero puts a zero byte inside the line, which survives because both the string
    // and the write go by length.
    return printed("%ld%ld 1=%c 2=%s 3=%s 4=%d 5=%d 6=%s 7=%c 8=%c 9=%c 10=%s 11=%d 12=%s 13=%s 14=%c 15=%s 16=%c "
                   "17=%c 18=%ld \r\n",
                   static_cast<long>(date), static_cast<long>(time), o.lType, o.BranchNo.text(), o.Account.text(),
                   o.mExch, o.sExch, o.Symbol.text(), o.Tran, o.oType, o.BuySell, o.Price.text(), o.Qty,
                   o.Fordt.text(), o.Prcml.text(), o.DayTrade, o.Symbol2.text(), o.BuySell2, o.MtType,
                   static_cast<long>(o.FTimes));
}

std::string DlgFProxy::logLine(std::int32_t date, std::int32_t time) const
{
    return LogLine(record(), date, time);
}

std::string DlgFProxy::logFile(std::int32_t date) const
{
    // The date is appended directly to the folder text, so that text must already end in a
    // separator. Orders of the same date share one file, which has no extension.
    return control_.sendDataFolder() + std::to_string(date);
}

void DlgFProxy::writeLog(std::int32_t date, const std::string& line)
{
    // The order goes out whether or not its line could be kept: the program's log says why not.
    const std::string path = logFile(date);
    // Append mode creates a missing file and keeps earlier lines; binary mode keeps the line's own
    // "\r\n" from being translated again on Windows.
    std::FILE* file = std::fopen(path.c_str(), "ab+");
    if (!file) {
        qWarning("foreign order log not written: %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // errno is saved before fclose, which may overwrite it. fclose stands first in the condition
    // so the file is closed even after a short write, and because buffered data may fail only when
    // flushed there. If the write succeeded but closing failed, the saved value is 0 and the
    // warning uses the errno of fclose.
    const int error = written ? 0 : errno;
    if (std::fclose(file) != 0 || !written)
        qWarning("foreign order log not written: %s: %s", path.c_str(), std::strerror(error ? error : errno));
}

} // namespace ordaxis
