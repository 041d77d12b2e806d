// The strategy window's life: its controls and layout, its creation steps, its timer, its
// message window on the control's bus, its pages and log viewer, and its close.
#include "ordaxis/strategy/dlg_strategy_price.h"
#include "ordaxis/strategy/strategy_family.h"

#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/order-entry/dlg_quick_order.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/strategy/dlg_explain.h"
#include "ordaxis/strategy/dlg_move_close.h"
#include "ordaxis/strategy/dlg_query_stock.h"
#include "ordaxis/strategy/dlg_set_num.h"
#include "ordaxis/strategy/strategy_log.h"
#include "ordaxis/strategy/strategy_texts.h"
#include "ordaxis/windows/dialog_frame.h"
#include "ordaxis/windows/quick_sym_dlg.h"
#include "ordaxis/windows/quota_dlg.h"
#include "ordaxis/windows/strategy_log_dlg.h"

#include "basic/controls/dlg_items.h"
#include "basic/controls/kt_listctrl.h"
#include "platform/bus_record.h"
#include "platform/quote_notice_record.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace ordaxis {

namespace {

constexpr int kTimerMs = 1000;
constexpr int kLadderLeft = CDlgStrategyPrice::kLadderLeftEdge;
constexpr int kRowGap = 5;
constexpr int kLineHeight = 22;
constexpr int kReadyLightSize = 14;
// Where the help pages live: a deployment's own server, company and software code.
constexpr char16_t kHelpServer[] = u"https://www.tessel-terminal.example";
constexpr char16_t kCompanyId[] = u"TESSEL";
constexpr char16_t kSoftwareCode[] = u"TSL";

// One row per command that openPage knows. captionText is a number for text(); a null page stands
// for the announcement address instead of a named help document.
struct PageCommand {
    int command;
    int captionText;   // -1: no caption
    const char16_t* page;
};
constexpr PageCommand kPages[] = {{1015, 38, u"datasheet"}, {1016, 39, u"disclaimer"}, {1017, 40, u"risk"},
                                  {578, 41, u"memo"}, {256, -1, nullptr}};

QString qs(const std::u16string& s)
{
    return QString::fromStdU16String(s);
}

} // namespace

CDlgStrategyPrice::CDlgStrategyPrice(StrategyFamily& family, std::u16string number, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      family_(family),
      control_(family.control()),
      wnd_(std::make_unique<platform::MsgWnd>(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) {
          return onMessage(m, w, l);
      })),
      m_WindowNo(std::move(number))
{
    // Both text tables come first: buildControls takes its captions from m_Text, and OnInitDialog
    // writes its first log line from m_LogText and works on the widgets buildControls made.
    FillStrategyTexts(m_Text);
    FillStrategyLogTexts(m_LogText);
    setObjectName(QStringLiteral("CDlgStrategyPrice"));
    buildControls();
    OnInitDialog();
}

// Takes back by hand what OnInitDialog and later steps set up, while the message window and the
// control are still there. The helper dialogs go before DelHWnd because the symbol list holds the
// message window's handle, and the window leaves the family last.
CDlgStrategyPrice::~CDlgStrategyPrice()
{
    log_.flush();
    if (timerId_)
        killTimer(timerId_);
    m_QuoteAux.release();
    m_SymbolAux.release();
    if (m_hRegQuote != 0)
        control_.CloseSymbol(m_hRegQuote, 0xFFFF);
    m_hRegQuote = 0;
    m_pLogDlg.reset();
    m_pSetQuickSym.reset();
    m_pMoveClose.reset();
    m_pQueryStock.reset();
    m_pSetNum.reset();
    m_pExplain.reset();
    m_pWebPage.reset();
    m_pSymInfo.reset();
    m_pQuickOrder.reset();
    // The counterparts of addOrderSentListener and AddHWnd in OnInitDialog: without them the
    // control would keep the address and handle of a window that is gone.
    control_.removeOrderSentListener(this);
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    family_.forget(this);
}

platform::HWND CDlgStrategyPrice::messageWindow() const
{
    return wnd_->handle();
}

