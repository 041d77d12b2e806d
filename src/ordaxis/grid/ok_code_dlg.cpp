// The grid order window: opening and closing, tabs, size steps and scrolling, skin, and the
// Enter and arrow navigation. The commodity entry is ok_code_entry.cpp.
#include "ordaxis/grid/ok_code_dlg.h"

#include "basic/controls/wn_button.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/stored_zoom.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/grid/dlg_nine_check_bond.h"
#include "ordaxis/grid/dlg_nine_check_choice.h"
#include "ordaxis/grid/dlg_nine_check_futures.h"
#include "ordaxis/grid/grid_bitmaps.h"
#include "ordaxis/order-entry/class_tree_picker.h"
#include "ordaxis/order-entry/dlg_sym_bid_ask.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/bus_record.h"
#include "platform/dlg_item.h"
#include "platform/msg_wnd.h"
#include "platform/skin_record.h"

#include <initializer_list>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace ordaxis::grid {

namespace {

// text(n) reads these rows by position, so the order of the rows has to stay in step with the
// index constants such as kUnitFormat. Insert a row in the middle and later messages show the
// wrong text. Each row holds English, Simplified and then Traditional.
constexpr KtTextRow kOkCodeTexts[] = {
    {u"Stock", u"证券", u"證券"},
    {u"This commodity can’t be traded", u"此商品不可交易", u"此商品不可交易"},
    {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"},
    {u"This commodity isn’t futures", u"此商品不是期货商品", u"此商品不是期貨商品"},
    {u"Commodity type, expiry and call/put must be the same!", u"商品类型，履约日期，买卖权必须相同！", u"商品類型，履約日期，買賣權必須相同！"},
    {u"Commodity type, strike price and call/put must be the same!", u"商品类型，履约价格，买卖权必须相同！", u"商品類型，履約價格，買賣權必須相同！"},
    {u"Commodity type, expiry and strike price must be the same, and call/put opposite!", u"商品类型，履约日期和履约价格必须相同，买卖权必须相反！", u"商品類型，履約日期和履約價格必須相同，買賣權必須相反！"},
    {u"Commodity type and expiry must be the same, and call/put opposite!", u"商品类型，履约日期必须相同，买卖权必须相反！", u"商品類型，履約日期必須相同，買賣權必須相反！"},
    {u"The price you clicked is outside the current session. Send the order anyway?\r\nYes sends it, No lets you order again.", u"您点选的价格非现行交易时段，是否继续下单委托\r\n按“是”继续下单，按“否”重新委托。",
     u"您點選的價格非現行交易時段，是否繼續下單委託\r\n按“是”繼續下單，按“否”重新委託。"},
    {u"Unit: %s", u"交易单位：%s", u"交易單位：%s"},   // English has none of its own: a plain English label
    {u" shares", u"股", u"股"},
    {u"To order an emerging-market stock choose the Emerging type: OK switches to it now,\r\nCancel goes back to Listed/OTC", u"欲下兴柜股票请选择《兴柜类别》现在切换到兴柜下单请按「确定」\r\n回到上市/柜请按「取消」",
     u"欲下興櫃股票請選擇《興櫃類別》現在切換到興櫃下單請按「確定」\r\n回到上市/櫃請按「取消」"},
    {u"To order a listed or OTC stock choose the Listed/OTC type: OK switches to it now,\r\nCancel goes back to Emerging", u"欲下上市/柜股票请选择《上市/柜类别》现在切换到上市/柜下单请按「确定」\r\n回到兴柜请按「取消」",
     u"欲下上市/櫃股票請選擇《上市/櫃類別》現在切換到上市/櫃下單請按「確定」\r\n回到興櫃請按「取消」"},
};

// The tab row: left and right of each tab in steps of one size step.
struct TabRule {
    // left and right are pixels per size step, not positions. Neighbours that share an edge share
    // its factor (Emerging starts at 8 where Futures does not end but begins), so the gap between
    // them does not change with the size.
    int id, left, right;
};
constexpr TabRule kTabRules[] = {{COkCodeDlg::IDC_SECURITIES, 0, 4}, {COkCodeDlg::IDC_EMERGING, 4, 8},
                                 {COkCodeDlg::IDC_FUTURES, 8, 12}, {COkCodeDlg::IDC_OPTIONS, 12, 17},
                                 {COkCodeDlg::IDC_BAR, 16, 25}};
// Initial tab edges in pixels (a size step moves them as the rules say).
constexpr int kTabEdges[] = {0, 75, 150, 225, 319, 450};

// A 4-byte value of Order\NineDlgConfig, or nothing.
bool readConfig(const char16_t* name, std::int32_t& value)
{
    // The result says whether a value was read. Callers use value only when this returns true and
    // otherwise fall back on their own default.
    return KtRegistry(u"Order\\NineDlgConfig").ReadInt(name, value);
}

} // namespace

QString COkCodeDlg::text(int n)
{
    // The table is wrapped once, on the first call, and shared by every later one.
    static const GridTexts texts(kOkCodeTexts);
    return texts(n);
}

// The order of construction matters: the tabs come before the panels because placePanels measures
// the tab row, and the panels come before the size step, the focus rings and the two pop-up lists
// that are placed under panel fields.
COkCodeDlg::COkCodeDlg(COrdaxisCtrl& control, QWidget* parent) : QScrollArea(parent), control_(control)
{
    wnd_ = new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) {
        return onMessage(msg, wParam, lParam);
    });
    setFrameShape(QFrame::NoFrame);
    // The content keeps the size placePanels gives it. A viewport smaller than that gets scroll
    // bars instead of squeezing the panels.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    setWidget(content_);
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPixelSize(FontPixels(fontHeight_));
    content_->setFont(font_);
    // Showing the tree dialog goes through this replaceable function. The default runs it modally
    // and hands back its result.
    runTree = [](ClassTreePicker& dialog) { return dialog.exec(); };

    std::int32_t value = 0;
    // Colour, size and skin type are stored and restored separately. A missing colour gives white
    // and a missing size gives 0. ApplySkin is not run here, so the stored colour stands even
    // where it differs from the skin's own.
    const std::int32_t storedColor = readConfig(u"BkColorRGB", value) ? value : 0xFFFFFF;
    const std::int32_t storedSize = readConfig(u"DlgSizeIndex", value) ? StoredZoom(value) : 0;
    if (readConfig(u"SkinType", value))
        skinType_ = value;
    background_ = platform::toQColor(static_cast<platform::COLORREF>(storedColor));

    // TemplateText takes Traditional, Simplified, English, the reverse of the rows in
    // kOkCodeTexts.
    const QString captions[] = {TemplateText(u"證券", u"证券", u"Securities"), TemplateText(u"興櫃", u"兴柜", u"Emerging"),
                                TemplateText(u"期貨", u"期货", u"Futures"), TemplateText(u"選擇權", u"选择权", u"Options"),
                                QString()};
    const int ids[] = {IDC_SECURITIES, IDC_EMERGING, IDC_FUTURES, IDC_OPTIONS, IDC_BAR};
    for (int i = 0; i < 5; ++i) {
        auto* b = new basic::WnButton(basic::WnButton::RadioButton, content_);
        b->setText(captions[i]);
        b->setFont(font_);
        // Tabs never take the keyboard focus themselves; the tab handlers put it on the commodity
        // field.
        b->setFocusPolicy(Qt::NoFocus);
        platform::setDlgCtrlId(b, ids[i]);
        platform::setGroupStart(b, i == 0);
        // Tab i runs from edge i to edge i + 1, so six edges serve five buttons. The second tab,
        // for example, starts at 75 and is 150 - 75 = 75 pixels wide.
        b->setGeometry(kTabEdges[i], 0, kTabEdges[i + 1] - kTabEdges[i], kTabHeight);
        tabs_[i] = b;
        const int id = ids[i];
        connect(b, &QAbstractButton::clicked, this, [this, id] {
            switch (id) {
            case IDC_SECURITIES: OnSecuritiesTab(); break;
            case IDC_EMERGING: OnEmergingTab(); break;
            case IDC_FUTURES: OnFuturesTab(); break;
            case IDC_OPTIONS: OnOptionsTab(); break;
            default: break;
            }
        });
    }
    // The bar only fills the rest of the row. Disabled, it can't be pressed as a fifth tab, and
    // the loops that check or colour tabs pass over it.
    tab(IDC_BAR)->setEnabled(false);
    applyTabBitmaps();

    bond_ = new CDlgNineCheckBond(control_, this, content_);
    futures_ = new CDlgNineCheckFutures(control_, this, content_);
    choice_ = new CDlgNineCheckChoice(control_, this, content_);
    for (NineCheckPanel* panel : {static_cast<NineCheckPanel*>(bond_), static_cast<NineCheckPanel*>(futures_),
                                  static_cast<NineCheckPanel*>(choice_)}) {
        panel->move(0, kTabHeight);
        // A window opened before the login starts with its panels locked and the login text
        // showing; onLoggedIn in the panel is the hook for the later login.
        if (!COrdaxisApp::instance().loggedIn) {
            panel->setEnabled(false);
            panel->showItem(IDC_LOGIN_TEXT, true);
        }
    }
    futures_->hide();
    choice_->hide();
    bond_->show();
    tab(IDC_SECURITIES)->SetCheck(1);
    setTabColors(IDC_SECURITIES);

    symInfo_ = std::make_unique<Dlg_SymInfo>(control_, false, this);
    // Both lists report to this window's message handle, so their notices arrive in onMessage.
    symInfo_->notifyWindow = messageWindow();
    symInfo_->hide();
    bidAsk_ = std::make_unique<Dlg_SymBidAsk>(control_, false, this);
    bidAsk_->notifyWindow = messageWindow();
    bidAsk_->hide();
    if (control_.quoteSite())
        symbolAux_.bind(control_.quoteSite());

    marketKind_ = kSecurities;
    // The first layout has to be called directly, because ApplySizeStep returns at once for a
    // stored size of 0 and would leave the content without its size.
    placePanels();
    // The stored index is applied as one step from the template size: 2 grows everything by two
    // steps in a single call.
    ApplySizeStep(storedSize);
    applyBackground();
    // With the placeholder replaced by nothing the label shows just its caption, such as "Unit: ",
    // until a commodity supplies the figure.
    bond_->setItemText(IDC_UNIT_LABEL, text(kUnitFormat).replace(QStringLiteral("%s"), QString()));
    bond_->showItem(IDC_UNIT_LABEL, true);
    // Paired with DelHWnd in the destructor. The handle must not stay registered once the message
    // window is gone.
    control_.AddHWnd(platform::handleToInt(messageWindow()));
    buildRings();
}

