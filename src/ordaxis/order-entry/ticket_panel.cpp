/*
 * Builds the order-entry panel for stocks, futures or options and turns its clicks, typing and
 * quote records into window messages for the host. The constructor creates the controls, fills the
 * lists, reads the lot range and then creates the price ladder, and the later steps use what the
 * earlier ones made. Choosing a symbol points the ladder and the host at it. A click on the ladder
 * or a price button must pass the login, list and symbol checks before a send message is posted.
 * Bus records arrive through a private message window and refresh the ladder or repeat the symbol
 * notice. The spread settings live in the host, and the login flag in the application object that
 * the panels share.
 */
#include "ordaxis/order-entry/ticket_panel.h"

#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/core/preset_ranges.h"

#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/heading_faces.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/plotrixctrl_ids.h"
#include "plotrix/drivers/snatchpriceaux_ids.h"

#include "basic/controls/kt_combobox.h"
#include "basic/controls/wn_button.h"
#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <cmath>
#include <cstring>

namespace ordaxis {

namespace {

constexpr std::int32_t kLadderApp = 0x1000000;
// onBus waits until this quote field holds a number before it repeats the symbol notice for a
// newly chosen symbol.
constexpr std::int16_t kLimitUpField = 43;
// The stock panel's order kind at position 3: day trade, selling first.
constexpr int kSellFirstKind = 3;

// The panels' language tables.
constexpr KtTextRow kStockTexts[] = {
    {u"General", u"普通", u"普通"},
    {u"Block", u"定盘", u"定盤"},
    {u"Odd", u"零股", u"零股"},
    {u"Stock", u"现股", u"現股"},
    {u"Margin", u"融资", u"融資"},
    {u"Short", u"融券", u"融券"},
    {u"Lots", u"张数", u"張數"},
    {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
    {u"Please enter the number", u"请您输入数字!", u"請您輸入數字!"},
    {u"Block Price", u"定盘价", u"定盤價"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"This commodity can\u2019t be traded", u"此商品不可交易", u"此商品不可交易"},
    {u"Please log in", u"请先登录!", u"請先登錄!"},
    {u"Day-Trade Sell", u"现冲卖", u"現沖賣"},
    {u"Day-trade buying of stocks is not supported", u"不支援现股当冲买进", u"不支援現股當沖買進"},
    {u"Buy: prices step down; Sell: prices step up", u"买进:价位递减，卖出:价位递增", u"買進:價位遞減，賣出:價位遞增"},
};
// Rows are addressed by bare number in fillLists and kRows, so a row put in the middle shifts
// those after it. New rows belong at the end, as the position kinds at 15 and 16 show: they share
// a list with rows 2 and 3.
constexpr KtTextRow kFuturesTexts[] = {
    {u"Standard", u"一般模式", u"一般模式"},
    {u"Two Legs", u"时间价差", u"時間價差"},
    {u"Auto", u"自动", u"自動"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"ROD", u"ROD（当盘有效）", u"ROD（當盤有效）"},
    {u"IOC", u"IOC（立即成交否则取消）", u"IOC（立即成交否則取消）"},
    {u"FOK", u"FOK（全部成交否则取消）", u"FOK（全部成交否則取消）"},
    {u"Lots", u"口数", u"口數"},
    {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
    {u"Please enter the number", u"请您输入数字!", u"請您輸入數字!"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Diff", u"差/和", u"差/和"},
    {u"Price", u"价格", u"價格"},
    {u"Please log in", u"请先登录!", u"請先登錄!"},
    {u"Open", u"新仓", u"新倉"},
    {u"Open", u"当冲", u"當沖"},
    {u"Buy: prices step down; Sell: prices step up", u"买进:价位递减，卖出:价位递增", u"買進:價位遞減，賣出:價位遞增"},
};
// The row numbers differ from the futures table even for equal texts: "Lots" is row 5 here and row
// 7 there. Code that serves several kinds therefore goes through kRows.
constexpr KtTextRow kOptionsTexts[] = {
    {u"Auto", u"自动", u"自動"},
    {u"Open", u"新仓", u"新倉"},
    {u"ROD", u"ROD（当盘有效）", u"ROD（當盤有效）"},
    {u"IOC", u"IOC（立即成交否则取消）", u"IOC（立即成交否則取消）"},
    {u"FOK", u"FOK（全部成交否则取消）", u"FOK（全部成交否則取消）"},
    {u"Lots", u"口数", u"口數"},
    {u"Checking your order condition", u"送单条件不全,请检查", u"送單條件不全,請檢查"},
    {u"Please enter numbers", u"请您输入数字!", u"請您輸入數字!"},
    {u"Buy", u"买", u"買"},
    {u"Sell", u"卖", u"賣"},
    {u"Flatten", u"平仓", u"平倉"},
    {u"Please log in", u"请先登录!", u"請先登錄!"},
    {u"Buy: prices step down; Sell: prices step up", u"买进:价位递减，卖出:价位递增", u"買進:價位遞減，賣出:價位遞增"},
};

// The rows each kind uses: conditions, lot label, icon tooltip.
// The lot range is the kind's (ReadLotRange, in kind order).
struct KindRows {
    // Each number is a row in the text table of that kind, not in kCaptions.
    int conditions, lotLabel, tooltip;
};
// Indexed directly by kind_, so the order must stay stock, futures, options. For futures, tooltip
// is 17, the last row of kFuturesTexts.
constexpr KindRows kRows[] = {
    {7, 6, 16},
    {8, 7, 17},
    {6, 5, 12},
};

// The texts the panels' templates give their controls.
enum Caption : int {
    // The values double as row numbers in kCaptions, so both lists must change together. cHeading0
    // to cHeading4 and cOpen to cVolume must also stay consecutive, because buildControls reaches
    // them by adding a loop counter.
    cQuery, cBuy, cSell, cLimitUp, cLimitDown, cMarketBuy, cMarketSell, cFixedDepth, cRightCancel, cSpread, cLevels,
    cGap, cStep, cHeading0, cHeading1, cHeading2, cHeading3, cHeading4, cPullBid, cPullOffer, cOpen, cHigh, cLow, cVolume,
};
constexpr KtTextRow kCaptions[] = {
    {u"Query", u"查询", u"查詢"},
    {u"Buy", u"买进", u"買進"},
    {u"Sell", u"卖出", u"賣出"},
    {u"Limit +", u"涨停买", u"漲停買"},
    {u"Limit -", u"跌停卖", u"跌停賣"},
    {u"Mkt", u"市  买", u"市\u3000買"},
    {u"Mkt", u"市  卖", u"市\u3000賣"},
    {u"Fixed Mkt Depth", u"固定五档", u"固定五檔"},
    {u"R-click cancels", u"右键删除", u"右鍵刪除"},
    {u"Spread", u"自动补价", u"自動鋪價"},
    {u"levels", u"档价位", u"檔價位"},
    {u"gap", u"价位间隔", u"價位間隔"},
    {u"steps", u"档", u"檔"},
    {u"Bid/Del", u"委买/删", u"委買/刪"},
    {u"Bid Qty", u"买量", u"買量"},
    {u"Price", u"价格", u"價格"},
    {u"Ask Qty", u"卖量", u"賣量"},
    {u"Ask/Del", u"委卖/删", u"委賣/刪"},
    {u"Pull Bid", u"买单委托全删", u"買單委託全刪"},
    {u"Pull Offer", u"卖单委托全删", u"賣單委託全刪"},
    {u"Open", u"开", u"開"},
    {u"High", u"高", u"高"},
    {u"Low", u"低", u"低"},
    {u"Vol", u"量", u"量"},
};

// A COLORREF keeps red in its lowest byte, the reverse of the usual RRGGBB reading: 0x0000FF gives
// QColor(255, 0, 0), pure red.
QColor colourOf(platform::COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Labels draw their text with the WindowText role and push buttons with ButtonText, so setting
// both lets one helper serve either widget.
void paintText(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    w->setPalette(p);
}

// The symbol box: its list closing is a notice of its own (the selection may be unchanged).
class SymbolBox : public basic::KtComboBox {
public:
    using basic::KtComboBox::KtComboBox;
    std::function<void()> closedUp;

protected:
    // The base call comes first, so the list has been told to close by the time the callback runs
    // OnSymbolSelect.
    void hidePopup() override
    {
        basic::KtComboBox::hidePopup();
        if (closedUp)
            closedUp();
    }
};

} // namespace

// The order of the calls matters: the message window's handle is registered first, fillLists and
// readLotRange write into widgets made by buildControls, and applyValueColours needs the value
// labels already in statics_.
TicketPanel::TicketPanel(Kind kind, DlgQuickOrder& host, COrdaxisCtrl& control, bool standard, QWidget* parent)
    : QWidget(parent),
      m_pHost(&host),
      m_pCtrl(&control),
      kind_(kind),
      standard_(standard),
      wnd_(std::make_unique<platform::MsgWnd>(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) {
          return onMessage(m, w, l);
      }))
{
    if (kind == kStock)
        KtFillTexts(texts_, kStockTexts);
    else if (kind == kFutures)
        KtFillTexts(texts_, kFuturesTexts);
    else
        KtFillTexts(texts_, kOptionsTexts);
    KtFillTexts(captions_, kCaptions);
    // Large print: the 17-point face of its templates.
    if (!standard_) {
        // The font goes on the panel before buildControls, since that method measures minimum
        // widths with the font its labels inherit.
        QFont f = font();
        f.setPointSize(14);
        setFont(f);
    }
    // The destructor takes this registration back with DelHWnd, using the same handle.
    m_pCtrl->AddHWnd(platform::handleToInt(wnd_->handle()));
    m_pCtrl->WatchAllQuotes(platform::handleToInt(wnd_->handle()));   // its ladder holds registrations of its own
    buildControls();
    fillLists();
    readLotRange();
    createLadder();
    symbolAux_.bind(m_pCtrl->quoteSite());
    quoteAux_.bind(m_pCtrl->quoteSite());
    if (kind_ == kStock)
        tradingKindBox_->setEnabled(false);
    // These starting values match what the controls show at first: spreading unchecked and "1" in
    // both edits. The edits' change signal is connected after their text is set, so it does not
    // write them here.
    m_pHost->m_SpreadOn = false;
    m_pHost->m_SpreadLevels = 1;
    m_pHost->m_SpreadGap = 1;
    applyValueColours();
}

// The window is taken off the control first, so that the drivers are released after the panel has
// left its list. The ladder driver was bound to the chart's handle and is released before the
// chart goes. Deleting the chart here also removes it from the panel's children, so QWidget does
// not delete it a second time.
TicketPanel::~TicketPanel()
{
    m_pCtrl->DelHWnd(platform::handleToInt(wnd_->handle()));
    ladder_.release();
    quoteAux_.release();
    symbolAux_.release();
    delete chart_;
}

platform::HWND TicketPanel::messageWindow() const
{
    return wnd_->handle();
}

// GetText is not callable on a const object, hence the cast. A row without text gives an empty
// string instead of a null pointer.
QString TicketPanel::text(int n) const
{
    const char16_t* t = const_cast<KtLangText&>(texts_).GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

// An unknown id gives null. The ids registered depend on the kind: IDC_MARKET_SELL, for example,
// exists for futures and options but not for stocks.
QPushButton* TicketPanel::button(int id) const
{
    const auto at = buttons_.find(id);
    return at == buttons_.end() ? nullptr : at->second;
}

QLabel* TicketPanel::valueStatic(int id) const
{
    const auto at = statics_.find(id);
    return at == statics_.end() ? nullptr : at->second;
}

// Creates the widgets without placing them. The order in which they enter rowWidgets_ is the
// left-to-right order layOut uses, and a row's index is its vertical position.
void TicketPanel::buildControls()
{
    const auto caption = [this](int n) { return QString::fromUtf16(captions_.GetText(n)); };
    // A row of -1 keeps the button out of the rows, so layOut has to place it by its id or leave
    // it hidden.
    const auto addButton = [&](int id, const QString& label, int row) {
        auto* b = new QPushButton(label, this);
        b->setObjectName(QStringLiteral("button%1").arg(id));
        // Inside a dialog an auto-default button can be pressed by the Enter key. Switching this
        // off keeps Enter in an edit from triggering an order or cancel button.
        b->setAutoDefault(false);
        buttons_[id] = b;
        if (row >= 0)
            rowWidgets_[row].push_back(b);
        return b;
    };
    const auto addLabel = [&](const QString& label, int row) {
        auto* l = new QLabel(label, this);
        rowWidgets_[row].push_back(l);
        return l;
    };
    const auto addCombo = [&](int id, int row) {
        auto* c = new basic::KtComboBox(this);
        c->setObjectName(QStringLiteral("combo%1").arg(id));
        rowWidgets_[row].push_back(c);
        return c;
    };

    // Row 0: the symbol box and the query button.
    auto* box = new SymbolBox(this);
    box->setObjectName(QStringLiteral("combo%1").arg(IDC_SYMBOL));
    box->setEditable(true);
    // Text typed into the box is not added to the list on Enter, so list entries and symbol rows
    // stay in step.
    box->setInsertPolicy(QComboBox::NoInsert);
    symbol_ = box;
    rowWidgets_[0].push_back(box);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // selectExactMatch can move the index without starting a new selection.
    connect(box, &QComboBox::activated, this, [this] { OnSymbolSelect(); });
    box->closedUp = [this] {
        // Closing the list still tells the host which row is current, but with m_Rebind false the
        // ladder keeps its symbol. OnSymbolSelect sets the flag back to true.
        m_Rebind = false;
        OnSymbolSelect();
    };
    if (kind_ != kOptions) {
        // textEdited reports the user's typing and not text set by code, so programmatic changes
        // to the box send nothing here.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { sendToWindow(WM_PRICE_PICKED); });
        // The filter watches for loss of focus, which eventFilter reports as WM_TKT_ENDFIND.
        box->lineEdit()->installEventFilter(this);
    }
    connect(addButton(IDC_QUERY, caption(cQuery), 0), &QPushButton::clicked, this,
            [this] { sendToHost(WM_TKT_SYMTREE); });

    // Row 1: the lists, in the order of their ids 290, 220, 291.
    if (kind_ == kStock) {
        tradingKindBox_ = addCombo(IDC_TRADING_KIND, 1);
        orderKindBox_ = addCombo(IDC_ORDER_KIND, 1);
    } else if (kind_ == kFutures) {
        legModeBox_ = addCombo(IDC_LEG_MODE, 1);
        positionKindBox_ = addCombo(IDC_FUTURES_POSITION_KIND, 1);
        timeInForceBox_ = addCombo(IDC_FUTURES_TIME_IN_FORCE, 1);
    } else {
        positionKindBox_ = addCombo(IDC_OPTIONS_POSITION_KIND, 1);
        timeInForceBox_ = addCombo(IDC_OPTIONS_TIME_IN_FORCE, 1);
    }

    // Row 2: the lot range, the lot field with its spin and the quick lots.
    range_ = addLabel(QString(), 2);
    range_->setObjectName(QStringLiteral("range"));
    lots_ = new QLineEdit(this);
    lots_->setObjectName(QStringLiteral("edit%1").arg(IDC_LOTS));
    // Limits typing to whole numbers of up to eight digits. The preset lot range is given to the
    // spin instead, in readLotRange.
    lots_->setValidator(new QIntValidator(0, 99999999, lots_));
    rowWidgets_[2].push_back(lots_);
    spin_ = new LotStepper(lots_, this);
    rowWidgets_[2].push_back(spin_);
    // The init-capture n = n copies the number into the handler, because a structured binding
    // cannot be captured by plain name before C++20.
    for (const auto& [id, n] : {std::pair{384, 5}, std::pair{385, 10}, std::pair{386, 20}})
        connect(addButton(id, QString::number(n), 2), &QPushButton::clicked, this, [this, n = n] { spin_->setPosition(n); });
    if (kind_ == kOptions)
        lots_->installEventFilter(this);

    // Row 3: the side radios (only some languages show them) and the price buttons.
    buy_ = new QRadioButton(caption(cBuy), this);
    sell_ = new QRadioButton(caption(cSell), this);
    buy_->setChecked(true);
    // 1028 and 2052 are the Windows language ids for Chinese in Taiwan and in China. With these
    // the radios are hidden and left out of row 3, but they still exist and keep the checked state
    // other methods read and change.
    const std::uint16_t language = platform::userUiLanguage();
    const bool radiosShown = language != 1028 && language != 2052;
    for (QRadioButton* r : {buy_, sell_}) {
        r->setVisible(radiosShown);
        if (radiosShown)
            rowWidgets_[3].push_back(r);
    }
    // The stock panel's limit-up buy (303) and limit-down sell (304); the others' market buy
    // (303) and market sell (306), with 304 hidden.
    QPushButton* buyButton = kind_ == kStock ? addButton(IDC_LIMIT_UP, caption(cLimitUp), 3)
                                             : addButton(IDC_MARKET_BUY, caption(cMarketBuy), 3);
    // Futures and options get this button too, hidden and outside the rows, so the styling loop
    // below can treat the kinds alike.
    QPushButton* limitDown = addButton(IDC_LIMIT_DOWN, caption(cLimitDown), kind_ == kStock ? 3 : -1);
    limitDown->setVisible(kind_ == kStock);
    for (QPushButton* b : {buyButton, limitDown}) {
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
    }
    paintText(buyButton, QColor(245, 3, 52));
    paintText(limitDown, QColor(1, 107, 6));
    if (kind_ == kStock) {
        connect(buy_, &QRadioButton::clicked, this, [this] { OnBuyRadio(); });
        connect(buyButton, &QPushButton::clicked, this, [this] { onLimitButton(true); });
        connect(limitDown, &QPushButton::clicked, this, [this] { onLimitButton(false); });
    } else {
        QPushButton* marketSell = addButton(IDC_MARKET_SELL, caption(cMarketSell), 3);
        QFont bold = marketSell->font();
        bold.setBold(true);
        marketSell->setFont(bold);
        paintText(marketSell, QColor(1, 107, 6));
        connect(buyButton, &QPushButton::clicked, this, [this] { onMarketButton(true); });
        connect(marketSell, &QPushButton::clicked, this, [this] { onMarketButton(false); });
    }

    // Row 4: auto-roll and right-click cancel.
    autoRoll_ = new QCheckBox(caption(cFixedDepth), this);
    rightCancel_ = new QCheckBox(caption(cRightCancel), this);
    rowWidgets_[4] = {autoRoll_, rightCancel_};
    connect(autoRoll_, &QCheckBox::clicked, this, [this](bool on) { PutAutoRoll(on); });

    // Row 5: spreading, with the information icon after the step label.
    spread_ = new QCheckBox(caption(cSpread), this);
    rowWidgets_[5].push_back(spread_);
    levels_ = new QLineEdit(QStringLiteral("1"), this);
    levels_->setObjectName(QStringLiteral("edit%1").arg(IDC_LEVELS));
    rowWidgets_[5].push_back(levels_);
    addLabel(caption(cLevels), 5);
    addLabel(caption(cGap), 5);
    gap_ = new QLineEdit(QStringLiteral("1"), this);
    gap_->setObjectName(QStringLiteral("edit%1").arg(IDC_GAP));
    rowWidgets_[5].push_back(gap_);
    iconAnchor_ = addLabel(caption(cStep), 5);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon%1").arg(IDC_ICON));
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    // The tooltip comes from the kind's own table, so kRows and texts_ must belong to the same
    // kind.
    icon_->setToolTip(text(kRows[kind_].tooltip));
    for (QLineEdit* e : {levels_, gap_}) {
        // The validator is wider than the accepted range of 1 to 50. A value such as 75 can be
        // typed, and onSpreadEdit then puts it back to 1.
        e->setValidator(new QIntValidator(-999, 999, e));
        e->setEnabled(false);
        connect(e, &QLineEdit::textChanged, this, [this, e] { onSpreadEdit(e, e == levels_); });
    }
    // Unchecking disables the edits but keeps their numbers, and the host keeps its levels and
    // gap, so checking the box again resumes with the same values.
    connect(spread_, &QCheckBox::clicked, this, [this](bool on) {
        m_pHost->m_SpreadOn = on;
        levels_->setEnabled(on);
        gap_->setEnabled(on);
    });

    // Row 6: open, high, low and volume.
    const int valueIds[] = {IDC_OPEN, IDC_HIGH, IDC_LOW, IDC_VOLUME};
    // Relies on valueIds and the captions from cOpen on having the same order: i = 2 pairs the
    // caption cLow with IDC_LOW.
    for (int i = 0; i < 4; ++i) {
        QLabel* label = addLabel(caption(cOpen + i), 6);
        paintText(label, QColor(0, 0, 255));
        QLabel* value = addLabel(QStringLiteral("-"), 6);
        value->setObjectName(QStringLiteral("static%1").arg(valueIds[i]));
        // Room for the widest value the header shows, so a quote never cuts it.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(
            valueIds[i] == IDC_VOLUME ? QStringLiteral("99,999,999") : QStringLiteral("99999.99")));
        statics_[valueIds[i]] = value;
    }
    // Volume gets a fixed colour here. Open, high and low take theirs from member fields in
    // applyValueColours.
    paintText(statics_[IDC_VOLUME], QColor(0, 0, 255));

    // The ladder's column headings (no action; in the standard layout faced in their columns'
    // colours), the cancel-all and the re-centre buttons.
    static constexpr int kHeadingIds[] = {258, 537, 267, 246, 284};
    // Matched by position with kHeadingIds and the captions from cHeading0 on, so a change to the
    // columns must touch all three.
    static constexpr int kHeadingBitmaps[] = {363, 362, 364, 365, 363};
    for (int i = 0; i < 5; ++i) {
        auto* heading = new basic::WnButton(basic::WnButton::PushButton, this);
        heading->setText(caption(cHeading0 + i));
        heading->setObjectName(QStringLiteral("button%1").arg(kHeadingIds[i]));
        heading->setFocusPolicy(Qt::NoFocus);
        if (standard_)
            heading->SetBitmap(HeadingBitmap(kHeadingBitmaps[i]));
        // The headings are created in both layouts so that headings_ has its five entries, but
        // layOut places them in the standard layout alone.
        heading->setVisible(standard_);
        headings_.push_back(heading);
    }
    // The side travels as the letter in wParam, and lParam carries the symbol box itself as a
    // pointer, not the chosen symbol.
    connect(addButton(IDC_CANCEL_BUY, caption(cPullBid), -1), &QPushButton::clicked, this,
            [this] { sendToHost(WM_TKT_CANCELSIDE, 'B', static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(symbol_))); });
    connect(addButton(IDC_CANCEL_SELL, caption(cPullOffer), -1), &QPushButton::clicked, this,
            [this] { sendToHost(WM_TKT_CANCELSIDE, 'S', static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(symbol_))); });
    QPushButton* recentre = addButton(IDC_RECENTRE, QString(), -1);
    recentre->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // Switching auto-roll on is what brings the ladder back to the centre, and the earlier state
    // is then restored. If it was on already, it is set once more and stays on.
    connect(recentre, &QPushButton::clicked, this, [this] {
        const bool was = GetAutoRoll();
        PutAutoRoll(true);
        if (!was)
            PutAutoRoll(false);
    });
}

// Each entry pairs a text row with the code kept as item data. The data types differ by list: the
// kind lists hold a character as int, and the time-in-force lists hold a QByteArray such as "ROD".
void TicketPanel::fillLists()
{
    const auto fill = [this](QComboBox* box, std::initializer_list<std::pair<int, QVariant>> items) {
        for (const auto& [row, data] : items)
            box->addItem(text(row), data);
        box->setCurrentIndex(0);
    };
    if (kind_ == kStock) {
        fill(tradingKindBox_, {{0, QVariant(int('C'))}, {1, QVariant(int('F'))}, {2, QVariant(int('D'))}});
        // The entry with code '7' has to stay in fourth place: it is tested by its data here and
        // by its index, kSellFirstKind, elsewhere.
        fill(orderKindBox_, {{3, QVariant(int('0'))}, {4, QVariant(int('1'))}, {5, QVariant(int('2'))}, {14, QVariant(int('7'))}});
        connect(tradingKindBox_, &QComboBox::activated, this, [this] { sendToHost(WM_TKT_RANGE); });
        connect(orderKindBox_, &QComboBox::activated, this, [this] {
            // Choosing the sell-first kind moves the side to sell, the counterpart of OnBuyRadio.
            // setChecked does not emit clicked, so the two handlers do not call each other.
            if (orderKindBox_->currentData().toInt() == '7' && buy_->isChecked()) {
                buy_->setChecked(false);
                sell_->setChecked(true);
            }
        });
    } else if (kind_ == kFutures) {
        fill(legModeBox_, {{0, QVariant(int(' '))}, {1, QVariant(int('2'))}});
        fill(positionKindBox_, {{2, QVariant(int('9'))}, {3, QVariant(int('1'))}, {15, QVariant(int('0'))}, {16, QVariant(int('2'))}});
        fill(timeInForceBox_, {{4, QVariant(QByteArray("ROD"))}, {5, QVariant(QByteArray("IOC"))}, {6, QVariant(QByteArray("FOK"))}});
        // The list is hidden from the user but still in use: OnSymbolSelect sets it from the
        // contract, and listsChosen requires it to have a selection.
        legModeBox_->hide();
        std::erase(rowWidgets_[1], legModeBox_);
    } else {
        fill(positionKindBox_, {{0, QVariant(int('9'))}, {1, QVariant(int('0'))}, {10, QVariant(int('1'))}});
        fill(timeInForceBox_, {{2, QVariant(QByteArray("ROD"))}, {3, QVariant(QByteArray("IOC"))}, {4, QVariant(QByteArray("FOK"))}});
    }
    // Agrees with createLadder, which starts the ladder with auto-roll off.
    autoRoll_->setChecked(false);
    buy_->setChecked(true);
}

// m_NumUp takes the low end of the range and m_NumDown the high end, whatever the names suggest.
// The spin starts at the low end. With a range of 1 to 99 and English texts, a futures panel shows
// "Lots1~99".
void TicketPanel::readLotRange()
{
    const KindRows& r = kRows[kind_];
    KtRegistry preset(u"Order\\PreSet");
    // The cast requires LotMarket to number its values in the same order as Kind.
    const LotRange range = ReadLotRange(preset, static_cast<LotMarket>(kind_));
    m_NumUp = range.low;
    m_NumDown = range.high;
    range_->setText(QStringLiteral("%1%2~%3").arg(text(r.lotLabel)).arg(m_NumUp).arg(m_NumDown));
    spin_->setRange(m_NumUp, m_NumDown);
    spin_->setPosition(m_NumUp);
}

// The chart is the visible widget, and ladder_ is the driver bound to its handle, through which
// the panel later controls it. The application type, quote source and click handler are set up
// only once Create has succeeded.
void TicketPanel::createLadder()
{
    chart_ = new plotrix::CDPlotrix(this);
    if (chart_->Create(u"A0001", true, QRect(2, 235, 300, 300), this, IDC_CHART)) {
        chart_->SetAppType(kLadderApp);
        chart_->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(m_pCtrl->quoteSite())));
        // The three arguments are handle, price and flags, in that order. An event with fewer is
        // ignored.
        chart_->events().on(plotrix::plotrixctrl::event::kItemCheck, [this](platform::Args a) {
            if (a.size() >= 3)
                OnItemCheck(a[0].toInt64(), a[1].toDouble(), static_cast<std::uint16_t>(a[2].toInt64()));
        });
    }
    chart_->show();
    if (ladder_.bind(plotrix::SnatchPriceAuxDriver::kClsid, chart_->GetHandle()))
        ladder_.put_AutoRoll(false);
}