// The cast is needed because GetText is not const. A number without a text gives a null QString,
// which callers can test with isEmpty, as OnInitDialog does for the caption.
QString CDlgStrategyPrice::text(int n) const
{
    const char16_t* t = const_cast<KtLangText&>(m_Text).GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

QString CDlgStrategyPrice::logText(int n) const
{
    const char16_t* t = const_cast<KtLangText&>(m_LogText).GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

void CDlgStrategyPrice::message(const QString& text)
{
    log_.flush();
    COrdaxisApp::instance().sendMessageFlag = 1;
    platform::messageBox(this, text.toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
}

bool CDlgStrategyPrice::WriteLog(std::u16string_view text)
{
    log_.write({quonda::QuoteCtrlGetServerTime64(control_.quoteSite()), std::u16string(text)});
    return true;
}

// Shares the spare width equally among the widgets on top of their size hints: hints of 40, 60 and
// 50 in a width of 210 leave 60, so each gets 20 more and they become 60, 80 and 70 wide. When the
// hints need more than the width, extra is 0 and the row runs past its right end. The lower bound
// of 1 keeps an empty row from dividing by zero.
void CDlgStrategyPrice::placeRow(std::initializer_list<QWidget*> row, int left, int top, int width, int height)
{
    int needed = 0;
    for (const QWidget* w : row)
        needed += w->sizeHint().width();
    const int extra = std::max(0, width - needed) / std::max<int>(1, int(row.size()));
    int x = left;
    for (QWidget* w : row) {
        const int cx = w->sizeHint().width() + extra;
        w->setGeometry(x, top, cx, height);
        x += cx;
    }
}

QLabel* CDlgStrategyPrice::makeLabel(const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    return l;
}

QPushButton* CDlgStrategyPrice::makeButton(const QString& name, const QString& caption, std::function<void()> handler)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press the
    // one with the focus.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(handler));
    return b;
}

QRadioButton* CDlgStrategyPrice::makeRadio(const QString& name, const QString& caption)
{
    // Qt groups auto-exclusive radios by parent, and each one made here has the window as parent:
    // left exclusive, separate sets of radios would clear each other's marks.
    auto* r = new QRadioButton(caption, this);
    r->setObjectName(name);
    r->setAutoExclusive(false);   // the handlers set the check marks themselves
    return r;
}

QLineEdit* CDlgStrategyPrice::makeEdit(const QString& name, const QString& value)
{
    auto* e = new QLineEdit(value, this);
    e->setObjectName(name);
    return e;
}

// Null side texts mark a row without side captions: its leftSide and rightSide are left unset,
// which is why LayoutControls tests them before placing them.
void CDlgStrategyPrice::buildPositionRow(PositionRow& row, const QString& name, const QString& leftSide, const QString& rightSide)
{
    const auto value = [&](const QString& side) {
        QLabel* l = makeLabel(name + side, QStringLiteral("--"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    row.caption = makeLabel(name + QStringLiteral("Caption"));
    row.left = value(QStringLiteral("Left"));
    row.right = value(QStringLiteral("Right"));
    if (leftSide.isNull())
        return;   // the profit row: no side captions
    row.leftSide = makeLabel(name + QStringLiteral("LeftSide"), leftSide);
    row.rightSide = makeLabel(name + QStringLiteral("RightSide"), rightSide);
}

// Creates the widgets and wires them without placing them; LayoutControls does that at each
// resize. The lambdas capture this and look members up when they run, so the centre button may
// refer to ladder_ before it is created further down.
void CDlgStrategyPrice::buildControls()
{
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QStringLiteral("accounts"));
    // activated is emitted for the user's choice only, not for setCurrentIndex, so filling the box
    // does not set up an account; OnInitDialog calls OnAccountChange itself.
    connect(accounts_, &QComboBox::activated, this, [this](int index) { OnAccountChange(index); });
    // The commodity box: typing searches the symbol list under it; choosing an entry of its
    // own list sets that commodity up again.
    commodities_ = new QComboBox(this);
    commodities_->setObjectName(QStringLiteral("commodities"));
    commodities_->setEditable(true);
    // Without this, Enter would add the typed text as a new entry, one that carries no _KT_SYMINFO
    // address in its item data.
    commodities_->setInsertPolicy(QComboBox::NoInsert);
    commodities_->installEventFilter(this);
    commodities_->lineEdit()->installEventFilter(this);
    // textEdited, unlike textChanged, stays silent when the program sets the text, so showing a
    // chosen commodity does not start a search.
    connect(commodities_->lineEdit(), &QLineEdit::textEdited, this, [this] { OnCommodityEdit(); });
    connect(commodities_, &QComboBox::activated, this, [this](int index) {
        // The item data is read as the address of a _KT_SYMINFO, so entries are told apart by
        // pointer; choosing the current one again changes nothing.
        const auto* e = reinterpret_cast<const _KT_SYMINFO*>(commodities_->itemData(index).value<quintptr>());
        if (e && e == m_pCommodity)
            return;
        const _KT_SYMINFO* old = m_pCommodity;
        // By now the box already shows the new entry. If the user keeps the strategies, the loop
        // finds the old commodity by its address and selects it again; setCurrentIndex does not
        // emit activated, so the question is not asked twice.
        if (!leaveStrategies(true)) {
            for (int i = 0; i < commodities_->count(); ++i)
                if (reinterpret_cast<const _KT_SYMINFO*>(commodities_->itemData(i).value<quintptr>()) == old)
                    commodities_->setCurrentIndex(i);
            return;
        }
        OnCommodityChange();
    });
    ui_.treePick = makeButton("treePick", QStringLiteral("..."), [this] { OnPickFromTree(); });
    ui_.name = makeLabel("name");
    ui_.name->setAlignment(Qt::AlignCenter);
    const QString previous = dialogCaption(QStringLiteral("昨"), QStringLiteral("昨"), QStringLiteral("Prev"));
    buildPositionRow(ui_.cash, "cash", text(25), text(26));
    buildPositionRow(ui_.margin, "margin", previous, text(25));
    buildPositionRow(ui_.shortSale, "shortSale", previous, text(26));
    buildPositionRow(ui_.profit, "profit", QString(), QString());
    ui_.cash.caption->setText(dialogCaption(QStringLiteral("現"), QStringLiteral("现"), QStringLiteral("Cur")));
    ui_.profit.caption->setText(dialogCaption(QStringLiteral("損益"), QStringLiteral("损益"), QStringLiteral("P/L")));
    tradeKind_ = new QGroupBox(text(53), this);
    tradeKind_->setObjectName(QStringLiteral("tradeKind"));
    // Until a commodity is chosen the radios carry the futures captions, as the quantity label does.
    const int captions[] = {23, 21, 24, 51};
    const char* names[] = {"cashTrade", "marginTrade", "shortTrade", "dayTrade"};
    for (std::size_t i = 0; i < ui_.tradeKinds.size(); ++i) {
        ui_.tradeKinds[i] = makeRadio(names[i], text(captions[i]));
        connect(ui_.tradeKinds[i], &QAbstractButton::clicked, this, [this, i] { OnTradeKind(int(i)); });
    }
    ui_.quantityCaption = makeLabel("quantityCaption", text(60));
    quantity_ = makeEdit("quantity", QStringLiteral("1"));
    quantitySpin_ = new QSpinBox(this);
    quantitySpin_->setObjectName(QStringLiteral("quantitySpin"));
    quantitySpin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    connect(quantitySpin_, &QSpinBox::valueChanged, this,
            [this](int v) { quantity_->setText(QString::number(v)); });

    const QString headCaptions[] = {text(17), dialogCaption(QStringLiteral("委買"), QStringLiteral("委买"), QStringLiteral("Buy Ord")),
                                    dialogCaption(QStringLiteral("買量"), QStringLiteral("买量"), QStringLiteral("Bid Qty")),
                                    dialogCaption(QStringLiteral("價格"), QStringLiteral("价格"), QStringLiteral("Price")),
                                    dialogCaption(QStringLiteral("賣量"), QStringLiteral("卖量"), QStringLiteral("Ask Qty")),
                                    dialogCaption(QStringLiteral("委賣"), QStringLiteral("委卖"), QStringLiteral("Sell Ord")), text(17)};
    // headCaptions, columns, heads and totals share one left-to-right order, so a change in one
    // needs the same in the others and in the loop's count of 7. Index 3 is the price column,
    // whose total stays blank. The handlers are empty, so a click on these buttons does nothing.
    const char* columns[] = {"BuyStrategies", "BuyOrders", "Bids", "Price", "Asks", "SellOrders", "SellStrategies"};
    QPushButton** heads[] = {&ui_.heads.buyStrategies, &ui_.heads.buyOrders, &ui_.heads.bids, &ui_.heads.price,
                             &ui_.heads.asks, &ui_.heads.sellOrders, &ui_.heads.sellStrategies};
    QPushButton** totals[] = {&ui_.totals.buyStrategies, &ui_.totals.buyOrders, &ui_.totals.bids, &ui_.totals.price,
                              &ui_.totals.asks, &ui_.totals.sellOrders, &ui_.totals.sellStrategies};
    for (int i = 0; i < 7; ++i) {
        *heads[i] = makeButton(QStringLiteral("head") + columns[i], headCaptions[i], [] {});
        *totals[i] = makeButton(QStringLiteral("total") + columns[i], i == 3 ? QString() : QStringLiteral("0"), [] {});
    }
    ui_.centre = makeButton("centre", QStringLiteral("\u25ce"), [this] { ladder_->CentreOnLastPrice(); });
    centreOnQuote_ = new QCheckBox(dialogCaption(QStringLiteral("成交價置中"), QStringLiteral("成交价置中"), QStringLiteral("Centre on Last")), this);
    centreOnQuote_->setObjectName(QStringLiteral("centreOnQuote"));
    auto* topmost = new QCheckBox(dialogCaption(QStringLiteral("最上層顯示"), QStringLiteral("最上层显示"), QStringLiteral("Always on Top")), this);
    topmost->setObjectName(QStringLiteral("topmost"));
    ui_.topmost = topmost;
    // Changing a window flag makes Qt hide a visible window, so the state is read before and the
    // window shown again after. That brings a further showEvent, which the one-time steps there
    // allow for.
    connect(topmost, &QCheckBox::toggled, this, [this](bool on) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    });

    for (int i = 0; i < kQuickButtons; ++i) {
        ui_.quickSymbols[std::size_t(i)] =
            makeButton(QStringLiteral("quickSymbol%1").arg(i + 1), QStringLiteral("- -"), [this, i] { OnQuickSymbol(i); });
    }
    ui_.quickSetup = makeButton("quickSetup", dialogCaption(QStringLiteral("商品設定"), QStringLiteral("商品设定"), QStringLiteral("Symbols")),
                                [this] { OnQuickSymbolSetup(); });
    ui_.logViewer = makeButton("logViewer", dialogCaption(QStringLiteral("洗價記錄"), QStringLiteral("洗价记录"), QStringLiteral("Strategy Log")),
                               [this] { openLogViewer(); });
    ui_.holdings = makeButton("holdings", dialogCaption(QStringLiteral("庫存"), QStringLiteral("库存"), QStringLiteral("Holdings")),
                              [this] { OnHoldings(); });
    ui_.help = makeButton("help", dialogCaption(QStringLiteral("說明"), QStringLiteral("说明"), QStringLiteral("Help")), [this] { OnExplain(); });
    ui_.quickOrder = makeButton("quickOrder", dialogCaption(QStringLiteral("快速下單"), QStringLiteral("快速下单"), QStringLiteral("Quick Order")),
                                [this] { OnQuickOrderWindow(); });

    list_ = new basic::KtListCtrl(this);
    list_->setObjectName(QStringLiteral("ladder"));
    list_->controlId = IDC_LADDER;
    ladder_ = std::make_unique<StrategyLadder>(*list_);
    ladder_->deleteText = text(5);
    ui_.loading = makeLabel("loading", dialogCaption(QStringLiteral("載入中..."), QStringLiteral("加载中..."), QStringLiteral("Loading...")));
    ui_.loading->setAlignment(Qt::AlignCenter);
    ladder_->loadingLabel = ui_.loading;
    ladder_->bidTotalButton = ui_.totals.bids;
    ladder_->askTotalButton = ui_.totals.asks;
    ladder_->buyStrategyTotalButton = ui_.totals.buyStrategies;
    ladder_->sellStrategyTotalButton = ui_.totals.sellStrategies;
    // A repaint asked for while there is no book has no effect.
    ladder_->repaintStrategies = [this] {
        if (book_)
            repaintStrategies();
    };
    ladder_->centreOnQuote = [this] { return centreOnQuote_->isChecked(); };
    ladder_->commodityChosen = [this] { return m_hInfo != 0; };
    QFont ladderFont(QStringLiteral("arial"));
    ladderFont.setPixelSize(15);
    ladderFont.setWeight(QFont::Medium);
    list_->setFont(ladderFont);
    QFont loadingFont = ladderFont;
    loadingFont.setPixelSize(20);
    ladder_->loadingLabel->setFont(loadingFont);
    buildOrderControls();
    applyTextColours();
}

// The creation steps: log, registration, accounts, data-centre objects, quantity range, ladder,
// quick symbols, size, caption and order tag, the first account, the one-time notice, timer.
void CDlgStrategyPrice::OnInitDialog()
{
    applyLogoIcon(this);
    const std::string folder = StrategyLogFolder(control_.dataRoot());
    std::error_code ignored;
    std::filesystem::create_directory(folder, ignored);   // that level only: a missing parent stays missing
    std::u16string nameFormat = m_Text.GetText(42) ? m_Text.GetText(42) : u"";
    if (nameFormat.empty())
        nameFormat = u"Record_%s";   // a nameless log file would mix every window's lines
    log_.open(StrategyLogPath(control_.dataRoot(), nameFormat, quonda::QuoteCtrlGetServerTime64(control_.quoteSite()),
                              m_WindowNo));
    WriteLog(logText(0).toStdU16String());
    // From here on the control can send bus messages to the message window, which hands them to
    // onMessage; the destructor undoes it with DelHWnd.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    if (COrdaxisApp::instance().loggedIn)
        fillAccounts();
    m_SymbolAux.bind(control_.quoteSite());
    if (!m_pSymInfo) {
        m_pSymInfo = std::make_unique<Dlg_SymInfo>(control_, false, this);
        m_pSymInfo->notifyWindow = wnd_->handle();
        m_pSymInfo->hide();
    }
    createSmallDialogs();
    m_QuoteAux.bind(control_.quoteSite());
    LoadLotRanges();
    // Raising the range above the spin box's initial 0 moves its value, and valueChanged copies it
    // into the quantity edit: with a minimum of 5 the edit goes from 1 to 5.
    quantitySpin_->setRange(m_FutLotMin, m_FutLotMax);
    quantitySpin_->setValue(m_FutLotMin);
    book_->positionKind = '9';
    LoadQuickSymbols();
    resize(kInitialSize);
    move(0, 0);
    // The English table has no caption: a window without a title could not be told apart in the
    // window list, so an English interface gets a caption of its own.
    const QString caption = text(43).isEmpty() ? QStringLiteral("Strategy order (log no. %s)") : text(43);
    // replace works in place, so it is given a copy; the caption itself is const. %s becomes the
    // window's number, which is what tells several strategy windows apart.
    setWindowTitle(QString(caption).replace(QStringLiteral("%s"), qs(m_WindowNo)));
    // Window number 12, for instance, gives the tag 12S. The book gets the same tag, so the two
    // must change together.
    m_OrderTag = m_WindowNo + u"S";
    book_->orderTag = m_OrderTag;
    control_.addOrderSentListener(this);
    OnAccountChange(accounts_->currentIndex());
    // Only remembered here: the page itself waits for the first showEvent.
    noticeDue_ = family_.takeNotice();
    // setChecked emits toggled but not clicked, so OnTradeKind is not run by this.
    ui_.tradeKinds[0]->setChecked(true);
    OnKindRadio(kNoStrategy);   // the window starts in direct ordering
    timerId_ = startTimer(kTimerMs);
}

// Accounts of type F get caption 0, T and M accounts caption 46, and other types are left out of
// the box. Each item keeps the address of its account's copy in m_Accounts; the copies sit behind
// unique_ptr, so those addresses stay valid when the vector grows.
void CDlgStrategyPrice::fillAccounts()
{
    const AccountEventList& list = control_.kernel().AccountList;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETACCOUNTEVENT& a = *list.GetAt(i);
        const int prefix = a.AccountType == 'F' ? 0 : (a.AccountType == 'T' || a.AccountType == 'M') ? 46 : -1;
        if (prefix < 0)
            continue;
        m_Accounts.push_back(std::make_unique<tagSETACCOUNTEVENT>(a));
        accounts_->addItem(AccountLabel(text(prefix), a.BranchNo.view(), a.Account.view()),
                           QVariant::fromValue(reinterpret_cast<quintptr>(m_Accounts.back().get())));
    }
    accounts_->setCurrentIndex(accounts_->count() > 0 ? 0 : -1);
}

void CDlgStrategyPrice::applyTextColours()
{
    const auto colour = [](QLabel* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    const QColor red(255, 0, 0), green(0, 128, 0);
    for (QLabel* l : {ui_.cash.left, ui_.margin.left, ui_.margin.right, ui_.cash.leftSide, ui_.margin.leftSide, ui_.shortSale.leftSide})
        colour(l, red);
    for (QLabel* l : {ui_.cash.right, ui_.shortSale.left, ui_.shortSale.right, ui_.cash.rightSide, ui_.margin.rightSide, ui_.shortSale.rightSide})
        colour(l, green);
    colour(ui_.name, QColor(0, 205, 209));
    colour(ui_.mode, QColor(0, 0, 255));
    // Profit and loss: green for a loss, red otherwise; the dashes red on the long side and
    // green on the short side.
    for (QLabel* l : {ui_.profit.left, ui_.profit.right}) {
        const QString t = l->text().left(20);
        // The dashes are tested first because they too begin with a minus sign. So -350 turns
        // green and 1200 red, while -- takes its side's colour.
        colour(l, t == QStringLiteral("--") ? (l == ui_.profit.left ? red : green) : t.startsWith(u'-') ? green : red);
    }
}

void CDlgStrategyPrice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The least size the user may drag the window to, given to the native window once it is
    // shown. The window manager grows the window to it: the window takes that size here, about
    // its centre, so that it is placed within the screen at the size it will have (and a screen
    // smaller than that size bounds it).
    if (QWindow* native = windowHandle(); native && native->minimumSize() != kMinTrackSize) {
        native->setMinimumSize(kMinTrackSize);
        // With a least width of 900, say, a window 700 wide moves 100 to the left before it is
        // widened, so its centre stays where it was; heights go the same way. A dimension already
        // above the minimum is kept by expandedTo.
        const QSize grown = size().expandedTo(kMinTrackSize);
        move(pos() - QPoint((grown.width() - width()) / 2, (grown.height() - height()) / 2));
        resize(grown);
        basic::FitOnScreen(*this);
    }
    if (noticeDue_) {
        // Cleared before the page opens, so a later showEvent, such as the one after the
        // always-on-top box is toggled, does not open it again. asked is false: if the page cannot
        // load, nothing is said.
        noticeDue_ = false;
        openPage(578, false);
    }
}

void CDlgStrategyPrice::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CDlgStrategyPrice::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (m_pSymInfo && m_pSymInfo->isVisible())
        m_pSymInfo->PlaceUnder(commodities_);
    dockQuickOrder();
}

QRect CDlgStrategyPrice::readyLightRect() const
{
    const QRect last = ui_.quickSymbols.back()->geometry();
    // QRect::bottom is the last row inside the rectangle, hence the + 1. A last button at top 100
    // and 22 high has bottom 121, so the light starts at 127, 5 below the button's edge;
    // LayoutControls keeps a row free for it.
    return {last.left(), last.bottom() + 1 + 5, kReadyLightSize, kReadyLightSize};
}

void CDlgStrategyPrice::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The ready light: green while the stop items take input, red while a strategy order
    // the control accepted waits for its report.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = readyLightRect().adjusted(1, 1, -1, -1);
    painter.setPen(QColor(64, 64, 64));
    // Only the value 1 paints green; any other is red. Neither light is a widget, so a change of
    // m_ReadyLight or m_QuickOrderState shows only after a repaint.
    painter.setBrush(m_ReadyLight == 1 ? QColor(0, 192, 0) : QColor(224, 0, 0));
    painter.drawEllipse(r);
    // The companion's marker: lit blue while the quick-order window is open, grey otherwise.
    painter.setBrush(m_QuickOrderState == 3 ? QColor(0, 120, 215) : QColor(200, 200, 200));
    painter.drawEllipse(quickOrderMarkRect().adjusted(1, 1, -1, -1));
}

