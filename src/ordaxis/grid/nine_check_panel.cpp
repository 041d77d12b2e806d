// The grid panels' shared mechanics: controls on the cell grid, accounts, the login gate, sides,
// bands, the focus frame and keyboard-hook target, the quantity range and the size step.
#include "ordaxis/grid/nine_check_panel.h"

#include "basic/controls/wn_button.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/margin_query.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/price_decimals.h"
#include "ordaxis/core/price_text.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/grid/grid_bitmaps.h"
#include "ordaxis/grid/grid_texts.h"
#include "ordaxis/grid/ok_code_dlg.h"
#include "ordaxis/order-entry/margin_trial.h"
#include "ordaxis/windows/caption_fit.h"
#include "ordaxis/windows/dialog_frame.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quote_ctrl_calls.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"

#include <initializer_list>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ordaxis::grid {

namespace {

constexpr int kFieldHeight = 24;   // edits and lists sit centred in their cell at this height
constexpr int kBandInset = 16;     // the bands start this far right of the buy button

// Grid lines are rounded from the full width and not summed from a rounded cell width, so the
// error never adds up: column 0 gives 0 and column kColumns gives exactly kWidth. cellY does the
// same for the height.
int cellX(int column) { return static_cast<int>(std::lround(column * double(NineCheckPanel::kWidth) / NineCheckPanel::kColumns)); }
int cellY(int row) { return static_cast<int>(std::lround(row * double(NineCheckPanel::kHeight) / NineCheckPanel::kRows)); }

// The panel's rows are two grid lines high and start on even lines. A rule that starts on an odd
// line and is at most one line high (a row's title or list set half a row down) takes the whole
// row it lies in, when placed and when sized by a step, so that its text and field centre on the
// row with the row's other controls rather than reading as the title of the row below.
CellRule rowRule(const CellRule& r)
{
    if (r.b % 2 == 1 && r.d - r.b <= 1)
        return {r.id, r.a, r.b - 1, r.c, r.b + 1};
    return r;
}

QRect ruleCell(const CellRule& rule)
{
    const CellRule r = rowRule(rule);
    // QRect counts its bottom-right point as inside, hence the - 1: neighbouring cells touch
    // without overlapping. A rule whose b and d are equal gives height 0, which PlaceControls
    // replaces with the field height.
    return QRect(QPoint(cellX(r.a), cellY(r.b)), QPoint(cellX(r.c) - 1, cellY(r.d) - 1));
}

} // namespace

int FontPixels(int cellHeight)
{
    // Seven eighths of the cell height, rounded: 16 gives (112 + 4) / 8 = 14. The lower bound of 1
    // is there because Qt takes no pixel size of zero or less.
    return std::max(1, (cellHeight * 7 + 4) / 8);
}

QString FormatPriceOf(const quonda::SymbolAuxDriver& symbolAux, std::int64_t hInfo, double price)
{
    static const NumberText format;
    // The getters below take no symbol argument and answer for the handle set last, so it has to
    // be set first. It stays set afterwards; RefusedAsFiner, which uses the panel's same driver,
    // sets its own before reading.
    symbolAux.put_Handle(hInfo);
    const KtFormatValue record =
        PriceRecordOf(symbolAux.get_DeciamlPoint(), symbolAux.get_FmtDeciamlPoint(), symbolAux.get_Decp(), price);
    return QString::fromStdU16String(FormatPriceText(format, record));
}

NineCheckPanel::NineCheckPanel(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent)
    : QWidget(parent), control_(control), container_(container),
      containerWnd_(container ? container->messageWindow() : nullptr)
{
    // The panel's platform messages arrive through this helper window and end in onMessage. Its
    // handle is what InitPanel registers with the control.
    wnd_ = new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
        return onMessage(msg, wParam, lParam);
    });
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPixelSize(FontPixels(16));
    font_.setWeight(QFont::Normal);
    setFont(font_);
    // Qt no longer clears the background with this attribute, so paintEvent must cover the whole
    // rectangle itself; its white fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kWidth, kHeight);
}

NineCheckPanel::~NineCheckPanel()
{
    // Undoes what InitPanel and TakeLastPrice set up, while the message window still exists. The
    // keyboard target is cleared only if it is this panel's container, so that another window's
    // target survives. The two guards cover a panel that never registered a quote or never ran
    // InitPanel.
    if (containerWnd_ && COrdaxisApp::keyboardTarget == containerWnd_)
        COrdaxisApp::keyboardTarget = nullptr;
    control_.removeOrderSentListener(this);
    if (quoteRegistration_)
        control_.CloseSymbol(quoteRegistration_, 0xFFFF);
    if (registered_)
        control_.DelHWnd(platform::handleToInt(messageWindow()));
}

platform::HWND NineCheckPanel::messageWindow() const
{
    return wnd_->handle();
}