// Teardown runs by hand, because the panels are children of content_ and Qt would otherwise delete
// them in the base class destructor, after this class's members are gone. Deleting a child takes
// it off its parent's list, so it is not destroyed twice.
COkCodeDlg::~COkCodeDlg()
{
    symInfo_.reset();
    bidAsk_.reset();
    // The panels go while the container is whole: they unregister from it.
    delete bond_;
    delete futures_;
    delete choice_;
    // Cleared so that placePanels, which returns when a panel is null, can't reach a deleted one
    // during the rest of the teardown.
    bond_ = nullptr;
    futures_ = nullptr;
    choice_ = nullptr;
    // The settings are written only here, so a change of size or skin is kept when the window
    // closes and not before.
    KtRegistry config(u"Order\\NineDlgConfig");
    config.WriteInt(u"BkColorRGB", static_cast<std::int32_t>(platform::fromQColor(background_)));
    config.WriteInt(u"DlgSizeIndex", sizeIndex_);
    config.WriteInt(u"SkinType", skinType_);
    // Another window may have taken the keyboard since, so the target is cleared only while it is
    // still this one.
    if (COrdaxisApp::keyboardTarget == messageWindow())
        COrdaxisApp::keyboardTarget = nullptr;
    control_.DelHWnd(platform::handleToInt(messageWindow()));
}