// Places the fixed-height blocks from the top down, each starting where the one before ended, and
// leaves the remaining height to the ladder. Horizontally the quick-symbol column is fixed, while
// the ladder side stretches with the window.
void CDlgStrategyPrice::LayoutControls()
{
    const int width = this->width();
    const int height = this->height();
    const int right = width - 5;
    // The quick-symbol column left of the ladder, with its setup, page and log buttons below.
    int y = 5;
    for (QAbstractButton* b : ui_.quickSymbols) {
        b->setGeometry(5, y, kLadderLeft - 10, kLineHeight);
        y += kLineHeight + 2;
    }
    y += kReadyLightSize + 5;   // the ready light's row
    for (QPushButton* b : {ui_.quickSetup, ui_.logViewer, ui_.holdings, ui_.help}) {
        y += 4;
        b->setGeometry(5, y, kLadderLeft - 10, kLineHeight);
        y += kLineHeight;
    }
    // The account box and the position panel above the ladder.
    const int accountsW = (right - kLadderLeft) / 2;
    accounts_->setGeometry(kLadderLeft, 5, accountsW, 24);
    commodities_->setGeometry(kLadderLeft + accountsW + 5, 5, right - kLadderLeft - accountsW - 5 - 29, 24);
    ui_.treePick->setGeometry(right - 24, 5, 24, 24);
    const int panelTop = 35;
    const int valueW = 70;
    int captionW = 60, sideW = 22;   // as wide as the widest caption of the column needs
    const PositionRow* rows[] = {&ui_.cash, &ui_.margin, &ui_.shortSale, &ui_.profit};
    for (const PositionRow* row : rows) {
        captionW = std::max(captionW, row->caption->fontMetrics().horizontalAdvance(row->caption->text()) + 2);
        for (const QLabel* side : {row->leftSide, row->rightSide})
            if (side)
                sideW = std::max(sideW, side->fontMetrics().horizontalAdvance(side->text()) + 2);
    }
    const int col1 = kLadderLeft + captionW, col2 = col1 + valueW + sideW + 5;
    for (int r = 0; r < 4; ++r) {
        const int top = panelTop + r * kLineHeight;
        rows[r]->caption->setGeometry(kLadderLeft, top, captionW, kLineHeight);
        rows[r]->left->setGeometry(col1, top, valueW, kLineHeight);
        rows[r]->right->setGeometry(col2, top, valueW, kLineHeight);
        if (rows[r]->leftSide) {
            rows[r]->leftSide->setGeometry(col1 + valueW + 3, top, sideW, kLineHeight);
            rows[r]->rightSide->setGeometry(col2 + valueW + 3, top, sideW, kLineHeight);
        }
    }
    const int nameLeft = col2 + valueW + sideW + 10;
    ui_.name->setGeometry(nameLeft, panelTop, std::max(right - nameLeft, 40), 2 * kLineHeight);
    ui_.topmost->setGeometry(nameLeft, panelTop + 2 * kLineHeight, std::max(right - nameLeft, 40), kLineHeight);
    // The trade-kind group, the quantity row.
    const int kindTop = panelTop + 4 * kLineHeight + kRowGap;
    tradeKind_->setGeometry(kLadderLeft, kindTop, right - kLadderLeft, 44);
    const int radioTop = kindTop + 15;
    placeRow({ui_.tradeKinds[0], ui_.tradeKinds[1], ui_.tradeKinds[2], ui_.tradeKinds[3]}, kLadderLeft + 5, radioTop,
             right - kLadderLeft - 10, 44 - 15 - 5);
    const int quantityTop = tradeKind_->geometry().bottom() + 1 + kRowGap;
    ui_.quantityCaption->setGeometry(kLadderLeft, quantityTop + 5, 50, kLineHeight);
    quantity_->setGeometry(kLadderLeft + 55, quantityTop, 80, 24);
    quantitySpin_->setGeometry(kLadderLeft + 135, quantityTop, 18, 24);
    ui_.quickOrder->setGeometry(right - 100, quantityTop, 100, 24);
    // The ladder between its column heads and totals.
    const int ordersBottom = layoutOrderControls(quantityTop + 24 + kRowGap, right);
    const int listTop = ordersBottom + kRowGap + kLineHeight;
    // The 50 at the bottom hold the totals row, 22 high, and the centre row that starts 27 below
    // the list and ends at 49. In a window too low for that the list keeps one line, and the rows
    // under it run past the bottom edge.
    const int listBottom = std::max(height - 50, listTop + kLineHeight);
    const int listWidth = right - kLadderLeft;
    list_->setGeometry(kLadderLeft, listTop, listWidth, listBottom - listTop);
    // The viewport is narrower than the list when a scroll bar takes part of it, and the columns
    // have to fit into what is left; listWidth stands in while the viewport has no width.
    const int w = list_->viewport()->width() > 0 ? list_->viewport()->width() : listWidth;
    // The four button columns (delete, cancel) are a 35th of the width each, but never narrower
    // than their caption; the others share what is left, a wide column four parts, a medium five.
    const QFontMetrics metrics(list_->font());
    const int buttonCaption = std::max(metrics.horizontalAdvance(ladder_->deleteText), metrics.horizontalAdvance(QStringLiteral("X")));
    const int narrowShare = std::max(w / 35, buttonCaption + 2 * basic::KtHeaderCtrl::kRecordTextInset + 2);
    // With w at 700 and captions that need no more than 20, narrowShare is 20 and rest 620. The
    // four wide and three medium columns make 4 * 4 + 3 * 5 = 31 parts of 20, so a wide one is 80
    // and a medium one 100, each less 2: the eleven columns come to 678.
    const int rest = std::max(w - 4 * narrowShare, 0);
    const int narrow = narrowShare - 2, wide = 4 * rest / 31 - 2, medium = 5 * rest / 31 - 2;
    const int widths[] = {narrow, wide, narrow, wide, medium, medium, medium, wide, narrow, wide, narrow};
    for (int c = 0; c < StrategyLadder::kColumnCount; ++c)
        list_->header().SetItemWidth(c, widths[c]);
    // The seven heads and totals split the width evenly and do not follow the eleven list columns;
    // the division can leave up to 6 pixels unused at the right.
    const int step = listWidth / 7;
    const auto heads = ui_.heads.leftToRight(), totals = ui_.totals.leftToRight();
    for (std::size_t i = 0; i < heads.size(); ++i) {
        heads[i]->setGeometry(kLadderLeft + int(i) * step, listTop - kLineHeight, step - 1, kLineHeight);
        totals[i]->setGeometry(kLadderLeft + int(i) * step, listBottom, step - 1, kLineHeight);
    }
    ladder_->loadingLabel->setGeometry(list_->geometry());
    // The centre button sits under the middle third of the blank total cell below the prices.
    const QRect underPrices = ui_.totals.price->geometry();
    ui_.centre->setGeometry(underPrices.left() + underPrices.width() / 3, listBottom + 27, underPrices.width() / 3, 22);
    centreOnQuote_->setGeometry(right - 120, listBottom + 27, 120, 22);
    // The ready light is painted under the last quick-symbol button rather than placed as a
    // widget, so it needs a redraw to follow.
    update();
}

