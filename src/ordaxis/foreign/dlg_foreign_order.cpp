// The ticket's window: its controls, initialisation, painting and colours, the side, the bus
// records and the quote of the chosen commodity.
#include "ordaxis/foreign/dlg_foreign_order.h"

#include "basic/controls/draw_button.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/foreign/button_looks.h"
#include "ordaxis/foreign/field_checks.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/foreign/form_builder.h"
#include "ordaxis/foreign/immediate_back.h"
#include "ordaxis/foreign/oco_order.h"
#include "ordaxis/foreign/price_rules.h"
#include "ordaxis/windows/caption_fit.h"
#include "ordaxis/windows/dialog_frame.h"
#include "ordaxis/windows/quick_sym_dlg.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/gdi.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace ordaxis {

using foreign::ByLanguage;

namespace {

// The quote fields the ticket reads.
enum : std::int16_t { kFieldLast = 4, kFieldReference = 5, kFieldBuy = 6, kFieldSell = 7, kFieldChange = 18 };


using foreign::ButtonLook;
using foreign::kChosenSide;
using Look = ButtonLook;
// The offered looks are for the side that is not chosen: raised and enabled, so that it can be
// clicked, where kChosenSide is sunken and disabled.
constexpr Look kBuyOffered{platform::rgb(229, 237, 248), platform::rgb(180, 205, 238), platform::rgb(0, 0, 0),
                           platform::edge::Raised, true};
constexpr Look kSellOffered{platform::rgb(255, 233, 255), platform::rgb(255, 177, 255), platform::rgb(0, 0, 0),
                            platform::edge::Raised, true};

void apply(basic::DrawButton* button, const Look& look)
{
    foreign::ApplyLook(button, look);
}

// The quick commodities share the table's width equally; the last, one-pixel column takes what
// the division leaves. Again after the captions widened the table.
void spreadQuickCells(QTableWidget& table, int columns)
{
    // Both frame edges and the one-pixel last column come off before the division. A table 300
    // pixels wide with a frame of 1 and four columns would give (300 - 2 - 1) / 4 = 74 pixels a
    // cell.
    const int cellWidth = (table.width() - 2 * table.frameWidth() - 1) / columns;
    for (int c = 0; c < columns; ++c)
        table.setColumnWidth(c, cellWidth);
    table.setColumnWidth(columns, 1);
}

} // namespace

// The order of the steps matters. The texts are filled first because buildControls() asks for
// column titles, and the message window exists before OnInitDialog() registers its handle with the
// control. The window is shown last, when its fields are filled and its placement restored.
DlgForeignOrder::DlgForeignOrder(COrdaxisCtrl& control, bool normalSize)
    : control_(control), normal_(normalSize)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Closing only hides the ticket; the object, its quote registration and its message window
    // live on until the owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    KtFillTexts(texts_, foreign::kTicketTexts);
    wnd_ = std::make_unique<DialogWindow>(
        this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM l) { return onMessage(msg, w, l); });
    buildControls();
    OnInitDialog();
    show();
}

// The message window is still alive when its handle is taken off the control's list, so the handle
// given to DelHWnd is the one AddHWnd received. A registration of 0 means that no symbol is open
// and there is nothing to close. The owned windows are destroyed here, while the ticket's other
// members still exist.
DlgForeignOrder::~DlgForeignOrder()
{
    SaveDlgPlacement(this, normal_ ? u"ForeignOrder1" : u"ForeignOrder2");
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    if (registration_)
        control_.CloseSymbol(registration_, 0xFFFF);
    registration_ = 0;
    oco_.reset();
    quickEditor_.reset();
    immediate_.reset();
}

platform::HWND DlgForeignOrder::messageWindow() const
{
    return wnd_->handle();
}

QString DlgForeignOrder::text(int n) const
{
    return QString::fromUtf16(const_cast<KtLangText&>(texts_).GetText(n));
}