// Standard layout: the control rows above the ladder; large print: the rows beside it, on
// its left. The cancel-all and re-centre buttons sit at the bottom in both.
void TicketPanel::layOut()
{
    const int w = width(), h = height();
    const int rowHeight = standard_ ? 26 : 40;
    const int blockWidth = standard_ ? w - 8 : 445;
    for (int row = 0; row < 7; ++row) {
        int x = 4;
        const int y = 4 + row * (rowHeight + 4);
        std::vector<QWidget*> shown;
        // isHidden is true for widgets hidden on purpose, not for those whose panel is not on
        // screen yet, so a layout before the first show still counts them. The spin keeps its
        // place in either case.
        for (QWidget* c : rowWidgets_[row])
            if (!c->isHidden() || c == spin_)
                shown.push_back(c);
        if (shown.empty())
            continue;
        int fixed = 0, flexible = 0;
        for (QWidget* c : shown) {
            if (qobject_cast<QComboBox*>(c) || c == range_)
                ++flexible;
            else if (c == lots_ || c == levels_ || c == gap_)
                fixed += (standard_ ? 44 : 70) + 4;
            else if (c == button(384) || c == button(385) || c == button(386))
                fixed += (standard_ ? 40 : 60) + 4;
            else
                fixed += (c == spin_ ? 18 : std::max(c->sizeHint().width(), c->minimumWidth())) + 4;
        }
        // In the standard layout with w = 308, blockWidth is 300. Stock row 1 has two lists and
        // nothing fixed, so each gets 300 / 2 - 4 = 146 and they start at x = 4 and x = 154. A
        // crowded row stops shrinking its lists at 40 and may run past the block.
        const int share = flexible ? std::max(40, (blockWidth - fixed) / flexible - 4) : 0;
        for (QWidget* c : shown) {
            int cw = c == spin_ ? 18
                     : (qobject_cast<QComboBox*>(c) || c == range_) ? share
                                                                     : std::max(c->sizeHint().width(), c->minimumWidth());
            if (c == lots_ || c == levels_ || c == gap_)
                cw = standard_ ? 44 : 70;
            else if (c == button(384) || c == button(385) || c == button(386))
                cw = standard_ ? 40 : 60;
            c->setGeometry(x, y, cw, rowHeight);
            x += cw + 4;
        }
        if (row == 5) {
            const QRect a = iconAnchor_->geometry();
            // Centres the 20-pixel icon in the row and lifts it by 5: it starts 2 pixels above the
            // label's top in the standard layout and 5 below it in large print.
            icon_->setGeometry(a.right() + 2, a.top() - 5 + (rowHeight - 20) / 2, 20, 20);
        }
    }
    const int buttonsTop = h - (standard_ ? 22 : 80);
    const int buttonsHeight = standard_ ? 20 : 60;
    // A QRect built from two points includes both corners, so the standard ladder is w - 4 wide
    // and the large one w - 580. In large print the minimum of 60 below applies to panels narrower
    // than 640.
    QRect ladder = standard_ ? QRect(QPoint(2, 235), QPoint(w - 3, h - 26))
                             : QRect(QPoint(455, 5), QPoint(w - 126, h - 89));
    if (ladder.width() < 60)
        ladder.setWidth(60);
    if (chart_)
        chart_->setGeometry(ladder);
    if (standard_) {
        // Integer division can leave up to 4 pixels uncovered on the right: a ladder 304 wide
        // gives headings of 60, or 300 together.
        const int hw = ladder.width() / 5;
        for (int i = 0; i < 5; ++i)
            headings_[std::size_t(i)]->setGeometry(ladder.left() + i * hw, ladder.top() - 22, hw, 20);
    }
    // The 52 leaves room for the 44-pixel re-centre button and the gaps. With w = 308, half is
    // 128, so the buttons start at 2, 132 and 262.
    const int half = (w - 52) / 2;
    button(IDC_CANCEL_BUY)->setGeometry(2, buttonsTop, half, buttonsHeight);
    button(IDC_CANCEL_SELL)->setGeometry(4 + half, buttonsTop, half, buttonsHeight);
    button(IDC_RECENTRE)->setGeometry(w - 46, buttonsTop, 44, standard_ ? 22 : buttonsHeight);
}

void TicketPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Keeps the size from the first resize, and later ones leave it alone.
    if (m_InitRect.isNull())
        m_InitRect = rect();
    layOut();
}

// Futures and options panels are enabled while shown and disabled by hideEvent while hidden. The
// stock panel's enabled state is not touched by either.
void TicketPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (kind_ != kStock)
        setEnabled(true);
}

void TicketPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (kind_ != kStock)
        setEnabled(false);
}

void TicketPanel::applyValueColours()
{
    paintText(statics_[IDC_OPEN], colourOf(m_OpenColor));
    paintText(statics_[IDC_HIGH], colourOf(m_HighColor));
    paintText(statics_[IDC_LOW], colourOf(m_LowColor));
}

std::int64_t TicketPanel::lots() const
{
    return TypedQuantity(lots_->text());
}

// Uses the same index source per kind as conditionsHold: the selected index for options, and
// FindComboItem for the others, whose box also accepts typed symbols.
_KT_SYMINFO* TicketPanel::currentRow() const
{
    return symRowAt(symbol_, kind_ == kOptions ? symbol_->currentIndex() : FindComboItem(symbol_));
}

// Handles a user's choice as well as repeated notices. With m_Rebind true it points the ladder and
// the host at the new row. With it false it skips that part and still sends WM_TKT_SYMSEL, so the
// host can refresh while the ladder stays as it is.
void TicketPanel::OnSymbolSelect()
{
    m_SymIndex = symbol_->currentIndex();
    _KT_SYMINFO* row = symRowAt(symbol_, m_SymIndex);
    if (!row) {
        // A notice that found no symbol leaves the next selection binding as usual.
        m_Rebind = true;
        return;
    }
    // Keeps the hidden leg list in line with the contract: index 1 for a spread, 0 otherwise.
    if (kind_ == kFutures)
        legModeBox_->setCurrentIndex(IsSpreadContract(row->Exch, row->sExch) ? 1 : 0);
    if (m_Rebind) {
        // Options give the ladder the hInfo2 handle and the others hInfo, passed as a list of one
        // that points into the row itself. The caption below is read through hInfo2 for all three
        // kinds.
        std::int64_t* list = kind_ == kOptions ? &row->hInfo2 : &row->hInfo;
        ladder_.SetSymList(list, 1);
        symbolAux_.put_Handle(row->hInfo2);
        m_pHost->setSymbolCaption(QString::fromStdU16String(symbolAux_.get_Symbol()) + QStringLiteral("\r\n") +
                                  QString::fromStdU16String(symbolAux_.get_Name()));
        m_pHost->BindSymbol(row->hInfo);
    }
    // The flag suppresses one call, so a caller that wants no rebinding must clear it just before
    // calling.
    m_Rebind = true;
    // The limit field may not have arrived yet when a symbol is chosen, so onBus sends the notice
    // once more when it has.
    if (kind_ != kOptions)
        m_FirstQuotePending = true;
    sendToHost(WM_TKT_SYMSEL, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(row)));
}