QWidget* NineCheckPanel::item(int id) const
{
    // Null for an id this panel has not built. The shared code relies on that: the text, show and
    // enable helpers skip a missing control, so one routine can serve panels with different sets
    // of controls.
    const auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

// The four typed lookups give null both for an absent id and for a control of another kind, which
// is how itemText and setItemText find out what they are dealing with.
QLineEdit* NineCheckPanel::edit(int id) const { return qobject_cast<QLineEdit*>(item(id)); }
QComboBox* NineCheckPanel::combo(int id) const { return qobject_cast<QComboBox*>(item(id)); }
QLabel* NineCheckPanel::label(int id) const { return qobject_cast<QLabel*>(item(id)); }
basic::WnButton* NineCheckPanel::button(int id) const { return qobject_cast<basic::WnButton*>(item(id)); }

bool NineCheckPanel::IsChecked(int id) const
{
    const basic::WnButton* b = button(id);
    return b && b->GetCheck() == 1;
}

void NineCheckPanel::CheckButton(int id, bool checked)
{
    if (basic::WnButton* b = button(id))
        b->SetCheck(checked ? 1 : 0);
}

QString NineCheckPanel::itemText(int id) const
{
    if (const QLineEdit* e = edit(id))
        return e->text();
    if (const QLabel* l = label(id))
        return l->text();
    if (const QAbstractButton* b = button(id))
        return b->text();
    return {};
}

void NineCheckPanel::setItemText(int id, const QString& text)
{
    if (QLineEdit* e = edit(id)) {
        // setText emits textChanged when the text differs, so a change made by code reaches
        // onCommand with the edit notification just as typing does.
        e->setText(text);
    } else if (QLabel* l = label(id)) {
        l->setText(text);
        // A label's or button's new text may need another width, so the row is laid out again; an
        // edit's text does not affect the layout.
        FitCaptions();
    } else if (basic::WnButton* b = button(id)) {
        b->setText(text);
        FitCaptions();
    }
}

void NineCheckPanel::showItem(int id, bool show)
{
    if (QWidget* w = item(id)) {
        w->setVisible(show);
        // FitCaptions leaves hidden controls out, so a control that appears has to be fitted now.
        // Hiding one leaves the others where they are.
        if (show)
            FitCaptions();
    }
}

void NineCheckPanel::enableItem(int id, bool enable)
{
    if (QWidget* w = item(id))
        w->setEnabled(enable);
}

// ---- building ----

void NineCheckPanel::adopt(int id, QWidget* control)
{
    // The id is stored on the widget as well as in the map, because the focus handlers and
    // ResizeStep start from a widget and read the id back from it.
    platform::setDlgCtrlId(control, id);
    items_[id] = control;
    control->setFont(font_);
    // Routes the control's focus events through the panel's eventFilter; without it neither the
    // focus frame nor the hook pause would follow the control.
    control->installEventFilter(this);
}

QLabel* NineCheckPanel::addLabel(int id, const QString& text, Qt::Alignment align)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(align);
    adopt(id, l);
    return l;
}

basic::WnButton* NineCheckPanel::addPush(int id, const QString& text, int bitmap)
{
    auto* b = new basic::WnButton(basic::WnButton::PushButton, this);
    b->setText(text);
    b->setFocusPolicy(Qt::StrongFocus);
    // Picture number 0 means a button without a picture.
    if (bitmap)
        b->SetBitmap(GridBitmap(bitmap));
    adopt(id, b);
    // Notify value 0 stands for a click, the one notification the base onCommand acts on.
    connect(b, &QAbstractButton::clicked, this, [this, id] { onCommand(id, 0); });
    return b;
}

basic::WnButton* NineCheckPanel::addRadio(int id, const QString& text, bool groupStart, QColor color)
{
    auto* b = new basic::WnButton(basic::WnButton::RadioButton, this);
    b->setText(text);
    b->SetStyle(basic::WnButton::kDefaultBoxWidth);
    // A click on a radio leaves the focus, and with it the frame and the paused hook, in the field
    // being edited.
    b->setFocusPolicy(Qt::NoFocus);
    if (color.isValid())
        b->m_crText = platform::rgb(color.red(), color.green(), color.blue());
    platform::setGroupStart(b, groupStart);
    adopt(id, b);
    connect(b, &QAbstractButton::clicked, this, [this, id] { onCommand(id, 0); });
    return b;
}

QLineEdit* NineCheckPanel::addEdit(int id)
{
    auto* e = new QLineEdit(this);
    adopt(id, e);
    connect(e, &QLineEdit::textChanged, this, [this, id] { onCommand(id, 0x300 /* EN_CHANGE */); });
    return e;
}

QComboBox* NineCheckPanel::addCombo(int id)
{
    auto* c = new QComboBox(this);
    // Its width follows its items (the accounts come at the login, a strategy list when its page
    // is chosen): a size taken before would cut them.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    adopt(id, c);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so selecting an
    // entry from code sends no command.
    connect(c, &QComboBox::activated, this, [this, id] { onCommand(id, 1 /* CBN_SELCHANGE */); });
    return c;
}

void NineCheckPanel::addSideButtons()
{
    // Clicks on the status line pass through to what lies under it instead of stopping at the
    // label.
    addLabel(IDC_STATUS, QString())->setAttribute(Qt::WA_TransparentForMouseEvents);
    addPush(IDC_BUY_BIG, TemplateText(u"買", u"买", u"Buy"), 352)->m_crText = platform::rgb(255, 0, 0);
    addPush(IDC_SELL_BIG, TemplateText(u"賣", u"卖", u"Sell"), 357)->m_crText = platform::rgb(0, 0, 255);
}

void NineCheckPanel::addSideRadios()
{
    addRadio(IDC_BUY, TemplateText(u"買", u"买", u"Buy"), true, QColor(255, 0, 0));
    addRadio(IDC_SELL, TemplateText(u"賣", u"卖", u"Sell"), false, QColor(0, 0, 255));
}

void NineCheckPanel::addCommodityRow(int nameId)
{
    addLabel(IDC_SYMBOL_LABEL, TemplateText(u"商  品", u"商  品", u"Commodity"));
    addEdit(IDC_SYMBOL);
    addPush(IDC_PICK, QString(), 356);
    // Read-only for the user; setItemText can still fill and clear it.
    addEdit(nameId)->setReadOnly(true);
}

void NineCheckPanel::addUnitsRow(const char16_t* traditional, const char16_t* simplified)
{
    addLabel(IDC_UNITS_LABEL, TemplateText(traditional, simplified, u"Lots"));
    addEdit(IDC_UNITS);
    addPush(IDC_UNITS_UP, QString(), 359);
    addPush(IDC_UNITS_DOWN, QString(), 354);
}