// Places are given in the template's units and converted by the form builder. The signals are
// connected at the end, so setting up the controls runs none of the handlers; enabled states and
// colours follow in OnInitDialog().
void DlgForeignOrder::buildControls()
{
    setWindowTitle(ByLanguage(u"Foreign Trade", u"国际交易", u"國際交易"));
    const foreign::FormBuilder form(this, normal_ ? 10 : 17);
    setFixedSize(form.at(0, 0, 334, 243).size());
    font_ = foreign::FieldFont(normal_ ? 18 : 28);

    auto place = [&form](QWidget* w, int x, int y, int width, int height) { return form.place(w, x, y, width, height); };
    auto pushButton = [&form](const QString& caption, int x, int y, int width, int height) {
        return form.pushButton(caption, x, y, width, height);
    };
    auto edit = [&](int x, int y, int height, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setFont(font_);
        e->setAlignment(Qt::AlignCenter);
        e->setReadOnly(readOnly);
        // Placed before the margin is set, because the margin is worked out from the height in
        // pixels that place() gives the field.
        place(e, x, y, 52, height);
        // The text sits a sixth of the field's height lower.
        e->setTextMargins(0, qRound(e->height() / 6.0), 0, 0);
        return e;
    };
    auto centredLabel = [&form](int x, int y, int width, int height) {
        return form.label(QString(), x, y, width, height, true);
    };
    auto drawButton = [&form](const QString& caption, int x, int y, int width, int height) {
        return form.drawButton(caption, x, y, width, height);
    };

    place(new QLabel(ByLanguage(u"Account", u"帐号", u"帳號"), this), 8, 6, 26, 10);
    accounts_ = new QComboBox(this);
    place(accounts_, 34, 5, 95, 13);
    keyboard_ = pushButton(ByLanguage(u"Keyboard Set", u"键盘设定", u"鍵盤設定"), 137, 4, 60, 13);
    reportsButton_ = pushButton(ByLanguage(u"Report", u"即时回报", u"即時回報"), 221, 4, 52, 15);
    positionsButton_ = pushButton(ByLanguage(u"Position", u"即时部位", u"即時部位"), 274, 4, 52, 15);
    classTree_ = new QTreeWidget(this);
    classTree_->setHeaderHidden(true);
    classTree_->setRootIsDecorated(true);
    place(classTree_, 6, 24, 102, 113);
    symbols_ = new QTreeWidget(this);
    symbols_->setRootIsDecorated(false);
    symbols_->setColumnCount(2);
    symbols_->setHeaderLabels({text(kCode), text(kName)});
    symbols_->setSelectionBehavior(QAbstractItemView::SelectRows);
    place(symbols_, 6, 140, 102, 99);

    takeButtons_[0] = pushButton(ByLanguage(u"Bid", u"买入价", u"買入價"), 113, 24, 52, 14);
    takeButtons_[1] = pushButton(ByLanguage(u"Ask", u"卖出价", u"賣出價"), 167, 24, 52, 14);
    takeButtons_[2] = pushButton(ByLanguage(u"Last", u"成交价", u"成交價"), 221, 24, 52, 14);
    changeTitle_ = edit(275, 24, 14, true);
    // The columns are 54 units apart, a field of 52 and a gap of 2, which gives 113, 167 and 221.
    // The order buy, sell, last is shared by takeButtons_, prices_ and the arrays in showQuote().
    for (int i = 0; i < 3; ++i)
        prices_[i] = edit(113 + 54 * i, 39, 15, true);
    change_ = edit(275, 39, 15, true);

    typeLabel_ = new QLabel(ByLanguage(u"Trade Type", u"交易类型", u"交易類型"), this);
    place(typeLabel_, 113, 58, 52, 10);
    tradeTypes_ = new QComboBox(this);
    place(tradeTypes_, 167, 56, 52, 13);
    conditions_ = new QComboBox(this);
    place(conditions_, 221, 56, 52, 13);
    takePrice_ = new QCheckBox(ByLanguage(u"Price on Click", u"点击带价", u"點擊帶價"), this);
    place(takePrice_, 275, 56, 51, 10);

    const char* counts[] = {"1", "5", "10", "100", "500"};
    const int countX[] = {113, 131, 149, 113, 141}, countY[] = {71, 71, 71, 86, 86}, countW[] = {16, 16, 16, 25, 24};
    for (int i = 0; i < 5; ++i)
        quantityButtons_[i] = pushButton(QString::fromLatin1(counts[i]), countX[i], countY[i], countW[i], 14);
    codeLabel_ = centredLabel(167, 73, 47, 11);
    nameLabel_ = centredLabel(221, 73, 47, 11);
    limitLabel_ = centredLabel(167, 89, 47, 11);
    limitLabel_->setText(ByLanguage(u"Limit Price", u"限价", u"限價"));
    stopLabel_ = centredLabel(221, 89, 47, 11);
    stopLabel_->setText(ByLanguage(u"Stop Loss/Trigger", u"止损/触发", u"止損/觸發"));
    buyButton_ = drawButton(ByLanguage(u"Buy", u"买进", u"買進"), 275, 72, 52, 27);
    sellButton_ = drawButton(ByLanguage(u"Sell", u"卖出", u"賣出"), 275, 108, 52, 27);
    // Indices 0 to 2 step up and 3 to 5 step down, in the order quantity, limit, stop. The
    // connections below and button() rely on this layout.
    for (int i = 0; i < 3; ++i) {
        steppers_[i] = pushButton(QString::fromUtf16(u"▲"), 113 + 54 * i, 102, 52, 11);
        steppers_[i + 3] = pushButton(QString::fromUtf16(u"▼"), 113 + 54 * i, 128, 52, 11);
    }
    quantity_ = edit(113, 113, 15, false);
    limit_ = edit(167, 113, 15, false);
    stop_ = edit(221, 113, 15, false);
    ocoButton_ = drawButton(ByLanguage(u"Either-Or (OCO)", u"二选一交易(OCO)", u"二選一交易(OCO)"), 113, 140, 107, 28);
    sendButton_ = drawButton(ByLanguage(u"Send", u"送单", u"送單"), 222, 140, 105, 28);
    groups_ = new QComboBox(this);
    place(groups_, 114, 171, 54, 13);
    setButton_ = pushButton(ByLanguage(u"Set", u"设定", u"設定"), 170, 170, 45, 14);
    quick_ = new QTableWidget(kQuickRows, kQuickColumns + 1, this);
    quick_->horizontalHeader()->hide();
    quick_->verticalHeader()->hide();
    quick_->setShowGrid(true);
    quick_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cells are neither selected nor focused, yet cellClicked still arrives. A click on a quick
    // commodity therefore leaves the keyboard focus in the field being typed in.
    quick_->setSelectionMode(QAbstractItemView::NoSelection);
    quick_->setFocusPolicy(Qt::NoFocus);
    quick_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quick_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quick_->verticalHeader()->setDefaultSectionSize(32);
    place(quick_, 114, 186, 213, 52);
    spreadQuickCells(*quick_, kQuickColumns);

    typeLabel_->setAttribute(Qt::WA_TranslucentBackground);

    // This follows the current item, so the arrow keys choose a class as a click does. Qt passes
    // null when no item is current.
    connect(classTree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { chooseClass(item); });
    connect(symbols_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { chooseListRow(symbols_->indexOfTopLevelItem(item)); });
    connect(quick_, &QTableWidget::cellClicked, this, [this](int row, int column) { chooseQuickCell(row, column); });
    // The signal also fires when code changes the index, not only when the user picks a group.
    connect(groups_, &QComboBox::currentIndexChanged, this, [this] { OnQuickSymChange(); });
    for (int i = 0; i < 3; ++i)
        connect(takeButtons_[i], &QPushButton::clicked, this,
                [this, i] { takePrice(i == 0 ? IDC_TAKE_BUY : i == 1 ? IDC_TAKE_SELL : IDC_TAKE_LAST); });
    // The count is read from the button's caption and replaces the quantity. As setText() emits
    // textChanged, onQuantityChanged() runs just as it does for typed text.
    for (int i = 0; i < 5; ++i)
        connect(quantityButtons_[i], &QPushButton::clicked, this,
                [this, i] { quantity_->setText(quantityButtons_[i]->text()); });
    connect(steppers_[0], &QPushButton::clicked, this, [this] { stepQuantity(true); });
    connect(steppers_[3], &QPushButton::clicked, this, [this] { stepQuantity(false); });
    connect(steppers_[1], &QPushButton::clicked, this, [this] { stepLimit(1); });
    connect(steppers_[4], &QPushButton::clicked, this, [this] { stepLimit(-1); });
    connect(steppers_[2], &QPushButton::clicked, this, [this] { stepStop(1); });
    connect(steppers_[5], &QPushButton::clicked, this, [this] { stepStop(-1); });
    connect(buyButton_, &QAbstractButton::clicked, this, [this] { selectSide(true); });
    connect(sellButton_, &QAbstractButton::clicked, this, [this] { selectSide(false); });
    connect(sendButton_, &QAbstractButton::clicked, this, [this] { OnSend(); });
    connect(ocoButton_, &QAbstractButton::clicked, this, [this] { OnOco(); });
    connect(reportsButton_, &QPushButton::clicked, this, [this] { OnImmediate(IDC_REPORTS); });
    connect(positionsButton_, &QPushButton::clicked, this, [this] { OnImmediate(IDC_POSITIONS); });
    connect(conditions_, &QComboBox::currentIndexChanged, this, [this] { onConditionChanged(); });
    connect(quantity_, &QLineEdit::textChanged, this, [this] { onQuantityChanged(); });
    connect(limit_, &QLineEdit::textChanged, this, [this] { onLimitChanged(); });
    connect(setButton_, &QPushButton::clicked, this, [this] {
        // The old editor is destroyed before the new one is built; assigning alone would construct
        // the second while the first still existed.
        quickEditor_.reset();
        quickEditor_ = std::make_unique<CSetQuickSym>(control_, normal_ ? CSetQuickSym::IDD : CSetQuickSym::IDD_NARROW,
                                                      this);
        // The editor calls this back to have the ticket reload its quick commodities and show the
        // chosen group again.
        quickEditor_->setRefreshers([this] {
            LoadQuickSym();
            OnQuickSymChange();
        }, {});
        quickEditor_->initialise();
        quickEditor_->exec();
    });
}