// Typing into an editable box does not move its index, so this selects the entry whose text equals
// the typed one, case included. The first of several equal entries wins, and without a match the
// index stays as it was.
void TicketPanel::selectExactMatch()
{
    const QString typed = symbol_->currentText();
    for (int i = 0; i < symbol_->count(); ++i)
        if (symbol_->itemText(i) == typed) {
            symbol_->setCurrentIndex(i);
            break;
        }
}

// Lists that belong to other kinds are null and are skipped. For the panel's own lists, an index
// of -1 means nothing is chosen.
bool TicketPanel::listsChosen() const
{
    for (const QComboBox* box : {tradingKindBox_, orderKindBox_, legModeBox_, positionKindBox_, timeInForceBox_})
        if (box && box->currentIndex() < 0)
            return false;
    return true;
}

// Covers the account, the lists and the symbol. The lot count is not tested here.
bool TicketPanel::conditionsHold() const
{
    if (!m_AccountReady || !listsChosen())
        return false;
    if (kind_ == kOptions)
        return symbol_->currentIndex() >= 0;
    return FindComboItem(symbol_) >= 0;
}

// Called after conditionsHold has failed. It repeats the account and list tests to find the cause,
// because conditionsHold returns a plain false.
void TicketPanel::reportMissing(int conditionsRow)
{
    // With the account and the lists chosen, what is missing is the commodity.
    if (m_AccountReady && listsChosen())
        ShowOrderCheck(this, OrderCheck::NoCommodity);
    else
        message(conditionsRow, false);
}