platform::HWND COkCodeDlg::messageWindow() const
{
    return wnd_->handle();
}

basic::WnButton* COkCodeDlg::tab(int id) const
{
    // The null test allows for a row that is not filled yet. An id that no tab carries gives
    // nullptr.
    for (basic::WnButton* b : tabs_)
        if (b && platform::dlgCtrlId(b) == id)
            return b;
    return nullptr;
}

NineCheckPanel* COkCodeDlg::currentPanel() const
{
    // The positions are the index values showPanel is called with: 0 for both securities tabs, 1
    // for futures, 2 for options.
    NineCheckPanel* panels[] = {bond_, futures_, choice_};
    return panels[panelIndex_];
}

bool COkCodeDlg::emergingTab() const
{
    // Listed and emerging stocks share panel 0, so panelIndex_ can't tell them apart; the checked
    // tab does.
    return tab(IDC_EMERGING)->GetCheck() == 1;
}

// ---- tabs ----

void COkCodeDlg::setTabColors(int current)
{
    for (basic::WnButton* b : tabs_) {
        if (platform::dlgCtrlId(b) == IDC_BAR)
            continue;
        // The chosen tab's caption is black and the others' white.
        b->m_crText = platform::dlgCtrlId(b) == current ? platform::rgb(0, 0, 0) : platform::rgb(255, 255, 255);
        b->update();
    }
}