// Placing the window beside the companion is queued, so it runs after the change of state has been
// dealt with; with the window as context the call is dropped if the window goes first.
void CDlgStrategyPrice::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        family_.setCurrent(this);   // the window the user works in is the current one
    // Maximised beside an open companion: the companion takes the screen's left edge and the
    // window the rest, as a normal window.
    if (event->type() == QEvent::WindowStateChange && isMaximized() && m_pQuickOrder)
        QMetaObject::invokeMethod(this, [this] { placeBesideCompanion(); }, Qt::QueuedConnection);
}

void CDlgStrategyPrice::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId_)
        OnTimer();
    else
        QDialog::timerEvent(event);
}

void CDlgStrategyPrice::OnTimer()
{
    if (!m_SymbolAux.object() || m_hInfo == 0)
        return;
    // OnPickFromTree points the same object at the picked commodity, so each tick sets the
    // window's own handle again before the session is read.
    m_SymbolAux.put_Handle(m_hInfo);
    m_InTrading = readSession();
}

// sessionReader_, when set, takes the place of the symbol object. Otherwise the answer is for the
// handle last given to m_SymbolAux, so the caller sets it first, as OnTimer does.
bool CDlgStrategyPrice::readSession() const
{
    return sessionReader_ ? sessionReader_() : m_SymbolAux.IsInTrading();
}