void TicketPanel::message(int row, bool warning)
{
    platform::messageBox(this, text(row).toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         warning ? platform::MB_ICONWARNING : platform::MB_OK);
}

// Runs for a click on the ladder. The login comes first, then typed text is matched to a list
// entry, since the symbol check after it looks at the box.
void TicketPanel::OnItemCheck(std::int64_t handle, double price, std::uint16_t flags)
{
    const KindRows& r = kRows[kind_];
    if (!COrdaxisApp::instance().loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    // WM_TKT_SEND carries no parameters, so the click's handle, price and flags are stored before
    // it is posted. A later logged-in click overwrites them even if its checks then fail.
    m_ClickHandle = handle;
    m_ClickPrice = price;
    m_ClickFlags = flags;
    if (kind_ != kOptions)
        selectExactMatch();
    if (!conditionsHold()) {
        reportMissing(r.conditions);
        return;
    }
    // A click with bit 0x40 set is refused under the sell-first kind. Row 15 tells the user that
    // day-trade buying is not supported.
    if (kind_ == kStock && (flags & 0x40) && orderKindBox_->currentIndex() == kSellFirstKind) {
        message(15, false);
        return;
    }
    // Posted rather than sent, so the ladder's event handler returns before the host works on the
    // order.
    postToHost(WM_TKT_SEND);
}

void TicketPanel::onLimitButton(bool up)
{
    if (!COrdaxisApp::instance().loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    // Limit-up is the buying button, which the sell-first kind does not allow. Limit-down goes on
    // to the ordinary checks.
    if (up && orderKindBox_->currentIndex() == kSellFirstKind) {
        message(15, false);
        return;
    }
    selectExactMatch();
    if (!conditionsHold()) {
        reportMissing(7);
        return;
    }
    // The posted message carries a pointer to one of these strings and is handled after this
    // method has returned. They must be static, as local arrays would be gone by then.
    static const char kUp[] = "M0", kDown[] = "D0";
    postToHost(WM_TKT_STOCKSEND, static_cast<platform::WPARAM>(reinterpret_cast<std::uintptr_t>(up ? kUp : kDown)));
}

// The options panel's sell button passes without a login (the window then sends as usual).
void TicketPanel::onMarketButton(bool buy)
{
    const KindRows& r = kRows[kind_];
    if ((buy || kind_ == kFutures) && !COrdaxisApp::instance().loggedIn) {
        ShowOrderCheck(this, OrderCheck::NotLoggedIn);
        return;
    }
    // The side is kept in a member because the posted message has no parameters. It must be set
    // before the post.
    m_MarketBuy = buy;
    if (kind_ == kFutures)
        selectExactMatch();
    if (!conditionsHold()) {
        reportMissing(r.conditions);
        return;
    }
    postToHost(kind_ == kFutures ? WM_TKT_FUTSEND : WM_TKT_OPTSEND);
}

// Buying does not go with the sell-first kind, so pressing the buy radio puts the order kind back
// to the first entry.
void TicketPanel::OnBuyRadio()
{
    if (kind_ == kStock && orderKindBox_->currentIndex() == kSellFirstKind)
        orderKindBox_->setCurrentIndex(0);
}

// Runs on each text change and keeps the host's number between 1 and 50: "12" is stored as 12,
// while "51", "0", "-" and an empty field become 1. The replaced text is selected, so the next
// digit typed overwrites the 1.
void TicketPanel::onSpreadEdit(QLineEdit* edit, bool levels)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    int kept = value;
    if (!ok || value <= 0 || value > 50) {
        kept = 1;
        if (edit->text() != QStringLiteral("1")) {
            // Without the blocker, setText would emit textChanged and enter this method again.
            const QSignalBlocker quiet(edit);
            edit->setText(QStringLiteral("1"));
        }
        edit->selectAll();
    }
    (levels ? m_pHost->m_SpreadLevels : m_pHost->m_SpreadGap) = kept;
}

// The state is read from the ladder driver. The panel keeps no copy of its own, and PutAutoRoll
// does not update the check box.
bool TicketPanel::GetAutoRoll() const
{
    return ladder_.get_AutoRoll();
}

void TicketPanel::PutAutoRoll(bool on)
{
    ladder_.put_AutoRoll(on);
}

void TicketPanel::SetSize(double price, std::int32_t lots, bool buy)
{
    ladder_.SetSize(price, lots, buy);
}

// Returns at once and leaves the message in the queue, so anything wParam points to must outlive
// the caller. Without a host window the message is dropped.
void TicketPanel::postToHost(platform::UINT msg, platform::WPARAM wParam)
{
    if (m_hHostWnd)
        platform::postMessage(m_hHostWnd, msg, wParam, 0);
}

// Waits until the host has handled the message, unlike postToHost. It too does nothing without a
// host window.
void TicketPanel::sendToHost(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (m_hHostWnd)
        platform::sendMessage(m_hHostWnd, msg, wParam, lParam);
}

// Goes to the quick-order window registered with the application, which is looked up on each call,
// and not to m_hHostWnd.
void TicketPanel::sendToWindow(platform::UINT msg)
{
    if (platform::HWND quick = COrdaxisApp::instance().quickOrderWindow)
        platform::sendMessage(quick, msg, 0, 0);
}

// For a bus event lParam is the address of the record, so a zero value is skipped. The record is
// handled before this returns, and no pointer to it is kept.
platform::LRESULT TicketPanel::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSEVENT && lParam)
        onBus(*reinterpret_cast<const platform::BusEvent*>(lParam));
    return 0;
}