void COkCodeDlg::applyTabBitmaps()
{
    // Skin 2 has its own pair of pictures and every other value shares the second pair. skinType_
    // therefore has to be set before this runs.
    tabBitmap_ = skinType_ == 2 ? 373 : 371;
    const QImage face = GridBitmap(tabBitmap_);
    const QImage bar = GridBitmap(skinType_ == 2 ? 372 : 351);
    for (basic::WnButton* b : tabs_)
        b->SetBitmap(platform::dlgCtrlId(b) == IDC_BAR ? bar : face);
}

// All three panels are hidden before the chosen one is shown, so two never overlap in the same
// place. The pop-up lists go too, since they hang under fields of the panel being left.
// panelIndex_ must change before currentPanel() is asked.
void COkCodeDlg::showPanel(int index, int tabId, int kind)
{
    marketKind_ = kind;
    symInfo_->hide();
    bidAsk_->hide();
    bond_->hide();
    futures_->hide();
    choice_->hide();
    panelIndex_ = index;
    currentPanel()->show();
    for (basic::WnButton* b : tabs_)
        if (platform::dlgCtrlId(b) != IDC_BAR)
            b->SetCheck(platform::dlgCtrlId(b) == tabId ? 1 : 0);
    setTabColors(tabId);
}

// What both securities tabs reset, after each has shown or hidden its controls.
void COkCodeDlg::resetSecurities()
{
    CDlgNineCheckBond& p = *bond_;
    for (int id : std::initializer_list<int>{IDC_SYMBOL, CDlgNineCheckBond::IDC_NAME, IDC_PRICE})
        p.setItemText(id, QString());
    p.setItemText(IDC_UNITS, QStringLiteral("1"));
    // Done after the fields are emptied. It queries the chosen account again and announces it on
    // the bus, so the tab starts from current account data.
    p.OnAccountChange();
    if (QWidget* symbolEdit = p.item(IDC_SYMBOL))
        symbolEdit->setFocus();
    p.CheckButton(CDlgNineCheckBond::IDC_REGULAR, true);
    p.CheckButton(CDlgNineCheckBond::IDC_FIXED, false);
    p.CheckButton(CDlgNineCheckBond::IDC_ODD, false);
    p.OnRegularLot();
    // Every trade kind is cleared first, which leaves cash as the only one checked.
    p.ClearTradeKinds();
    p.CheckButton(CDlgNineCheckBond::IDC_CASH, true);
    p.CheckButton(IDC_BUY, true);
    p.CheckButton(IDC_SELL, false);
    // Checking the radios only sets their marks; this call brings the panel over to the buy side
    // as well.
    p.SelectBuySide();
    p.update();
}

void COkCodeDlg::OnSecuritiesTab()
{
    // Brings back what OnEmergingTab hides on the shared panel. A control added to the hidden
    // lists there has to be added here too, or it stays missing after a visit to the emerging tab.
    showPanel(0, IDC_SECURITIES, kSecurities);
    CDlgNineCheckBond& p = *bond_;
    p.enableItem(CDlgNineCheckBond::IDC_ODD, true);
    for (int id : std::initializer_list<int>{CDlgNineCheckBond::IDC_FIXED, CDlgNineCheckBond::IDC_MARGIN, CDlgNineCheckBond::IDC_SHORT,
                   CDlgNineCheckBond::IDC_DAYSELL, CDlgNineCheckBond::IDC_CASH, CDlgNineCheckBond::IDC_KIND_LABEL,
                   CDlgNineCheckBond::IDC_LAST, CDlgNineCheckBond::IDC_LIMIT_UP, CDlgNineCheckBond::IDC_LIMIT_DOWN,
                   IDC_BIDASK, CDlgNineCheckBond::IDC_MARKET, CDlgNineCheckBond::IDC_IOC, CDlgNineCheckBond::IDC_FOK})
        p.showItem(id, true);
    resetSecurities();
}