void NineCheckPanel::addLoginText()
{
    addLabel(IDC_LOGIN_TEXT, TemplateText(u"登入交易後可使用該功能", u"登入交易后可使用该功能", u"Please log in to trading first."), Qt::AlignCenter);
}

void NineCheckPanel::addFuturesAccountRows()
{
    addLabel(IDC_ACCOUNT_LABEL, TemplateText(u"期貨帳號", u"期货帐号", u"Futures Account"));
    addCombo(IDC_ACCOUNT);
    addLabel(1004, TemplateText(u"交易型態", u"交易型态", u"Trade Type"));
    addRadio(1044, TemplateText(u"單式", u"单式", u"Single"), true);
}

void NineCheckPanel::addPositionRadios()
{
    addLabel(1075, TemplateText(u"交易倉別", u"交易仓别", u"Trade Kind"));
    addRadio(474, TemplateText(u"自動", u"自动", u"Auto"), true);
    addRadio(1047, TemplateText(u"新倉", u"新仓", u"Open"), false);
    addRadio(1048, TemplateText(u"平倉", u"平仓", u"Flatten"), false);
}

void NineCheckPanel::addPriceRows()
{
    addLabel(1079, TemplateText(u"委託條件", u"委托条件", u"Order Type"));
    addCombo(1064);
    addLabel(IDC_PRICE_LABEL, TemplateText(u"價  格", u"价  格", u"Price"));
    addEdit(IDC_PRICE);
    addPush(IDC_BIDASK, QString(), 356);
    addPush(1067, TemplateText(u"限", u"限", u"LMT"), 353);
    addPush(1068, TemplateText(u"市", u"市", u"MKT"), 353);
    addPush(1069, TemplateText(u"範", u"范", u"MTL"), 353);
}

void NineCheckPanel::addTrialRow(const QString& caption)
{
    addPush(IDC_TRIAL, caption, 353);
    QLineEdit* result = addEdit(IDC_TRIAL_RESULT);
    result->setReadOnly(true);
    result->setEnabled(false);   // display only
    result->setTextMargins(0, 0, 0, 0);
    // Caption changes go through setItemText, so the row is fitted again when the trial alters the
    // button's text. The result edit is handed over as a pointer and must exist before this call.
    trial_ = std::make_unique<MarginTrial>(
        [this](const QString& text) { setItemText(IDC_TRIAL, text); }, result, trialCaption(true), trialCaption(false));
}

QString NineCheckPanel::trialCaption(bool) const
{
    return {};
}

void NineCheckPanel::OnMarginQuery()
{
    // No trial row, or an answer still outstanding: a second query is not started.
    if (!trial_ || trial_->waiting())
        return;
    MarginRequest request;
    // Without a complete request nothing is sent; the result field shows the no-answer text and
    // the button stays enabled.
    if (!buildMarginRequest(request)) {
        setItemText(IDC_TRIAL_RESULT, QString::fromLatin1(MarginTrial::kNoAnswer));
        return;
    }
    // One press, one query: the button waits for the answer.
    enableItem(IDC_TRIAL, false);
    trial_->ask(request, &control_, kTrialTimeoutMs, [this] { enableItem(IDC_TRIAL, true); });
}

void NineCheckPanel::PlaceControls()
{
    for (const CellRule& r : cellRules()) {
        QWidget* w = item(r.id);
        // The rules may name controls this panel did not create.
        if (!w)
            continue;
        QRect cell = ruleCell(r);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            // Edits and lists keep a fixed height and are centred: a cell 32 high leaves (32 - 24)
            // / 2 = 4 pixels above. In a cell lower than 24 the field starts at the cell's top and
            // reaches below it.
            const int h = kFieldHeight;
            int width = std::max(1, cell.width() - 2);
            // A list shows its whole item where the row leaves room (a list right of column 16 up to
            // the panel's edge).
            if (qobject_cast<QComboBox*>(w)) {
                const int edge = cell.left() >= cellX(kColumns - 8) ? cellX(kColumns) - 2 : cellX(kColumns - 8);
                // The cell's width is the lower bound and the room up to the edge the upper one.
                // With width 100, left 80 and edge 300, a hint of 150 gives 150 and a hint of 400
                // gives 220. If the edge leaves less than 100, the inner max keeps the upper bound
                // at 100, since std::clamp needs its bounds in order.
                width = std::clamp(w->sizeHint().width(), width, std::max(width, edge - cell.left()));
            }
            cell = QRect(cell.left() + 1, cell.top() + std::max(0, (cell.height() - h) / 2), width, h);
        } else if (cell.height() <= 0) {
            cell.setHeight(kFieldHeight);
        }
        w->setGeometry(cell);
        // The cell is kept as the starting point for later layouts: FitCaptions goes back to it
        // and ResizeStep shifts it.
        cells_[r.id] = cell;
    }
    FitCaptions();
}