// Esc and Enter close the window like its close button: a window never hides without giving
// its number back and clearing its strategies.
void CDlgStrategyPrice::reject()
{
    close();
}

void CDlgStrategyPrice::accept()
{
    close();
}

void CDlgStrategyPrice::closeEvent(QCloseEvent* event)
{
    // Not the dialog's own close, which would only reject (hide) the window.
    event->accept();
    OnClose();
}

void CDlgStrategyPrice::OnClose()
{
    // A second close request finds the flag set and leaves, so the strategies are not cleared and
    // the number not given back twice.
    if (closing_)
        return;
    closing_ = true;
    hide();
    WriteLog((logText(16) + logText(7)).toStdU16String());
    DeleteAllStrategies();
    WriteLog((logText(16) + logText(8)).toStdU16String());
    closeQuickOrder();
    // Stays last, so the number goes back only once the strategies are cleared and the companion
    // is closed.
    family_.giveBack(m_WindowNo);
}

void CDlgStrategyPrice::DeleteAllStrategies()
{
    book_->DeleteAllStrategies();
}

// Builds the page window hidden, connects the browser's events and only then navigates, so no
// event is missed. The window appears at the first completed navigation; a failure removes it
// through pageFailed, which tells the user only if asked is true. One page is kept at a time.
void CDlgStrategyPrice::openPage(int command, bool asked)
{
    const PageCommand* page = nullptr;
    for (const PageCommand& p : kPages)
        if (p.command == command)
            page = &p;
    if (!page)
        return;
    m_pWebPage.reset();
    m_pWebPage = std::make_unique<CQuotaDlg>(this);
    CQuotaDlg* window = m_pWebPage.get();
    window->setWindowTitle(page->captionText >= 0 ? text(page->captionText) : QString());
    std::u16string address = kHelpServer;
    if (page->page)
        address += u"/help/document.phtml?str=compid=" + std::u16string(kCompanyId) + u",softn=" + kSoftwareCode +
                   u",page=" + page->page;
    else
        address += u"/help/announce/ann_2019100201";
    platform::EventSinkMap& events = window->explorer().events();
    events.on(platform::DISPID_WB_NAVIGATECOMPLETE2, [this, window](platform::Args) {
        // Later navigations inside an open window must not move it back to the centre.
        if (window->isVisible())
            return;
        window->show();
        centreOnWindow(*window);
        window->raise();
    });
    // The window goes after the browser's call has returned.
    events.on(platform::DISPID_WB_NAVIGATEERROR, [this, window, asked](platform::Args) {
        // By the time this runs another page may have replaced the window, which is why pageFailed
        // only compares the pointer and never reads through it.
        QTimer::singleShot(0, this, [this, window, asked] { pageFailed(window, asked); });
    });
    window->Navigate(qs(address));
    // Without a browser neither event would come, so the failure is handled directly. No browser
    // call is running here, and window is not used after this, since pageFailed destroys it.
    if (!window->explorer().hasBrowser())
        pageFailed(window, asked);   // no page engine: nothing can load
}