void COkCodeDlg::OnEmergingTab()
{
    // The trade kinds are hidden but cash stays checked behind them, so the panel still has one
    // kind selected.
    showPanel(0, IDC_EMERGING, kEmerging);
    CDlgNineCheckBond& p = *bond_;
    for (int id : std::initializer_list<int>{CDlgNineCheckBond::IDC_FIXED, CDlgNineCheckBond::IDC_MARGIN, CDlgNineCheckBond::IDC_SHORT,
                   CDlgNineCheckBond::IDC_DAYSELL, CDlgNineCheckBond::IDC_CASH, CDlgNineCheckBond::IDC_KIND_LABEL})
        p.showItem(id, false);
    p.ClearTradeKinds();
    p.CheckButton(CDlgNineCheckBond::IDC_CASH, true);
    for (int id : std::initializer_list<int>{CDlgNineCheckBond::IDC_LAST, CDlgNineCheckBond::IDC_LIMIT_UP, CDlgNineCheckBond::IDC_LIMIT_DOWN,
                   IDC_BIDASK, CDlgNineCheckBond::IDC_MARKET})
        p.showItem(id, false);
    resetSecurities();
}

void COkCodeDlg::OnFuturesTab()
{
    // Pressing the tab always starts a fresh entry: texts emptied, one unit, single mode and the
    // buy side, even when the futures panel was already showing.
    showPanel(1, IDC_FUTURES, kFutures);
    CDlgNineCheckFutures& p = *futures_;
    for (int id : std::initializer_list<int>{IDC_SYMBOL, CDlgNineCheckFutures::IDC_NAME, IDC_PRICE})
        p.setItemText(id, QString());
    p.setItemText(IDC_UNITS, QStringLiteral("1"));
    p.OnAccountChange();
    if (QWidget* symbolEdit = p.item(IDC_SYMBOL))
        symbolEdit->setFocus();
    p.CheckButton(CDlgNineCheckFutures::IDC_SINGLE, true);
    p.CheckButton(CDlgNineCheckFutures::IDC_SPREAD, false);
    // The flag is reset along with the two radios, before OnSingleMode rearranges the panel, so
    // that all three agree.
    p.spreadFlag = 0;
    p.OnSingleMode();
    p.CheckButton(IDC_BUY, true);
    p.CheckButton(IDC_SELL, false);
    // The big button of the active side is the disabled one: with buy chosen, only sell can be
    // pressed to change sides.
    p.enableItem(IDC_BUY_BIG, false);
    p.enableItem(IDC_SELL_BIG, true);
    p.setItemText(IDC_TRIAL_RESULT, QString());
    p.update();
}

void COkCodeDlg::OnOptionsTab()
{
    showPanel(2, IDC_OPTIONS, kOptions);
    CDlgNineCheckChoice& p = *choice_;
    // Both legs are emptied, because the second one may still hold a commodity from a combination.
    for (int id : {IDC_PRICE, IDC_SYMBOL, CDlgNineCheckChoice::IDC_NAME, CDlgNineCheckChoice::IDC_SYMBOL2,
                   CDlgNineCheckChoice::IDC_NAME2})
        p.setItemText(id, QString());
    p.setItemText(IDC_UNITS, QStringLiteral("1"));
    p.OnAccountChange();
    p.CheckButton(CDlgNineCheckChoice::IDC_SINGLE, true);
    p.CheckButton(CDlgNineCheckChoice::IDC_COMBO, false);
    p.OnSingleMode();
    if (QWidget* symbolEdit = p.item(IDC_SYMBOL))
        symbolEdit->setFocus();
    // Unlike the futures tab, which sets the radios and big buttons one by one, this takes the
    // same path as a press of the buy side.
    p.OnBuySide();
    p.setItemText(IDC_TRIAL_RESULT, QString());
    p.update();
}