void NineCheckPanel::FitCaptions()
{
    // Every control starts from its cell, then the shared fitter widens the captions their cells
    // cut (another language than the templates' Chinese) and moves the columns after them, so the
    // row labels stay one column and a row runs on to the right instead of cutting or covering a
    // caption. Hidden controls keep their cells and join when shown.
    static constexpr int kOwnPlace[] = {IDC_STATUS, IDC_LOGIN_TEXT, IDC_BUY_BIG, IDC_SELL_BIG};
    std::vector<QWidget*> placed;
    for (const CellRule& r : cellRules()) {
        QWidget* w = item(r.id);
        const auto cell = cells_.find(r.id);
        if (!w || cell == cells_.end() ||
            std::find(std::begin(kOwnPlace), std::end(kOwnPlace), r.id) != std::end(kOwnPlace))
            continue;
        // Back to the cell first, since an earlier fit may have widened or moved the control;
        // without this, repeated fits would build on each other's results.
        w->setGeometry(cell->second);
        // Two rules may carry the same id; the fitter must get that widget once.
        if (!w->isHidden() && std::find(placed.begin(), placed.end(), w) == placed.end())
            placed.push_back(w);
    }
    // The qualification is needed: a bare FitCaptions would name this member function.
    ordaxis::FitCaptions(placed);
    int right = 0;
    for (const QWidget* w : placed)
        right = std::max(right, w->geometry().right());
    // The panel is never narrower than its grid, which grows by one pixel per column and step;
    // wider rows push it further. right() is the last pixel inside, hence + 1. With a container
    // the panels are placed by it, otherwise the panel resizes itself.
    naturalWidth_ = std::max(kWidth + kColumns * steps_, right + 1);
    if (container_)
        container_->placePanels();
    else
        resize(naturalWidth_, height());
}

QRect NineCheckPanel::cellOf(int id) const
{
    const auto it = cells_.find(id);
    return it == cells_.end() ? QRect() : it->second;
}

void NineCheckPanel::setCellOf(int id, const QRect& cell)
{
    cells_[id] = cell;
}

void NineCheckPanel::resizeEvent(QResizeEvent* event)
{
    // The bands and the status line reach the panel's right edge.
    if (QWidget* status = item(IDC_STATUS)) {
        QRect g = status->geometry();
        // BandRect takes its right edge from this label, so stretching the label stretches the
        // bands too.
        g.setRight(width() - 1);
        status->setGeometry(g);
    }
    QWidget::resizeEvent(event);
}

void NineCheckPanel::InitPanel()
{
    if (QLabel* login = label(IDC_LOGIN_TEXT)) {
        QPalette p = login->palette();
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
        login->setPalette(p);
        login->hide();
    }
    // From here on the control knows this window and listener; the destructor takes both back,
    // using registered_ to tell whether this ran.
    control_.AddHWnd(platform::handleToInt(messageWindow()));
    registered_ = true;
    control_.addOrderSentListener(this);
    // The quote drivers are bound when the control has a quote site at this moment; nothing in
    // this method binds them later.
    if (control_.quoteSite()) {
        symbolAux_.bind(control_.quoteSite());
        quoteAux_.bind(control_.quoteSite());
    }
    ReadLotRange();
    // Covers a panel opened after the login. One opened before it gets its accounts from the
    // refresh event in onBus.
    if (COrdaxisApp::instance().loggedIn) {
        FillAccounts();
        if (QComboBox* accounts = combo(IDC_ACCOUNT); accounts && accounts->count() > 0)
            accounts->setCurrentIndex(0);
    }
    if (QLineEdit* units = edit(IDC_UNITS)) {
        units->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The quantity field accepts free text, so the number and range checks are left to
        // RefuseNoNumberUnits and CheckLotRange.
        units->setValidator(nullptr);
    }
}

// ---- accounts ----

void NineCheckPanel::FillAccounts()
{
    QComboBox* accounts = combo(IDC_ACCOUNT);
    if (!accounts)
        return;
    accounts->clear();
    const AccountEventList& list = control_.kernel().AccountList;
    std::vector<std::pair<QString, const tagSETACCOUNTEVENT*>> items;
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETACCOUNTEVENT* a = list.GetAt(i);
        // accountKinds holds the account type characters this panel accepts; accounts of other
        // types are left out of the list.
        if (accountKinds().find(a->AccountType) == std::string_view::npos)
            continue;
        // The copy's address goes into the list item below, so accounts_ has to keep its elements
        // in place while it grows. Moving or removing one would leave selectedAccount with a
        // dangling pointer.
        tagSETACCOUNTEVENT& copy = accounts_.emplace_back();
        copy.BranchNo.Assign(std::string(a->BranchNo.view()).c_str());
        copy.Account.Assign(std::string(a->Account.view()).c_str());
        copy.Name.Assign(std::string(a->Name.view()).c_str());
        copy.Id.Assign(std::string(a->Id.view()).c_str());
        copy.AccountType = a->AccountType;
        copy.id_cmt = a->id_cmt;
        copy.TypeOrder = a->TypeOrder;
        items.emplace_back(AccountLabel(accountPrefix(a->AccountType), a->BranchNo.view(), a->Account.view()),
                           &copy);
    }
    // A sorted list: the items stand in label order.
    std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // The record's address travels in the item data as an integer; selectedAccount casts it back,
    // so the two must use the same integer type.
    for (const auto& [text, record] : items)
        accounts->addItem(text, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    // Wide enough for its labels where the row leaves room; the fitter widens it further where
    // the room is too narrow.
    if (auto cell = cells_.find(IDC_ACCOUNT); cell != cells_.end()) {
        // The stored cell is widened and not the widget, because FitCaptions sets the widget from
        // its cell. The present width is the lower bound, so a refill with shorter labels does not
        // narrow it.
        const int width = cell->second.width(), room = cellX(kColumns - 8) - cell->second.x();
        cell->second.setWidth(std::clamp(accounts->sizeHint().width(), width, std::max(width, room)));
    }
    FitCaptions();
}

const tagSETACCOUNTEVENT* NineCheckPanel::selectedAccount() const
{
    const QComboBox* accounts = combo(IDC_ACCOUNT);
    // The index is -1 while the list is empty, for example before the login.
    if (!accounts || accounts->currentIndex() < 0)
        return nullptr;
    return reinterpret_cast<const tagSETACCOUNTEVENT*>(accounts->currentData().value<quintptr>());
}