// Brings the built controls to their starting state. It needs the message window and all the
// controls, and it binds the quote drivers before the class tree is built from the quote data.
void DlgForeignOrder::OnInitDialog()
{
    applyLogoIcon(this);
    fillAccounts(COrdaxisApp::instance().loggedIn);
    tradeTypes_->setEnabled(false);
    conditions_->setEnabled(false);
    changeTitle_->setEnabled(false);
    changeTitle_->setText(text(kUpsDowns));
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    qtegrpAux_.bind(control_.quoteSite());
    symbolAux_.bind(control_.quoteSite());
    quoteAux_.bind(control_.quoteSite());
    buildClassTree();
    stopLabel_->setEnabled(false);
    codeLabel_->clear();
    nameLabel_->clear();
    keyboard_->setEnabled(false);
    // The ticket opens with Buy shown as chosen and Sell on offer.
    apply(buyButton_, kChosenSide);
    apply(sellButton_, kSellOffered);
    apply(sendButton_, COrdaxisApp::instance().loggedIn ? foreign::kSendLook : foreign::kSendOff);
    apply(ocoButton_, foreign::kOcoOff);
    // The stop price and its two steppers start disabled together, matching the stop label and the
    // OCO button above.
    for (QWidget* w : {static_cast<QWidget*>(stop_), static_cast<QWidget*>(steppers_[2]),
                       static_cast<QWidget*>(steppers_[5])})
        w->setEnabled(false);
    FitCaptions(*this);   // the English captions are longer than the template's places
    spreadQuickCells(*quick_, kQuickColumns);
    // Restored after the captions were fitted, so the saved placement meets a form that already
    // has its final width.
    RestoreDlgPlacement(this, normal_ ? u"ForeignOrder1" : u"ForeignOrder2");
    LoadQuickSym();
    OnQuickSymChange();
    immediate_ = std::make_unique<CImmediateBack>(control_, control_.bus().orderPanel() != 0, this);
}