// ---- size steps, scrolling and skin ----

void COkCodeDlg::toOrigin()
{
    // Used before the zoom commands from the bus, so the window shows its top left corner after
    // the change. Zooming with the wheel leaves the scroll position alone.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

// step is relative to the current size, and the panels, tabs and font all move by it together. The
// panels must be resized before placePanels, which reads their new width and height.
void COkCodeDlg::ApplySizeStep(int step)
{
    // The index stops at -2. From -2, a step of -1 would give -3 and is dropped by the next test.
    // A jump from 0 by -5 would land below -3, so it is cut to -2 and ends at -2. Growth has no
    // limit here.
    if (sizeIndex_ + step < -3)
        step = -2;
    if (sizeIndex_ + step <= -3 && step < 0)
        return;
    if (step == 0)
        return;
    sizeIndex_ += step;
    const bool wasVisible = content_->isVisible();
    // Painting is held back until everything has moved, so the half-moved rows are not drawn.
    content_->setUpdatesEnabled(false);
    bond_->ResizeStep(step);
    futures_->ResizeStep(step);
    choice_->ResizeStep(step);
    for (const TabRule& r : kTabRules) {
        basic::WnButton* b = tab(r.id);
        QRect g = b->geometry();
        // The tops stay and the bottoms grow two pixels a step. Two steps move the futures tab
        // from 150..224 to 166..248, while the emerging tab's right edge goes from 149 to 165, so
        // they still touch.
        g.setCoords(g.left() + r.left * step, g.top(), g.right() + r.right * step, g.bottom() + 2 * step);
        b->setGeometry(g);
    }
    // Keeps the cell height above zero, as a font needs a positive pixel size.
    if (fontHeight_ + step > 0) {
        fontHeight_ += step;
        font_.setPixelSize(FontPixels(fontHeight_));
        for (basic::WnButton* b : tabs_)
            b->setFont(font_);
    }
    placePanels();
    content_->setUpdatesEnabled(true);
    if (wasVisible)
        content_->update();
}

void COkCodeDlg::placePanels()
{
    if (!bond_ || !futures_ || !choice_)
        return;   // still being made
    // QRect::bottom() is the last row inside the rectangle, so the panels begin one pixel below
    // it.
    const int top = tab(IDC_SECURITIES)->geometry().bottom() + 1;
    // The panels share the widest one's width: a language whose captions widen one panel's rows
    // widens the window for all three.
    const int width = std::max({bond_->naturalWidth(), futures_->naturalWidth(), choice_->naturalWidth()});
    // The securities panel's height is given to all three, so switching tabs never changes the
    // size of the content.
    const QSize size(width, bond_->height());
    bond_->setGeometry(0, top, size.width(), size.height());
    futures_->setGeometry(0, top, size.width(), size.height());
    choice_->setGeometry(0, top, size.width(), size.height());
    // The tab row's bar runs on over a widened panel.
    QRect bar = tab(IDC_BAR)->geometry();
    // right() is inclusive, hence the - 1. At 450 wide the bar already ends at 449 and stays; a
    // panel widened to 500 moves its end to 499.
    bar.setRight(std::max(bar.right(), size.width() - 1));
    tab(IDC_BAR)->setGeometry(bar);
    // Five spare pixels stay below the panels.
    content_->resize(std::max(size.width(), bar.right() + 1), top + size.height() + 5);
    // A layout pane gives the window its size. On its own the window opens as large as its panels
    // (as far as the screen allows), and once shown it grows to show them but never shrinks
    // under the user.
    if (isWindow()) {
        QSize wanted = content_->size() + QSize(2 * frameWidth(), 2 * frameWidth());
        if (const QScreen* screen = this->screen())
            wanted = wanted.boundedTo(screen->availableGeometry().size());
        resize(isVisible() ? this->size().expandedTo(wanted) : wanted);
    }
}

void COkCodeDlg::ApplySkin(int skin)
{
    // Stored first because applyBackground picks the tab pictures from it.
    skinType_ = skin;
    if (skin == 0)
        background_ = Qt::white;
    else if (skin == 1)
        background_ = QColor(6, 31, 52);
    else if (skin == 2)
        background_ = Qt::black;
    else
        return;   // another index only changes the skin type
    applyBackground();
}

void COkCodeDlg::applyBackground()
{
    // The viewport gets the same colour as the content, or a window larger than its panels would
    // show another colour around them.
    QPalette p = content_->palette();
    p.setColor(QPalette::Window, background_);
    content_->setPalette(p);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    applyTabBitmaps();
    content_->update();
}

void COkCodeDlg::wheelEvent(QWheelEvent* event)
{
    // Ctrl must be the only modifier; Ctrl with Shift scrolls as usual. A full notch is 120, and
    // one event gives one step however large its delta. Smaller deltas change nothing but are
    // still accepted, so the content does not scroll under a held Ctrl.
    if (event->modifiers() == Qt::ControlModifier) {
        const int delta = event->angleDelta().y();
        if (delta >= 120)
            ApplySizeStep(1);
        else if (delta <= -120)
            ApplySizeStep(-1);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void COkCodeDlg::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A resize can arrive while the constructor is still running, before the lists exist, hence
    // the null tests. An open list is moved to stay under its field, which for leg 2 of a futures
    // spread is the second commodity edit.
    if (symInfo_ && symInfo_->isVisible())
        symInfo_->PlaceUnder(currentPanel()->item(panelIndex_ == 1 && currentPanel()->legFlag == 0
                                                      ? CDlgNineCheckFutures::IDC_SYMBOL2
                                                      : IDC_SYMBOL));
    if (bidAsk_ && bidAsk_->isVisible())
        bidAsk_->PlaceUnder(currentPanel()->item(IDC_PRICE));
}

void COkCodeDlg::mousePressEvent(QMouseEvent* event)
{
    // A press on the window closes an open list unless the list is itself the active window.
    if (symInfo_->isVisible() && QApplication::activeWindow() != symInfo_.get())
        symInfo_->hide();
    if (bidAsk_->isVisible() && QApplication::activeWindow() != bidAsk_.get())
        bidAsk_->hide();
    QScrollArea::mousePressEvent(event);
}

// ---- messages ----

platform::LRESULT COkCodeDlg::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case platform::WM_BUSEVENT:
        // The event travels as a pointer in lParam and is read before this returns; a message
        // without one is ignored.
        if (lParam)
            onBus(*reinterpret_cast<const platform::BusEvent*>(lParam));
        return 0;
    case WM_COMMAND:
        // The command id is in the low 16 bits of wParam, so the high half is masked off.
        switch (static_cast<std::uint32_t>(wParam & 0xFFFF)) {
        case COrdaxisApp::kCmdEnter: OnEnter(); break;
        case COrdaxisApp::kCmdDown: OnArrow(true); break;
        case COrdaxisApp::kCmdUp: OnArrow(false); break;
        case COrdaxisApp::kCmdRight: OnRight(); break;
        default: break;
        }
        return 0;
    case WM_GRID_PICKSYMBOL: OnPickSymbol(); return 0;
    case WM_GRID_SYMBOLEDIT: OnSymbolEdit(); return 0;
    case WM_GRID_BIDASK: OnBidAsk(); return 0;
    case WM_GRID_SYMBOLDONE:
        control_.DelFindSymbolDlg(platform::handleToInt(messageWindow()));
        // The list stays open when it has become the active window, since the user left the field
        // to work in it.
        if (symInfo_->isVisible() && QApplication::activeWindow() != symInfo_.get())
            symInfo_->hide();
        return 0;
    case WM_GRID_PRICEDONE:
        if (bidAsk_->isVisible() && QApplication::activeWindow() != bidAsk_.get())
            bidAsk_->hide();
        return 0;
    // The one message whose result carries a value; the others answer 0.
    case WM_GRID_MARKETSTATE: return GetMarketState();
    case WM_SYM_PICKED: OnSymbolPicked(); return 0;
    case WM_PRICE_PICKED: OnPricePicked(); return 0;
    default: return 0;
    }
}