void NineCheckPanel::OnAccountChange()
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    platform::sendMessage(control_.handle(), WM_ORD_ACCQUERY, static_cast<platform::WPARAM>(account->AccountType), 0);
    // The bus record carries the address of the account record with its size, not the fields
    // themselves, so the record must still exist when a receiver reads it.
    control_.BroadcastBus(BUS_ORD_GRIDVALUE, sizeof *account, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(account)));
}

// ---- sides ----

void NineCheckPanel::OnBuySide()
{
    // The big button of the chosen side is disabled and the other enabled, so the picture shows
    // the side and a second press has no effect. The radios are set as well because BandColor
    // reads the side from them, and update repaints the bands in the new colour.
    enableItem(IDC_BUY_BIG, false);
    enableItem(IDC_SELL_BIG, true);
    CheckButton(IDC_BUY, true);
    CheckButton(IDC_SELL, false);
    update();
}

void NineCheckPanel::OnSellSide()
{
    enableItem(IDC_BUY_BIG, true);
    enableItem(IDC_SELL_BIG, false);
    CheckButton(IDC_BUY, false);
    CheckButton(IDC_SELL, true);
    update();
}

// ---- price ----

void NineCheckPanel::TakeLastPrice()
{
    if (quoteRegistration_) {
        // The previous registration is closed before a new one is opened, and the member is set to
        // zero so that neither a later call nor the destructor closes it twice. With an empty
        // symbol the panel is left without a registration.
        control_.CloseSymbol(quoteRegistration_, 0xFFFF);
        quoteRegistration_ = 0;
    }
    if (symbol.Symbol.isEmpty())
        return;
    quoteRegistration_ = control_.RegSymbol2(symbol.hInfo, 0xFFFF);
    quoteAux_.put_Handle(quoteRegistration_);
    const double last = quoteAux_.GetData(4);
    // Not a number means there is no price to show: the price field keeps its text, and the
    // registration stays open until the next call or the destructor.
    if (std::isnan(last))
        return;
    setItemText(IDC_PRICE, FormatPriceOf(symbolAux_, symbol.hInfo, last));
}

// ---- quantity ----

void NineCheckPanel::ReadLotRange()
{
    range_ = readRange();
}