// Rebuilds the account list and sets the look of Send for the login state. It runs at start-up, on
// a logout with false and on an account refresh with true, so it always starts from an empty list.
void DlgForeignOrder::fillAccounts(bool loggedIn)
{
    // The list and the copies are emptied together, since each list item carries an index into
    // accountCopies_.
    accounts_->clear();
    accountCopies_.clear();
    apply(sendButton_, loggedIn ? foreign::kSendLook : foreign::kSendOff);
    if (loggedIn) {   // the control is connected and logged in
        // Only accounts of type 'S' are taken. They are copied, so the ticket does not hold
        // pointers into the kernel's list.
        const AccountEventList& list = control_.kernel().AccountList;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetAt(i)->AccountType == 'S')
                accountCopies_.push_back(*list.GetAt(i));
        // Each item keeps its index in accountCopies_ as data, because the sort below moves rows.
        // If copy 0 reads "B-2" and copy 1 reads "A-1", row 0 shows "A-1" and its data is still 1;
        // the row number would lead to the wrong account.
        for (std::size_t i = 0; i < accountCopies_.size(); ++i)
            accounts_->addItem(QString::fromStdU16String(platform::toWide(accountCopies_[i].BranchNo.view())) +
                                   QLatin1Char('-') +
                                   QString::fromStdU16String(platform::toWide(accountCopies_[i].Account.view())),
                               static_cast<int>(i));
        accounts_->model()->sort(0);   // a sorted list
        if (accountCopies_.empty())
            platform::messageBox(this, text(kNoAccount).toStdU16String(), COrdaxisApp::instance().Text(0),
                                 platform::MB_OK);
    }
    // The first account in sorted order is chosen, or -1, no choice, when the list is empty.
    accounts_->setCurrentIndex(accounts_->count() ? 0 : -1);
}