void CDlgStrategyPrice::pageFailed(const QWidget* page, bool asked)
{
    if (page != m_pWebPage.get())
        return;   // a newer page took its place
    m_pWebPage.reset();
    if (asked)
        platform::messageBox(this, text(kPageUnavailableText).toStdU16String(),
                             COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption), platform::MB_OK | platform::MB_ICONWARNING);
}

QWidget* CDlgStrategyPrice::webPage() const
{
    return m_pWebPage.get();
}

// Centres the dialog over the window, then shifts it as needed to stay within the screen's
// available area, which leaves out the task bar. Only the position is set; the size stays.
void CDlgStrategyPrice::centreOnWindow(QWidget& dialog) const
{
    QRect placed = dialog.rect();
    placed.moveCenter(geometry().center());
    if (const QScreen* on = screen())
        placed.moveTopLeft(basic::KeptInside(placed, on->availableGeometry()));
    dialog.move(placed.topLeft());
}

void CDlgStrategyPrice::openLogViewer()
{
    m_pLogDlg.reset();
    m_pLogDlg = std::make_unique<CStrategyLogDlg>(control_, this);
    m_pLogDlg->show();
    centreOnWindow(*m_pLogDlg);
}

platform::LRESULT CDlgStrategyPrice::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The command number sits in the low 16 bits of wParam, so the rest is masked off. With the
    // symbol list hidden the message falls through and nothing happens.
    if (msg == WM_COMMAND && (wParam & 0xFFFF) == COrdaxisApp::kCmdDown && m_pSymInfo &&
        m_pSymInfo->isVisible()) {
        m_pSymInfo->activateWindow();   // the Down key leads from the commodity box into the list
        m_pSymInfo->list()->setFocus();
        return 0;
    }
    if (msg == platform::WM_BUSEVENT && lParam)
        OnBusEvent(*reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)));
    else if (msg == CSetQuickSym::WM_RELOAD_QUICKSYM)
        LoadQuickSymbols();
    else if (msg == WM_SYM_PICKED)
        OnSymbolPicked();
    return 0;
}