namespace {

bool parseUnits(const QString& text, std::int32_t& value)
{
    bool ok = false;
    // Plain decimal digits with an optional sign: " 12 " gives 12, while "1,000", "3.5" and a
    // value beyond 32 bits fail.
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

void NineCheckPanel::StepUnits(bool up)
{
    QLineEdit* units = edit(IDC_UNITS);
    if (!units)
        return;
    std::int32_t n = 0;
    // An empty or unreadable quantity steps to the minimum in either direction.
    std::int32_t next = range_.min;
    if (!units->text().isEmpty() && parseUnits(units->text(), n)) {
        // A quantity outside the range is first brought to its nearer end. With a range of 1 to
        // 10, up turns 4 into 5, 10 into 10, 0 into 1 and 25 into 10; down turns 4 into 3, 1 into
        // 1 and 25 into 10. As n + 1 is taken only below the maximum, it cannot overflow.
        if (up)
            next = n < range_.max ? (n < range_.min ? range_.min : n + 1) : range_.max;
        else
            next = n > range_.min ? (n > range_.max ? range_.max : n - 1) : range_.min;
    }
    units->setText(QString::number(next));
}

bool NineCheckPanel::RefuseNoNumberUnits(const QString& units)
{
    std::int64_t lots = 0;
    // True means refused, the opposite sense of CheckLotRange. An empty quantity is not refused
    // here.
    if (units.trimmed().isEmpty() || ReadLots(units.toStdU16String(), lots))
        return false;
    ShowOrderCheck(this, OrderCheck::LotsNotANumber);
    if (QLineEdit* unitsEdit = edit(IDC_UNITS)) {
        unitsEdit->setFocus();
        unitsEdit->selectAll();
    }
    return true;
}

bool NineCheckPanel::CheckLotRange(const QString& units, const QString& rangeText, int closeId)
{
    // True lets the order go on. The number test comes first, so text that is no number is refused
    // even when the closing radio closeId is checked; that radio and an empty quantity skip the
    // range test alone.
    if (RefuseNoNumberUnits(units))
        return false;
    if (IsChecked(closeId) || units.isEmpty())
        return true;
    // toInt gives 0 for a value beyond 32 bits, so such a quantity fails the range test as long as
    // the minimum is above 0.
    const std::int32_t n = units.trimmed().toInt();
    if (n >= range_.min && n <= range_.max)
        return true;
    // The limits are appended to the caller's text, as in "1~10". After the message the field is
    // set to the minimum, and the caller gets false.
    message(rangeText + QStringLiteral("%1~%2").arg(range_.min).arg(range_.max), platform::MB_OK);
    if (QWidget* unitsEdit = item(IDC_UNITS))
        unitsEdit->setFocus();
    setItemText(IDC_UNITS, QString::number(range_.min));
    return false;
}

void NineCheckPanel::ClearAfterSend(std::int32_t minimum)
{
    // The commodity and name edits of both legs (ids the futures and options panels share).
    static constexpr int kCommodities[] = {IDC_SYMBOL, 1055, 1052, 1056};
    // A missing preset counts as 0, which leaves the fields as they are after a send.
    if (PresetInt(u"m_EmpB", 0) == 0)
        return;
    // 0, also the fallback, clears commodities, price and quantity; 1 the commodities, 2 the
    // price, 3 the quantity, and other values nothing. Clearing a quantity means writing the given
    // minimum. Ids the panel lacks are skipped by setItemText.
    switch (PresetInt(u"m_ClearItem", 0)) {
    case 0:
        for (int id : kCommodities)
            setItemText(id, QString());
        setItemText(IDC_PRICE, QString());
        setItemText(IDC_UNITS, QString::number(minimum));
        break;
    case 1:
        for (int id : kCommodities)
            setItemText(id, QString());
        break;
    case 2: setItemText(IDC_PRICE, QString()); break;
    case 3: setItemText(IDC_UNITS, QString::number(minimum)); break;
    default: break;
    }
}

void NineCheckPanel::ClearFields()
{
    for (int id : {IDC_SYMBOL, 1055, 1052, 1056, IDC_PRICE})
        setItemText(id, QString());
    // A fixed 1 and not range_.min, unlike the reset in ClearAfterSend.
    setItemText(IDC_UNITS, QStringLiteral("1"));
    // Needs the order-type list 1064 that addPriceRows builds, so it is meant for panels with
    // those rows.
    combo(1064)->setCurrentIndex(0);
}

bool NineCheckPanel::onEditChange(int id, int notify)
{
    if (notify != 0x300 /* EN_CHANGE */)
        return false;
    if (id == IDC_SYMBOL || id == 1055) {
        // The flag must be set before the message goes out: sendToContainer passes no parameters,
        // so the message alone does not tell the legs apart. 1 marks the first leg's edit, 0 the
        // second's.
        legFlag = id == IDC_SYMBOL ? 1 : 0;
        // An emptied price field closes the container's bid/ask display in the next branch; a
        // price that still has text leaves it alone.
        sendToContainer(WM_GRID_SYMBOLEDIT);
    } else if (id == IDC_PRICE && itemText(IDC_PRICE).isEmpty() && container_) {
        container_->HideBidAsk();
    }
    // True for an edit change of whatever id, including those that need no action here; false is
    // kept for other notifications.
    return true;
}

void NineCheckPanel::DropMarketWordOnFirstTif(const QString& market, const QString& range)
{
    const QString price = itemText(IDC_PRICE);
    // With the first entry of list 1064 chosen, a market or range word is removed from the price
    // field; a typed number stays.
    if (combo(1064)->currentIndex() == 0 && (price == market || price == range))
        setItemText(IDC_PRICE, QString());
}

std::string NineCheckPanel::PriceCode(const QString& price, const QString& market, const QString& range,
                                      PriceKind& kind) const
{
    // The words are compared whole, so the caller has to pass the same texts the panel writes into
    // the field. Text that matches neither is treated as a limit price, and kind is set on each of
    // the three paths.
    if (price == market) {
        kind = PriceKind::Market;
        return "S0";
    }
    if (price == range) {
        kind = PriceKind::MarketRange;
        return "T0";
    }
    // Without its grouping commas ("1,234.5"); a comma out of its place stays for the order
    // check to refuse the text whole ("7,0" is no price, never 70).
    kind = PriceKind::Limit;
    // The text is cut to 49 characters before the commas are taken out, so commas count towards
    // that length.
    return PlainPrice(platform::toNarrow(price.toStdU16String()).substr(0, 49));
}

bool NineCheckPanel::RefusedAsFiner(const std::string& price)
{
    // Without a commodity the send's own checks say what is missing.
    const std::int64_t hInfo =
        quonda::QuoteCtrlGetHInfo(control_.quoteSite(), symbol.Exch, symbol.sExch, symbol.Symbol.toStdU16String());
    if (hInfo == 0)
        return false;
    // The decimals are read for the handle looked up just now, not for symbol.hInfo, so the handle
    // has to be set on the driver before the getter runs.
    symbolAux_.put_Handle(hInfo);
    const int decimals = symbolAux_.get_DeciamlPoint();
    if (WithinPriceDecimals(price, decimals))
        return false;
    ShowFinerPrice(this, decimals);
    return true;
}

// ---- messages ----

int NineCheckPanel::message(const QString& text, unsigned type)
{
    COrdaxisApp& app = COrdaxisApp::instance();
    app.sendMessageFlag = 1;
    return platform::messageBox(this, text.toStdU16String(), app.Text(COrdaxisApp::kMessageCaption), type);
}

void NineCheckPanel::sendToContainer(platform::UINT message)
{
    // Both parameters are 0, so the message itself tells no more than which event happened. A
    // panel without a container sends nothing.
    if (containerWnd_)
        platform::sendMessage(containerWnd_, message, 0, 0);
}

platform::LRESULT NineCheckPanel::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    // lParam carries the address of the bus record; a message with a null address is ignored.
    if (msg == platform::WM_BUSEVENT && lParam) {
        onBus(*reinterpret_cast<const platform::BusEvent*>(lParam));
        return 0;
    }
    // New presets may change the limits, so the range is read again and the quantity goes to the
    // new minimum, replacing what was typed.
    if (msg == WM_ORDER_PRESETCHANGED) {
        ReadLotRange();
        setItemText(IDC_UNITS, QString::number(range_.min));
    }
    return 0;
}

void NineCheckPanel::onBus(const platform::BusEvent& record)
{
    const auto* connect = record.Type == BUS_ORD_CONNECT ? platform::busRecord<ConnectRecord>(record) : nullptr;
    if (connect) {
        const std::int32_t code = connect->code;
        // Code -1 disables the whole panel and shows the login text; 0 enables it again; other
        // codes change nothing.
        if (code == -1) {
            setEnabled(false);
            showItem(IDC_LOGIN_TEXT, true);
        } else if (code == 0) {
            COrdaxisApp::instance().loggedIn = true;
            // Enabled before onLoggedIn, since Qt gives no focus to a disabled widget. Controls
            // that were disabled on their own, such as the chosen side's big button, stay
            // disabled.
            setEnabled(true);
            showItem(IDC_LOGIN_TEXT, false);
            onLoggedIn();
        }
    } else if (record.Type == BUS_ORD_REFRESH && COrdaxisApp::instance().loggedIn) {
        // The refill empties the list, so the user's selection is lost and the first account is
        // chosen again.
        FillAccounts();
        if (QComboBox* accounts = combo(IDC_ACCOUNT); accounts && accounts->count() > 0)
            accounts->setCurrentIndex(0);
    }
}

void NineCheckPanel::onLoggedIn()
{
    if (QWidget* symbolEdit = item(IDC_SYMBOL))
        symbolEdit->setFocus();
}

void NineCheckPanel::onCommand(int id, int notify)
{
    // Edit changes and list choices arrive with other notify values and end here; a panel that
    // wants them has to handle them in its own override.
    if (notify != 0)
        return;
    switch (id) {
    case IDC_BUY_BIG: OnBuySide(); break;
    case IDC_SELL_BIG: OnSellSide(); break;
    case IDC_BUY:
        // A radio click brings the big buttons and bands into line but does not go through
        // OnBuySide or OnSellSide; the check marks are left to the radios.
        enableItem(IDC_BUY_BIG, false);
        enableItem(IDC_SELL_BIG, true);
        update();
        break;
    case IDC_SELL:
        enableItem(IDC_BUY_BIG, true);
        enableItem(IDC_SELL_BIG, false);
        update();
        break;
    case IDC_UNITS_UP: OnUnitsUp(); break;
    case IDC_UNITS_DOWN: OnUnitsDown(); break;
    default: break;
    }
}

void NineCheckPanel::OnOrderSent(std::int32_t, std::string_view, bool)
{
    // InitPanel registers the panel as a listener whether or not it is shown, so a hidden one must
    // not reset its fields for an order sent elsewhere.
    if (isVisible())
        ApplyPreSetAfterSend();
}

// ---- focus ----

std::span<const int> NineCheckPanel::frameFields() const
{
    // The order matters: drawFocusFrame keeps a position in this list, not a control id.
    static constexpr int kFields[] = {IDC_SYMBOL, IDC_UNITS, IDC_PRICE, IDC_SEND};
    return kFields;
}

std::span<const int> NineCheckPanel::hookFields() const
{
    // Extra fields that pause the keyboard hook without getting a frame; there are none by
    // default.
    return {};
}

void NineCheckPanel::pauseHook(bool pause)
{
    quonda::QuoteCtrlPauseHook(control_.quoteSite(), pause);
}

bool NineCheckPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            if (event->type() == QEvent::FocusIn)
                onFocusIn(w);
            else
                onFocusOut(w);
        }
    }
    // The events are watched and not consumed, so the control still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void NineCheckPanel::onFocusIn(QWidget* field)
{
    const int id = platform::dlgCtrlId(field);
    const std::span<const int> framed = frameFields();
    const auto at = std::find(framed.begin(), framed.end(), id);
    const std::span<const int> hooked = hookFields();
    // Framed fields pause the hook as well as those in hookFields. The container's window becomes
    // the keyboard target for as long as such a field has the focus.
    const bool hook = at != framed.end() || std::find(hooked.begin(), hooked.end(), id) != hooked.end();
    if (at != framed.end())
        drawFocusFrame(static_cast<int>(at - framed.begin()));
    if (hook) {
        pauseHook(true);
        COrdaxisApp::keyboardTarget = containerWnd_;
    }
    if (id == IDC_SYMBOL) {
        if (container_)
            container_->typedSymbol = true;
        if (selectAll)
            edit(IDC_SYMBOL)->selectAll();
    } else if (id == IDC_UNITS || id == IDC_PRICE) {
        // After the click that focused the field has placed the caret.
        QTimer::singleShot(0, edit(id), [e = QPointer<QLineEdit>(edit(id))] {
            if (e)
                e->selectAll();
        });
    }
}