// Leads from a control number to its text box, and gives null for a number that is not a text box.
// label() and button() do the same for their kinds, so a caller has to pick the lookup that fits
// the control.
QLineEdit* DlgForeignOrder::edit(int control) const
{
    switch (control) {
    case IDC_BUY_PRICE: return prices_[0];
    case IDC_SELL_PRICE: return prices_[1];
    case IDC_LAST_PRICE: return prices_[2];
    case IDC_CHANGE: return change_;
    case IDC_CHANGE_TITLE: return changeTitle_;
    case IDC_QUANTITY: return quantity_;
    case IDC_LIMIT: return limit_;
    case IDC_STOP: return stop_;
    default: return nullptr;
    }
}

QLabel* DlgForeignOrder::label(int control) const
{
    switch (control) {
    case IDC_CODE: return codeLabel_;
    case IDC_NAME: return nameLabel_;
    case IDC_LIMIT_LABEL: return limitLabel_;
    case IDC_STOP_LABEL: return stopLabel_;
    case IDC_TYPE_LABEL: return typeLabel_;
    default: return nullptr;
    }
}

QAbstractButton* DlgForeignOrder::button(int control) const
{
    switch (control) {
    case IDC_BUY: return buyButton_;
    case IDC_SELL: return sellButton_;
    case IDC_OCO: return ocoButton_;
    case IDC_SEND: return sendButton_;
    case IDC_SET: return setButton_;
    case IDC_KEYBOARD: return keyboard_;
    case IDC_TAKE_BUY: return takeButtons_[0];
    case IDC_TAKE_SELL: return takeButtons_[1];
    case IDC_TAKE_LAST: return takeButtons_[2];
    case IDC_QTY_UP: return steppers_[0];
    case IDC_LIMIT_UP: return steppers_[1];
    case IDC_STOP_UP: return steppers_[2];
    case IDC_QTY_DOWN: return steppers_[3];
    case IDC_LIMIT_DOWN: return steppers_[4];
    case IDC_STOP_DOWN: return steppers_[5];
    case IDC_TAKE_PRICE: return takePrice_;
    default:
        // The quantity ids have to be consecutive and in the order of quantityButtons_, as the
        // offset from IDC_QTY_1 is the array index.
        if (control >= IDC_QTY_1 && control <= IDC_QTY_500)
            return quantityButtons_[control - IDC_QTY_1];
        return nullptr;
    }
}

void DlgForeignOrder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The band grows with a tenth of the window's height, less 8 pixels. A height of 400 gives 40
    // + 0.5 - 8 = 32.5, cut to 32; a height of 80 gives 0.5, cut to 0, and no band is drawn.
    const int band = static_cast<int>(height() / 10.0 + 0.5 - 8);
    p.fillRect(rect(), platform::toQColor(background()));
    if (band > 0)
        p.fillRect(QRect(0, 0, width(), band), palette().color(QPalette::Button));
}