void CDlgStrategyPrice::OnBusEvent(const platform::BusEvent& record)
{
    if (const auto* quote = quonda::quoteEvent(record)) {
        // A quote for another registration ends here and is not passed on. Zero is ruled out
        // because m_hRegQuote is 0 while nothing is registered, and the two would match.
        if (quote->hRegQuote != 0 && quote->hRegQuote == m_hRegQuote)
            OnQuote();
    } else if (record.Type == BUS_ORD_RISKLIST1 || record.Type == BUS_ORD_RISKLIST2) {
        ShowPosition();
        refillTrailingClose();
    } else if (const auto* notice = record.Type == platform::BUS_QUOTENOTICE
                                      ? platform::busRecord<platform::QuoteNoticeRecord>(record)
                                      : nullptr) {
        if (notice->MainType == 9 && notice->SubType == 16)
            LoadQuickSymbols();   // the basics are in: the quick symbols' names can be read
    } else {
        OnOrderBusEvent(record);
    }
}

// Sets the handle before each read, so the value is for the window's registered commodity whatever
// m_QuoteAux was pointed at before.
double CDlgStrategyPrice::quoteField(std::int16_t field) const
{
    m_QuoteAux.put_Handle(m_hRegQuote);
    return m_QuoteAux.GetData(field);
}