void NineCheckPanel::onFocusOut(QWidget* field)
{
    const int id = platform::dlgCtrlId(field);
    const std::span<const int> framed = frameFields();
    const std::span<const int> hooked = hookFields();
    const bool hook = std::find(framed.begin(), framed.end(), id) != framed.end() ||
                      std::find(hooked.begin(), hooked.end(), id) != hooked.end();
    if (!hook)
        return;
    // When the focus moves between two such fields, Qt delivers the focus-out first and the
    // focus-in after it, so the pause and the target end up set again. The frame is not removed
    // here: it stays on the last framed field until drawFocusFrame moves it.
    pauseHook(false);
    COrdaxisApp::keyboardTarget = nullptr;
    if (id == IDC_SYMBOL)
        sendToContainer(WM_GRID_SYMBOLDONE);
    else if (id == IDC_PRICE)
        sendToContainer(WM_GRID_PRICEDONE);
}

void NineCheckPanel::drawFocusFrame(int index)
{
    // The old place is repainted before the new one. The 3-pixel margin covers the border, which
    // lies 2 pixels outside the field.
    if (!focusRect_.isNull())
        update(focusRect_.adjusted(-3, -3, 3, 3));
    focusIndex_ = index;
    const std::span<const int> framed = frameFields();
    // An index outside the list, or a field the panel lacks, leaves an empty rectangle, and
    // paintEvent then draws no frame. The index is kept so that ResizeStep can find the field
    // again.
    QWidget* w = index >= 0 && index < int(framed.size()) ? item(framed[static_cast<std::size_t>(index)]) : nullptr;
    focusRect_ = w ? w->geometry() : QRect();
    if (!focusRect_.isNull())
        update(focusRect_.adjusted(-3, -3, 3, 3));
}

void NineCheckPanel::mousePressEvent(QMouseEvent* event)
{
    // A press on the panel's own surface need not move the focus out of a field, so the hook is
    // resumed and the price entry ended here as well.
    pauseHook(false);
    sendToContainer(WM_GRID_PRICEDONE);
    QWidget::mousePressEvent(event);
}

// ---- painting ----

