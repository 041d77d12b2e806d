// The trailing close dialog of the strategy window.
#include "ordaxis/strategy/dlg_move_close.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/langtext_rows.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace ordaxis {

namespace {

// The English texts are this dialog's own: without them an English dialog shows nothing.
constexpr KtTextRow kTexts[] = {
    {u"Note:\r\n1. Starts a trailing stop that closes the position\r\n2. The strategies running now are "
     u"deleted\r\n3. The cost price is the real-time price at the start",
     u"提示：\r\n1、启动「移动停损」策略执行平仓\r\n2、目前执行的策略中的策略将会被删除\r\n3、策略中使用的成本价格为策略启动时的即时价",
     u"提示：\r\n1、啟動「移動停損」策略執行平倉\r\n2、目前執行的策略中的策略將會被刪除\r\n3、策略中使用的成本價格為策略啟動時的即時價"},
    {u"Buy %s lots", u"买 %s 口", u"買 %s 口"},
    {u"Sell %s lots", u"卖 %s 口", u"賣 %s 口"},
    {u"The number must lie between 1 and 9999!", u"输入数量需介于1-9999！", u"輸入數量需介於1-9999！"},
    {u"%s is beyond its limit prices %s-%s!\r\nThe strategy cannot be set up.",
     u"商品%s,超过涨跌停价%s-%s!\r\n该策略无法成立。", u"商品%s,超過漲跌停價%s-%s!\r\n該策略無法成立。"},
    {u"Buy %s lots", u"买 %s 张", u"買 %s 張"},
    {u"Sell %s lots", u"卖 %s 张", u"賣 %s 張"},
};

// Works on its own copy of the format and fills every %s with the same value, so it suits only
// texts with one placeholder.
QString withArg(QString format, const QString& value)
{
    return format.replace(QStringLiteral("%s"), value);
}

} // namespace

// The texts must be filled before buildControls, which already reads the hint from them. The
// stop-loss edit of the window must exist by then too, as the tick distance is copied from it. No
// position is read here: the rows stay without text and Execute stays disabled until FillPositions
// runs.
CMoveClose::CMoveClose(CDlgStrategyPrice& window, COrdaxisCtrl& control)
    : QDialog(&window), window_(window), control_(control)
{
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    setWindowTitle(dialogCaption(QStringLiteral("移動平倉"), QStringLiteral("移动平仓"), QStringLiteral("Trailing Close")));
    applyLogoIcon(this);
    KtFillTexts(m_Text, kTexts);
    buildControls(false);
}