// A quote of the commodity: the five levels always; the marking, the strategies and the profit
// and loss only when the last price's text changed. The strategies come before the five levels,
// so an order they fire goes out before the window redraws the volumes.
void CDlgStrategyPrice::OnQuote()
{
    const QuoteFieldReader read = [this](std::int16_t f) { return quoteField(f); };
    const bool moved = ladder_->ApplyLastPrice(read, m_PriceSteps);
    if (moved) {
        // Decimals and last price go into the book before Evaluate, so that the strategies run
        // with the new price and not the one before.
        book_->decimals = m_Decimals;
        book_->setLastPrice(ladder_->lastPrice());
        // Lives to the end of this block, so it covers Evaluate and is gone before the five levels
        // are refreshed.
        const StrategyLogFile::Hold pass(log_);
        book_->Evaluate(ladder_->lastPrice());
    }
    ladder_->RefreshFiveLevels(read);
    if (!moved)
        return;
    const double price = currentPrice();
    if (m_pAccount && m_pAccount->AccountType == 'F') {
        // The price is stored in the position first, since ShowFutureProfit is given the whole
        // position. Long goes to the left label and short to the right, each with a flag that says
        // whether its open interest is other than zero.
        m_FuturePosition.lastPrice = price;
        ShowFutureProfit(m_FuturePosition, ui_.profit.left, m_FuturePosition.OILongToday != 0);
        ShowFutureProfit(m_FuturePosition, ui_.profit.right, m_FuturePosition.OIShortToday != 0);
    } else if (m_pAccount) {
        m_StockPosition.lastPrice = price;
        ShowStockProfit(m_StockPosition, ui_.profit.left, m_StockPosition.BuyStockBalanceToday / 1000 != 0);
        ShowStockProfit(m_StockPosition, ui_.profit.right, m_StockPosition.SellStockBalanceToday / 1000 != 0);
    }
    // Comes after the labels have their new text, because the profit colours are chosen from it.
    if (m_pAccount)
        applyTextColours();
}

} // namespace ordaxis