QColor NineCheckPanel::BandColor(int k) const
{
    // White, then the side's three row colours over and over, white again at the end.
    static const QColor kColors[2][4] = {
        {QColor(255, 255, 255), QColor(247, 191, 205), QColor(241, 220, 228), QColor(253, 238, 242)},
        {QColor(255, 255, 255), QColor(183, 214, 255), QColor(215, 232, 255), QColor(235, 244, 255)}};
    const bool buy = IsChecked(IDC_BUY);
    // With neither side chosen the colour is invalid, and paintEvent leaves the band white.
    if (k < 0 || k >= bandCount() || (!buy && !IsChecked(IDC_SELL)))
        return {};
    const bool edge = k == 0 || k == bandCount() - 1;
    // With 8 bands, k = 0 and 7 are white, k = 1, 2, 3 take row colours 1, 2, 3 and k = 4, 5, 6
    // take them again: for k = 4, 1 + 3 % 3 = 1.
    return kColors[buy ? 0 : 1][edge ? 0 : 1 + (k - 1) % 3];
}

QRect NineCheckPanel::BandRect(int k) const
{
    const QWidget* buy = item(IDC_BUY_BIG);
    const QWidget* sell = item(IDC_SELL_BIG);
    const QWidget* status = item(IDC_STATUS);
    if (!buy || !sell || !status)
        return {};
    const int top = buy->geometry().top();
    // A band is one eighth of the span from the buy button's top to the sell button's bottom,
    // whatever bandCount returns. A span of 160 gives h = 20; band 1 then covers offsets 21 to 38,
    // so 2 pixels stay white between bands. A very small span gives empty bands, which paintEvent
    // skips.
    const int h = (sell->geometry().bottom() + 1 - top) / 8;
    const int left = buy->geometry().right() + 1 + kBandInset;
    const int right = status->geometry().right() + 1;
    return QRect(QPoint(left, top + k * h + 1), QPoint(right - 1, top + (k + 1) * h - 2));
}

void NineCheckPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Background first, then bands, then the frame: the frame inverts what is already painted, so
    // it must come last.
    p.fillRect(rect(), Qt::white);
    for (int k = 0; k < bandCount(); ++k) {
        const QColor color = BandColor(k);
        const QRect band = BandRect(k);
        if (color.isValid() && !band.isEmpty())
            p.fillRect(band, color);
    }
    if (!focusRect_.isNull()) {
        // A 2-pixel inverted border around the field with the focus frame.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        // The border lies outside the field because the field, a child widget, paints over the
        // panel. For a field of 100 by 24 the outer rectangle is 104 by 28, and the sides are 24
        // high: they leave out the corners, which a second inversion would turn back. The black
        // brush has no influence on this raster operation.
        const QRect outer = focusRect_.adjusted(-2, -2, 2, 2);
        p.fillRect(QRect(outer.left(), outer.top(), outer.width(), 2), Qt::black);
        p.fillRect(QRect(outer.left(), outer.bottom() - 1, outer.width(), 2), Qt::black);
        p.fillRect(QRect(outer.left(), outer.top() + 2, 2, outer.height() - 4), Qt::black);
        p.fillRect(QRect(outer.right() - 1, outer.top() + 2, 2, outer.height() - 4), Qt::black);
    }
}

// ---- size ----

void NineCheckPanel::ResizeStep(int step)
{
    // The total is kept because FitCaptions derives the panel's minimum width from it, and it has
    // to be up to date before the call below.
    steps_ += step;
    std::map<int, CellRule> rules;
    for (const CellRule& r : cellRules())
        rules[r.id] = rowRule(r);
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        QRect g = w->geometry();
        const auto it = rules.find(platform::dlgCtrlId(w));
        if (it != rules.end()) {
            const CellRule& r = it->second;
            // An edge moves by its grid line times the step, so a cell grows by one pixel per row
            // or column it spans. With a = 2, c = 6 and step 1, left moves by 2 and right by 6,
            // and the width grows by 4. The stored cell is shifted alike, or FitCaptions would put
            // the control back at its old size.
            g.setCoords(g.left() + r.a * step, g.top() + r.b * step, g.right() + r.c * step, g.bottom() + r.d * step);
            if (auto cell = cells_.find(r.id); cell != cells_.end())
                cell->second.setCoords(cell->second.left() + r.a * step, cell->second.top() + r.b * step,
                                       cell->second.right() + r.c * step, cell->second.bottom() + r.d * step);
        } else {
            // A child without a rule keeps its top-left corner and grows by the step on both
            // sides.
            g.setCoords(g.left(), g.top(), g.right() + step, g.bottom() + step);
        }
        w->setGeometry(g);
    }
    // A step that would bring the height to zero or below leaves the font as it is. From 16, a
    // step of 2 gives 18 and a font of (126 + 4) / 8 = 16 pixels.
    if (fontHeight_ + step > 0) {
        fontHeight_ += step;
        font_.setPixelSize(FontPixels(fontHeight_));
        setFont(font_);
        // adopt gave the controls a font of their own, so they do not inherit the panel's new one
        // and need it set directly.
        for (const auto& [id, w] : items_)
            w->setFont(font_);
    }
    // One box size for all radios: the first radio's plus the step; -1 restores the default.
    int box = -2;
    for (const auto& [id, w] : items_)
        if (auto* b = qobject_cast<basic::WnButton*>(w); b && b->kind() == basic::WnButton::RadioButton) {
            // -2 marks that no radio has been read yet; the width found first then serves the
            // remaining radios too.
            if (box == -2)
                box = b->boxWidth() + step;
            b->SetStyle(static_cast<short>(box == -1 ? -1 : box));
        }
    FitCaptions();
    // Comes after FitCaptions because the frame copies the field's geometry, which the layout may
    // just have changed.
    drawFocusFrame(focusIndex_);
    update();
}

} // namespace ordaxis::grid