QString CMoveClose::text(int n) const
{
    // GetText is not callable on a const object, hence the cast. A text that is not there becomes
    // an empty string, so callers need no null check.
    const char16_t* t = const_cast<KtLangText&>(m_Text).GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

void CMoveClose::buildControls(bool)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    font.setWeight(QFont::Light);
    setFont(font);
    const auto addLabel = [this](int id, const QString& caption, const QRect& at) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QStringLiteral("static%1").arg(id));
        l->setGeometry(at);
        return l;
    };
    QLabel* hint = addLabel(IDC_HINT, text(0), {10, 8, 440, 100});
    hint->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    hint->setWordWrap(true);
    addLabel(361, dialogCaption(QStringLiteral("移動平倉："), QStringLiteral("移动平仓："), QStringLiteral("Trailing:")), {10, 116, 100, 24});
    ticks_ = new QLineEdit(this);
    ticks_->setObjectName(QStringLiteral("edit%1").arg(IDC_TICKS));
    ticks_->setGeometry(110, 116, 70, 24);
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QStringLiteral("spin254"));
    spin->setRange(1, 9999);
    spin->setGeometry(180, 116, 18, 24);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The spin box only writes into the edit. OnExecute reads the edit alone, so a typed number
    // counts without passing through the spin box, and its range has to be checked there again.
    connect(spin, &QSpinBox::valueChanged, this, [this](int v) { ticks_->setText(QString::number(v)); });
    QLabel* unit = addLabel(551, dialogCaption(QStringLiteral("檔"), QStringLiteral("档"), QStringLiteral("ticks")), {204, 116, 30, 24});
    // The caption may be wider than the 30 pixels given, depending on language and font, so the
    // label grows to its size hint but never shrinks.
    unit->resize(std::max(unit->width(), unit->sizeHint().width()), unit->height());
    // The tick distance starts as the window's stop-loss ticks.
    ticks_->setText(window_.controls().stopLoss->text());

    const QString captions[] = {dialogCaption(QStringLiteral("現有部位："), QStringLiteral("现有部位："), QStringLiteral("Position:")),
                                dialogCaption(QStringLiteral("融資部位："), QStringLiteral("融资部位："), QStringLiteral("Margin:")),
                                dialogCaption(QStringLiteral("融券部位："), QStringLiteral("融券部位："), QStringLiteral("Short:")),
                                dialogCaption(QStringLiteral("資買部位："), QStringLiteral("资买部位："), QStringLiteral("Margin Buy:")),
                                dialogCaption(QStringLiteral("券賣部位："), QStringLiteral("券卖部位："), QStringLiteral("Short Sell:"))};
    const int captionIds[] = {349, 350, 351, 352, 353};
    addLabel(captionIds[0], captions[0], {10, 150, 100, 24});
    for (int i = 1; i < 5; ++i)
        captions_[i - 1] = addLabel(captionIds[i], captions[i], {10, 150 + 30 * i, 100, 24});
    // Rows: the long kind on the left, the short one beside it on the same line.
    const int lineOf[kCloseRowCount] = {0, 0, 1, 2, 3, 4};
    for (int row = 0; row < kCloseRowCount; ++row) {
        const bool left = CloseRows::sideOf(row) == 'S';
        const int y = 150 + 30 * lineOf[row];
        const int x = left ? 110 : 270;
        auto* r = new QRadioButton(this);
        r->setObjectName(QStringLiteral("radio%1").arg(kRadios[row]));
        // Qt does not let the checked button of an auto-exclusive group be unchecked by code, and
        // FillPositions has to clear them all. OnSelectPosition keeps the choice single instead;
        // it also checks a radio again that a second click has just switched off.
        r->setAutoExclusive(false);
        r->setGeometry(x, y, 20, 24);
        connect(r, &QRadioButton::clicked, this, [this, row] { OnSelectPosition(row); });
        radios_[row] = r;
        rowLabels_[row] = addLabel(kLabels[row], QString(), {x + 22, y, 138, 24});
        rowLabels_[row]->setStyleSheet(left ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: rgb(0, 128, 0)"));
    }
    auto* cancel = new QPushButton(dialogCaption(QStringLiteral("取     消"), QStringLiteral("取     消"), QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("button%1").arg(IDC_CANCEL));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    execute_ = new QPushButton(dialogCaption(QStringLiteral("執     行"), QStringLiteral("执     行"), QStringLiteral("Run")), this);
    execute_->setObjectName(QStringLiteral("button%1").arg(IDC_EXECUTE));
    execute_->setAutoDefault(false);
    execute_->setEnabled(false);
    connect(execute_, &QPushButton::clicked, this, [this] { OnExecute(); });
    cancel->setGeometry(120, 306, 100, 28);
    execute_->setGeometry(240, 306, 100, 28);
    setFixedSize(460, 346);
}

void CMoveClose::showRows(bool securities)
{
    // The first caption and the two cash rows serve both markets and are never hidden, which is
    // why that caption is not kept in captions_ and the loop below starts at kMarginPurchase.
    for (QLabel* c : captions_)
        c->setVisible(securities);
    for (int row = kMarginPurchase; row < kCloseRowCount; ++row) {
        radios_[row]->setVisible(securities);
        rowLabels_[row]->setVisible(securities);
    }
}

// Takes a fresh snapshot of the position, rewrites the labels and selects the first closable row.
// Nothing here follows later position changes, so it has to be called again when the account, the
// commodity or the position changes; a choice made by the user is lost then.
void CMoveClose::FillPositions(const tagSETACCOUNTEVENT& account, const _KT_SYMINFO& commodity)
{
    securities_ = commodity.Exch == 1;
    showRows(securities_);
    rows_ = securities_ ? StockCloseRows(control_.kernel().StockPositions, account, commodity)
                        : FutureCloseRows(control_.kernel().FuturesPositions, account, commodity);
    m_nCloseQty = 0;
    for (int row = 0; row < kCloseRowCount; ++row) {
        const bool shown = rows_.shown[std::size_t(row)];
        // The label names how the position was opened, not the order that closes it: a long row,
        // closed with 'S', reads "Buy". Texts 5 and 6 count in the securities unit, 1 and 2 in the
        // futures unit.
        const int format = securities_ ? (CloseRows::sideOf(row) == 'S' ? 5 : 6) : (row == kCashLong ? 1 : 2);
        rowLabels_[row]->setText(withArg(text(format), shown ? QString::number(rows_.quantity[std::size_t(row)])
                                                           : QStringLiteral("--")));
        rowLabels_[row]->setEnabled(shown);
        radios_[row]->setEnabled(shown);
        radios_[row]->setChecked(false);
    }
    if (rows_.selected >= 0)
        OnSelectPosition(rows_.selected);
    // Without a row to close there is no side: Execute waits for one.
    execute_->setEnabled(m_nCloseQty > 0);
}

void CMoveClose::OnSelectPosition(int row)
{
    for (int r = 0; r < kCloseRowCount; ++r)
        radios_[r]->setChecked(r == row);
    // The row is used as an index unchecked and must lie between 0 and kCloseRowCount - 1. A row
    // that is not offered has quantity 0, which disables Execute.
    m_nCloseQty = rows_.quantity[std::size_t(row)];
    execute_->setEnabled(m_nCloseQty > 0);
}

void CMoveClose::OnExecute()
{
    bool ok = false;
    // The whole trimmed text must be a number: "12a" or an empty edit fails the conversion and
    // gets the same message as 0 or 10000.
    const int ticks = ticks_->text().trimmed().toInt(&ok);
    if (!ok || ticks < 1 || ticks > 9999) {
        window_.showMessage(text(3));
        return;
    }
    int selected = -1;
    for (int r = 0; r < kCloseRowCount; ++r)
        if (radios_[r]->isChecked())
            selected = r;
    // The method is public, so it cannot rely on the disabled button to keep it from running
    // without a row.
    if (selected < 0 || m_nCloseQty <= 0)
        return;
    const char side = CloseRows::sideOf(selected);
    const StrategyLadder& ladder = window_.ladder();
    // The last price is found by its displayed text. When the ladder has no such row there is
    // nothing to count ticks from, and the dialog stays open with no order placed.
    const int row = ladder.RowOfText(ladder.lastPriceText());
    if (row < 0)
        return;
    // Both directions must fit on the ladder, whichever side is closed. With 100 rows, the last
    // price in row 3 and 5 ticks, 3 - 5 is below 0, so even a selling close, which would use row
    // 8, is refused.
    if (row - ticks < 0 || row + ticks > ladder.rowCount() - 1) {
        const QString name = window_.controls().name->text();
        // The three placeholders take different values, so withArg cannot be used. Each replace
        // fills the first %s still left, which makes the order matter: name, lower limit, upper
        // limit.
        QString message = text(4);
        message.replace(message.indexOf(QStringLiteral("%s")), 2, name);
        message.replace(message.indexOf(QStringLiteral("%s")), 2, QString::fromStdU16String(ladder.FormatPrice(ladder.limitDown())));
        message.replace(message.indexOf(QStringLiteral("%s")), 2, QString::fromStdU16String(ladder.FormatPrice(ladder.limitUp())));
        window_.showMessage(message);
        return;
    }
    StrategyBook::TrailingClose close;
    close.side = side;
    close.quantity = m_nCloseQty;
    close.lotMax = window_.lotMax();
    close.ticks = ticks;
    // A buying close counts down in row numbers and a selling one up: from row 40 with 5 ticks the
    // stop is in row 35 or 45. The check above keeps both inside the ladder.
    close.price = ladder.PriceOfRow(side == 'B' ? row - ticks : row + ticks);
    close.last = ladder.lastPrice();
    // Text that is not a number gives an offset of 0.
    close.tickOffset = window_.controls().tickOffset->text().toInt();
    // Today's rows cross over: kTodayShort shares '1' with the margin purchase, and kTodayMargin
    // shares '2' with the short sale. StockCloseRows pairs them the same way when it subtracts
    // FinaTrustBuy and SecuTrustSell from these two rows. The cash rows give '0'; futures and
    // options leave the field as it starts.
    if (securities_)
        close.positionKind = radios_[kMarginPurchase]->isChecked() || radios_[kTodayShort]->isChecked() ? '1'
                           : radios_[kShortSale]->isChecked() || radios_[kTodayMargin]->isChecked() ? '2'
                                                                                                   : '0';
    window_.book().PlaceTrailingClose(close);
    hide();
}

} // namespace ordaxis