void TicketPanel::onBus(const platform::BusEvent& record)
{
    // Looked up again for each record, as the user may have changed the box since the last one. If
    // no row matches, the record is dropped, including quotes for the ladder.
    m_SymIndex = kind_ == kOptions ? symbol_->currentIndex() : FindComboText(symbol_);
    _KT_SYMINFO* row = symRowAt(symbol_, m_SymIndex);
    if (!row)
        return;
    if (const auto* quote = quonda::quoteEvent(record)) {
        const std::int64_t registration = quote->hRegQuote;
        // The ladder hears about each quote, because it has registrations of its own besides the
        // panel's.
        ladder_.ItemChange(registration);
        // A registration of 0 means none, so the extra test stops an unset m_hRegQuote from
        // matching a quote that carries 0.
        if (registration == m_hRegQuote && registration != 0) {
            quoteAux_.put_Handle(registration);
            // NaN means the field has no value yet. The pending flag stays set until a quote
            // brings a number, then is cleared so the notice goes out once per selection.
            if (!std::isnan(quoteAux_.GetData(kLimitUpField)) && m_FirstQuotePending) {
                m_FirstQuotePending = false;
                sendToHost(WM_TKT_SYMSEL, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(row)));
            }
        }
    } else if (record.Type == BUS_ORD_REPORT || (kind_ != kStock && record.Type == BUS_ORD_REPORTSTATE)) {
        // An order report repeats the notice for the current symbol. Clearing the flag keeps the
        // ladder from being bound again to a symbol it already shows.
        m_Rebind = false;
        OnSymbolSelect();
    } else if (kind_ == kStock && record.Type == -1) {
        // The flag belongs to the shared application object, so the login checks in the other
        // panels fail from then on as well.
        COrdaxisApp::instance().loggedIn = false;
    }
}

// Reports loss of focus and consumes nothing. The event goes on to the base class, so the edit
// still gets its own focus handling.
bool TicketPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (kind_ != kOptions && watched == symbol_->lineEdit())
            sendToWindow(WM_TKT_ENDFIND);
        else if (kind_ == kOptions && watched == lots_)
            sendToWindow(WM_TKT_OPTRANGE);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ordaxis