void COkCodeDlg::onBus(const platform::BusEvent& record)
{
    switch (record.Type) {
    case platform::BUS_ZOOMIN:
        toOrigin();
        ApplySizeStep(1);
        break;
    case platform::BUS_ZOOMOUT:
        toOrigin();
        ApplySizeStep(-1);
        break;
    case platform::BUS_CMD33000:
        toOrigin();
        // Steps back by the whole index, which ends at 0: from 2 this is -2, from -2 it is +2. At
        // 0 nothing happens.
        ApplySizeStep(-sizeIndex_);
        break;
    case platform::BUS_SKIN:
        if (const auto* chosen = platform::busRecord<platform::SkinRecord>(record))
            ApplySkin(chosen->skin);
        break;
    case BUS_ORD_ACTIVE: OnRiskData(record); break;
    default: break;
    }
}

// ---- keyboard ----

void COkCodeDlg::buildRings()
{
    // Ring r belongs to panel r. The order of Add is the order in which Enter and the arrows walk:
    // commodity, units, price, send. An id the panel doesn't have is skipped.
    NineCheckPanel* panels[] = {bond_, futures_};
    for (int r = 0; r < 2; ++r)
        for (int id : std::initializer_list<int>{IDC_SYMBOL, IDC_UNITS, IDC_PRICE, IDC_SEND})
            if (QWidget* w = panels[r]->item(id)) {
                w->setFocusPolicy(Qt::ClickFocus);   // only the rings order these fields
                rings_[r].Add(w);
            }
}