void DlgForeignOrder::closeEvent(QCloseEvent* event)
{
    // Saved here as well as in the destructor, because a closed ticket is only hidden and may be
    // destroyed much later.
    SaveDlgPlacement(this, normal_ ? u"ForeignOrder1" : u"ForeignOrder2");
    QDialog::closeEvent(event);
}

void DlgForeignOrder::selectSide(bool buy)
{
    buy_ = buy;
    applySideColours();
}

// The chosen side's button becomes disabled and the other one enabled, so a click can only switch
// to the other side. Called after buy_ has been set.
void DlgForeignOrder::applySideColours()
{
    apply(buyButton_, buy_ ? kChosenSide : kBuyOffered);
    apply(sellButton_, buy_ ? kSellOffered : kChosenSide);
    update();
}

// Receives what is sent to the ticket's message window. A key command carries its key in the low
// 16 bits of wParam. A bus event carries the address of its record in lParam, which is read only
// during this call. The answer is 0 whether or not the message was handled.
platform::LRESULT DlgForeignOrder::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == WM_COMMAND)
        onKeyCommand(static_cast<std::uint32_t>(wParam & 0xFFFF));
    else if (msg == platform::WM_BUSEVENT && lParam)
        onBus(*reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)));
    else if (msg == CSetQuickSym::WM_RELOAD_QUICKSYM) {
        LoadQuickSym();
        OnQuickSymChange();
    }
    return 0;
}

void DlgForeignOrder::onBus(const platform::BusEvent& record)
{
    // A logout takes the accounts and Send away; the next login gives them back once its
    // accounts are all in.
    if (record.Type == BUS_ORD_CONNECT) {
        // Only code -1 acts here. Other connection codes leave the ticket as it is, because the
        // accounts are ready only with the refresh record.
        if (const auto* connect = platform::busRecord<ConnectRecord>(record); connect && connect->code == -1)
            fillAccounts(false);
        return;
    }
    // Handled before the check for Data, so a refresh that carries no data still fills the
    // accounts.
    if (record.Type == BUS_ORD_REFRESH) {
        fillAccounts(true);
        return;
    }
    if (!record.Data)
        return;
    const auto* noticeRecord =
        record.Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(record) : nullptr;
    if (noticeRecord) {
        const auto& notice = *noticeRecord;
        // The commodity list is refilled only for a notice about the class on show. The test for a
        // non-zero selectedClass_ keeps a notice with handle 0 from matching when no class is
        // chosen.
        if (notice.MainType == 12 && notice.SubType == 14 && selectedClass_ && notice.ObjHandle == selectedClass_)
            fillClassCommodities();
    } else if (const auto* quote = quonda::quoteEvent(record)) {
        // registration_ is tested for the same reason: 0 means no open symbol, and events of other
        // registrations are passed over.
        if (quote->mType == 1 && registration_ && quote->hRegQuote == registration_)
            showQuote();
    }
}

void DlgForeignOrder::onKeyCommand(std::uint32_t key)
{
    // The side keys come first, and a key taken there does not reach the switch.
    if (foreign::SideKey(key, *buyButton_, *sellButton_, [this](bool buy) { selectSide(buy); }))
        return;
    switch (key) {
    // The key only turns the option on; pressing it again does not turn it off.
    case 'C': takePrice_->setChecked(true); break;
    case 'E': OnSend(); break;
    case 'O': stop_->setFocus(); break;
    case 'P': limit_->setFocus(); break;
    case 'Q': quantity_->setFocus(); break;
    // These two keys clear warned_, but only while the quantity or the limit box has the focus.
    case 37:
    case 39:
        if (quantity_->hasFocus() || limit_->hasFocus())
            warned_ = false;
        break;
    default: break;
    }
}

void DlgForeignOrder::setPriceRecord()
{
    // DeciamlPoint first: reading it finds the symbol's price table, which Decp then reads.
    const std::int32_t decimals = symbolAux_.get_DeciamlPoint();
    // Each value is read in a statement of its own. As arguments of one call they could be read in
    // any order, since C++ does not fix the order in which arguments are evaluated.
    const std::int32_t fmtDecimals = symbolAux_.get_FmtDeciamlPoint();
    priceRecord_ = PriceRecordOf(decimals, fmtDecimals, symbolAux_.get_Decp());
}

// Red above the reference and green below it. An equal price, or a missing value on either side,
// is black: against a reference of 100, 101 is red, 99 green and 100 black.
void DlgForeignOrder::colourPrice(QLineEdit* edit, double value, double reference)
{
    QColor colour(0, 0, 0);
    if (!std::isnan(value) && !std::isnan(reference)) {
        if (value > reference)
            colour = QColor(255, 0, 0);
        else if (value < reference)
            colour = QColor(0, 255, 0);
    }
    // The field's own palette is copied and only its text colour replaced, so its other colours
    // stay.
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, colour);
    edit->setPalette(p);
}

// Reads the open symbol's quote afresh and writes the three prices and the change. The decimals
// come from priceRecord_, which setPriceRecord() must have filled for this symbol; only its value
// is replaced here. A missing price, held as NaN, shows as "--".
void DlgForeignOrder::showQuote()
{
    buyPrice_ = quoteAux_.GetData(kFieldBuy);
    sellPrice_ = quoteAux_.GetData(kFieldSell);
    lastPrice_ = quoteAux_.GetData(kFieldLast);
    const double change = quoteAux_.GetData(kFieldChange);
    const double reference = quoteAux_.GetData(kFieldReference);
    const double values[3] = {buyPrice_, sellPrice_, lastPrice_};
    const int controls[3] = {IDC_BUY_PRICE, IDC_SELL_PRICE, IDC_LAST_PRICE};
    for (int i = 0; i < 3; ++i) {
        priceRecord_.value = values[i];
        fit(controls[i], std::isnan(values[i]) ? QStringLiteral("--")
                                               : QString::fromStdU16String(FormatPriceText(numbers_, priceRecord_)));
        colourPrice(prices_[i], values[i], reference);
    }
    QString changeText;
    // The arrow comes from comparing the last price with the reference, not from the sign of the
    // change. With a reference of 100, a last price of 102 turns "2" into "▲2", and one of 98
    // turns "-2" into "▼2". Equal prices show the bare number, and a missing last price or
    // reference leaves the field empty.
    if (std::isnan(change)) {
        changeText = QStringLiteral("--");
    } else if (!std::isnan(reference) && !std::isnan(lastPrice_)) {
        priceRecord_.value = change;
        changeText = QString::fromStdU16String(FormatPriceText(numbers_, priceRecord_));
        if (reference < lastPrice_)
            changeText.prepend(QString::fromUtf16(u"▲"));
        else if (reference > lastPrice_)
            changeText.replace(QLatin1Char('-'), QString::fromUtf16(u"▼"));
    }
    change_->setText(changeText);
    // Coloured by the last price against the reference, so the change has the same colour as the
    // last price.
    colourPrice(change_, lastPrice_, reference);
}

// Writes a text into a field, shortened to the field's width, with the whole text as tooltip when
// something was cut. The control must be one that edit() or label() knows, because the field is
// used at once.
void DlgForeignOrder::fit(int control, const QString& full)
{
    QWidget* field = control == IDC_CODE || control == IDC_NAME ? static_cast<QWidget*>(label(control))
                                                                : static_cast<QWidget*>(edit(control));
    const QString shown = foreign::FittedText(full, QFontMetrics(font_), field->width());
    const bool shortened = shown != full;
    // A shortened limit price no longer reads as the price itself, so the whole text is kept in
    // fullPriceText_.
    if (control == IDC_LIMIT && shortened)
        fullPriceText_ = full;
    field->setToolTip(shortened ? full : QString());
    if (auto* l = qobject_cast<QLabel*>(field))
        l->setText(shown);
    else if (auto* e = qobject_cast<QLineEdit*>(field); e && e->text() != shown) {
        // setText() emits textChanged before it returns, so writing_ is set around it to mark the
        // change as the ticket's own and not the user's. An unchanged text is not written at all,
        // which leaves the cursor where it is.
        writing_ = true;
        e->setText(shown);
        writing_ = false;
    }
}

void DlgForeignOrder::warn(int textNo)
{
    platform::messageBox(this, text(textNo).toStdU16String(), COrdaxisApp::instance().Text(0), platform::MB_OK);
}

} // namespace ordaxis