QWidget* COkCodeDlg::focusedMember(int* ringIndex) const
{
    // The parent is tried as well, because in an editable combo box the inner edit holds the focus
    // while the combo is the ring's member. ringIndex is written only when a member is found, so
    // callers test the result first.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w : {focus, focus ? focus->parentWidget() : nullptr})
        for (int r = 0; w && r < 3; ++r)
            if (rings_[r].IndexOf(w) >= 0) {
                *ringIndex = r;
                return w;
            }
    return nullptr;
}

void COkCodeDlg::OnEnter()
{
    COrdaxisApp& app = COrdaxisApp::instance();
    // An open symbol list takes Enter first. This comes before the enterOnce test, so a pending
    // enterOnce is kept for a later Enter.
    if (symInfo_->isVisible()) {
        symInfo_->hide();
        OnSymbolPicked();
        return;
    }
    // Swallows exactly one Enter, the one after a press of button 230 set the flag below.
    if (app.enterOnce) {
        app.enterOnce = 0;
        return;
    }
    int r = 0;
    QWidget* w = focusedMember(&r);
    if (!w)
        return;
    // Tells the ring where the focus really is, as a mouse click may have moved it since the last
    // key; FocusNext then goes on from there.
    rings_[r].FocusWindow(w);
    // The release of an Enter that took a message box away finds the focus where the box left it:
    // on the send button that raised it, or on the field the message sent the focus to. It only
    // ends the message, or the box would come back or the focus move on. A box raised by what
    // this Enter does marks the message for the next one.
    if (app.sendMessageFlag == 1) {
        app.sendMessageFlag = 0;
        return;
    }
    // Enter in a field only moves on to the next one; on a button it presses it.
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button) {
        rings_[r].FocusNext();
        return;
    }
    button->click();
    // Set after the click, so the next Enter to arrive is used up above and does not press the
    // button a second time.
    if (platform::dlgCtrlId(w) == 230)
        app.enterOnce = 1;
}

void COkCodeDlg::OnArrow(bool down)
{
    int r = 0;
    QWidget* w = focusedMember(&r);
    if (!w)
        return;
    // The ring is first brought to the focused field, so the step starts there and not at the
    // field it last visited.
    rings_[r].FocusWindow(w);
    if (down)
        rings_[r].FocusNext();
    else
        rings_[r].FocusPrev();
}

void COkCodeDlg::OnRight()
{
    const QWidget* focus = QApplication::focusWidget();
    // Only a price field that holds the focus itself opens the bid/ask list; elsewhere the key
    // does nothing here.
    if (focus && (focus == bond_->item(IDC_PRICE) || focus == futures_->item(IDC_PRICE) || focus == choice_->item(IDC_PRICE)))
        OnBidAsk();
}

} // namespace ordaxis::grid
