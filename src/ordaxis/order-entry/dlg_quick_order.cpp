/*
 * Runs a quick order window: three ticket panels on tabs share one account list, one symbol search
 * list and one quote binding. Panels and the search list report to the window's message handle,
 * and onMessage passes their requests to the matching method. A chosen symbol is resolved to a
 * handle, bound for quotes, selected in the panel's symbol box and then announced to the panel
 * through OnSymbolSelect. Quotes and connection changes come back through onBus, which refreshes
 * the header or the accounts. One index serves for tab, panel and lot market alike: 0 stock, 1
 * futures, 2 options.
 */
#include "ordaxis/order-entry/dlg_quick_order.h"

#include "ordaxis/core/preset_ranges.h"
#include "ordaxis/drivers/market_rules.h"

#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "ordaxis/core/text_helpers.h"
#include "ordaxis/order-entry/dlg_chioce_tree.h"
#include "ordaxis/order-entry/dlg_sym_info.h"
#include "ordaxis/order-entry/sym_info.h"
#include "ordaxis/order-entry/dlg_symbol_tree.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/order-entry/ticket_panel.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/controls/kt_combobox.h"
#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "quonda/drivers/quote_event.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstring>

namespace ordaxis {

namespace {

// The rows are addressed by bare numbers throughout the code below, so the blank ones must stay:
// without them the odd-lot label at 13 and the messages after it would shift.
constexpr KtTextRow kTexts[] = {
    {u"Securities", u"证券", u"證券"},
    {u"Futures", u"期货", u"期貨"},
    {u"", u"", u""},
    {u"Options", u"选择权", u"選擇權"},
    {u"Lots", u"张数", u"張數"},
    {u"Lots", u"口数", u"口數"},
    {u"S&F", u"(证期)", u"(證期)"},
    {u"This commodity isn\u2019t Securities", u"此商品不是证券商品", u"此商品不是證券商品"},
    {u"This commodity isn\u2019t Futures", u"此商品不是期货商品", u"此商品不是期貨商品"},
    {u"This commodity can\u2019t be traded", u"此商品不可交易", u"此商品不可交易"},
    {u"", u"", u""},
    {u"", u"", u""},
    {u"", u"", u""},
    {u"Odd", u"零股", u"零股"},
    {u"This commodity can\u2019t be ordered here", u"此商品无法在此交易", u"此商品無法在此交易"},
    {u"The number of odd lot less than", u"零股交易不得超过%d股！", u"零股交易不得超過%d股！"},
    {u"Out of range", u"张数必须在设定范围内", u"張數必須在設定範圍內"},
    {u"Futures/Options", u"期货/选择权", u"期貨/選擇權"},
    {u"The price ladder runs past the price limits: only the prices within the limits are ordered", u"铺价范围超过商品涨跌幅限制，仅执行未超过涨跌幅限制范围的铺价作业",
     u"鋪價範圍超過商品漲跌幅限制，僅執行未超過漲跌幅限制範圍的鋪價作業"},
    {u"Quick Order", u"快速下单", u"快速下單"},
};
enum : int { kTitle = 19 };

} // namespace

// The layout follows the bus setting: a nonzero quickPanel gives the standard one, zero the
// large-print one.
DlgQuickOrder::DlgQuickOrder(COrdaxisCtrl& control, QWidget* parent)
    : DlgQuickOrder(control, control.bus().quickPanel() != 0, parent)
{
}

DlgQuickOrder::DlgQuickOrder(COrdaxisCtrl& control, bool standardLayout, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      control_(control),
      wnd_(std::make_unique<platform::MsgWnd>(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) {
          return onMessage(m, w, l);
      }))
{
    // The texts have to be filled before the first call of text(), which is the window title just
    // below.
    KtFillTexts(texts_, kTexts);
    setObjectName(QStringLiteral("DlgQuickOrder"));
    setWindowTitle(text(kTitle));
    m_StandardLayout = standardLayout;
    if (!m_StandardLayout) {
        QFont f = font();
        f.setPointSize(14);
        setFont(f);
    }
    resize(m_StandardLayout ? QSize(440, 760) : QSize(1040, 660));
    accounts_ = new basic::KtComboBox(this);
    accounts_->setObjectName(QStringLiteral("combo%1").arg(IDC_ACCOUNT));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("static%1").arg(IDC_CAPTION));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tab%1").arg(IDC_TABS));
    // Setup runs last because it fills the account box and puts the panels into the tabs created
    // above.
    OnInitDialog();
}

DlgQuickOrder::~DlgQuickOrder()
{
    // The panels go below: their tabs' removal is no tab change of the user's.
    QObject::disconnect(tabs_, nullptr, this, nullptr);
    QObject::disconnect(accounts_, nullptr, this, nullptr);
    // The two layouts keep separate placements, as their sizes differ; OnInitDialog restores from
    // the same pair of names.
    SaveDlgPlacement(this, m_StandardLayout ? u"QuickOrder1" : u"QuickOrder2");
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
    if (m_hRegQuote != 0)
        control_.CloseSymbol(m_hRegQuote, 0xFFFF);
    quoteAux_.release();
    symbolAux_.release();
    symbolList_.reset();
    // The panels are deleted here and not left to the parent's child cleanup, which would run
    // after the members are gone. Their symbol boxes hold pointers into m_SymRows, and they were
    // given references to this window.
    for (TicketPanel*& p : panels_) {
        delete p;
        p = nullptr;
    }
    // The shared pointers are cleared only while they still name this window; another quick order
    // window may have taken the place since.
    if (control_.quickOrderWindow() == this)
        control_.setQuickOrderWindow(nullptr);
    if (COrdaxisApp::instance().quickOrderWindow == wnd_->handle())
        COrdaxisApp::instance().quickOrderWindow = nullptr;
}

platform::HWND DlgQuickOrder::messageWindow() const
{
    return wnd_->handle();
}

QString DlgQuickOrder::text(int n) const
{
    // A missing text becomes an empty string, so callers need no null check.
    const char16_t* t = const_cast<KtLangText&>(texts_).GetText(n);
    return t ? QString::fromUtf16(t) : QString();
}

void DlgQuickOrder::message(int n)
{
    platform::messageBox(this, text(n).toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
}

void DlgQuickOrder::OnInitDialog()
{
    applyLogoIcon(this);
    symbolAux_.bind(control_.quoteSite());
    quoteAux_.bind(control_.quoteSite());
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    COrdaxisApp::instance().quickOrderWindow = wnd_->handle();

    panels_[2] = new DlgChoice(*this, control_, m_StandardLayout, tabs_);
    panels_[0] = new DlgStock(*this, control_, m_StandardLayout, tabs_);
    panels_[1] = new DlgOption(*this, control_, m_StandardLayout, tabs_);
    // Tabs are added in panel order whatever the order of creation, because a tab number is used
    // directly as an index into panels_.
    tabs_->addTab(panels_[0], text(0));
    tabs_->addTab(panels_[1], text(1));
    tabs_->addTab(panels_[2], text(3));
    // This is the handle behind onMessage, where the ticket messages are handled.
    for (TicketPanel* p : panels_)
        p->m_hHostWnd = wnd_->handle();

    symbolList_ = std::make_unique<Dlg_SymInfo>(control_, !m_StandardLayout, this);
    symbolList_->notifyWindow = wnd_->handle();

    if (COrdaxisApp::instance().loggedIn)
        addAccounts();
    // The opening size is taken before a saved placement is restored, so the size limits rest on
    // the layout's own size and not on what the user last left.
    initialRect_ = geometry();
    accounts_->setCurrentIndex(accounts_->count() > 0 ? 0 : -1);
    sendAccountQuery();
    if (const tagSETACCOUNTEVENT* account = selectedAccount())
        showPanelOfKind(account->AccountType);
    applySizeLimits();
    RestoreDlgPlacement(this, m_StandardLayout ? u"QuickOrder1" : u"QuickOrder2");
    writeAccountReady();
    // The signals are connected after the first account and tab are in place, so setup does not
    // run the user's handlers halfway. OnTabChange is then called once by hand to bind the first
    // symbol.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { OnTabChange(); });
    connect(accounts_, &QComboBox::activated, this, [this] { OnAccountSelect(); });
    initialised_ = true;
    OnTabChange();
}

// The item data is the address of an entry in m_Accounts. The result is null without a selection
// and is good only until the accounts are refilled or cleared by a logout.
const tagSETACCOUNTEVENT* DlgQuickOrder::selectedAccount() const
{
    const int i = accounts_->currentIndex();
    if (i < 0)
        return nullptr;
    return reinterpret_cast<const tagSETACCOUNTEVENT*>(accounts_->itemData(i).value<quintptr>());
}

void DlgQuickOrder::addAccounts()
{
    const AccountEventList& list = control_.kernel().AccountList;
    m_Accounts.clear();
    accounts_->clear();
    for (int i = 0; i < list.GetCount(); ++i) {
        const tagSETACCOUNTEVENT& a = *list.GetAt(i);
        // The account kind selects the label: 'F' is futures and options, 'M' the combined
        // account, 'T' securities. An account of another kind gets -1 and is left out of the list.
        const int label = a.AccountType == 'F' ? 17 : a.AccountType == 'M' ? 6 : a.AccountType == 'T' ? 0 : -1;
        if (label < 0)
            continue;
        // Each copy has its own allocation, so the address stored in the combo item stays good
        // while the vector grows.
        m_Accounts.push_back(std::make_unique<tagSETACCOUNTEVENT>(a));
        accounts_->addItem(AccountLabel(text(label), a.BranchNo.view(), a.Account.view()),
                           QVariant::fromValue(reinterpret_cast<quintptr>(m_Accounts.back().get())));
    }
}

// 'F' shows the futures panel on tab 1, 'T' and 'M' the stock panel on tab 0; the others are
// hidden and disabled. Selecting the tab here is no tab change of the user's.
void DlgQuickOrder::showPanelOfKind(char kind)
{
    // An unknown kind leaves the tab and the enabled panel as they are.
    if (kind != 'F' && kind != 'T' && kind != 'M')
        return;
    const int tab = kind == 'F' ? 1 : 0;
    {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    for (int i = 0; i < 3; ++i)
        panels_[i]->setEnabled(i == tab);
    panels_[tab]->setFocus();
}

void DlgQuickOrder::writeAccountReady()
{
    const bool ready = accounts_->currentIndex() >= 0;
    for (TicketPanel* p : panels_)
        p->m_AccountReady = ready;
}

void DlgQuickOrder::sendAccountQuery()
{
    static constexpr platform::WPARAM kCodes[] = {'S', 'T', 'F'};
    // The code follows the tab: stock asks with 'S', futures with 'T', options with 'F'. Without a
    // current tab the index is -1 and the query falls back to 'S'.
    const int tab = tabs_->currentIndex();
    control_.sendMessage(WM_ORD_ACCQUERY, kCodes[tab < 0 || tab > 2 ? 0 : tab], 0);
}

// Text that is not a number counts as 0 levels or a gap of 0.
void DlgQuickOrder::readSpreadSettings(const TicketPanel* panel)
{
    m_SpreadOn = panel->spreadCheck()->isChecked();
    m_SpreadLevels = panel->levelsEdit()->text().toInt();
    m_SpreadGap = panel->gapEdit()->text().toInt();
}

// Needs a current tab, as its number goes straight into panels_. The destructor disconnects the
// signal first, so removing the pages there does not get here.
void DlgQuickOrder::OnTabChange()
{
    OnEndFind();
    const int tab = tabs_->currentIndex();
    TicketPanel* panel = panels_[tab];
    readSpreadSettings(panel);
    for (int i = 0; i < 3; ++i)
        panels_[i]->setEnabled(i == tab);
    const AccountEventList& list = control_.kernel().AccountList;
    bool combined = false;
    for (int i = 0; i < list.GetCount(); ++i)
        combined = combined || list.GetAt(i)->AccountType == 'M';
    // With a combined account in the kernel's list the selection is left alone. Otherwise the
    // account follows the tab. Given accounts T1, F1, F2 with F2 selected, going from futures to
    // options keeps F2, going to stock takes T1, and going back to futures takes F1.
    if (!combined) {
        const auto selectFirst = [this](char kind) {
            for (int i = 0; i < accounts_->count(); ++i)
                if (reinterpret_cast<const tagSETACCOUNTEVENT*>(accounts_->itemData(i).value<quintptr>())->AccountType == kind) {
                    // A selection made in code does not send activated, so OnAccountSelect is not
                    // run from here.
                    accounts_->setCurrentIndex(i);
                    return;
                }
        };
        if (tab == 0) {
            selectFirst('T');
        } else {
            const tagSETACCOUNTEVENT* account = selectedAccount();
            if (!account)
                return;
            if (account->AccountType != 'F')
                selectFirst('F');
        }
    }
    panel->setFocus();
    _KT_SYMINFO* row = panel->currentRow();
    std::int64_t handle = 0;
    if (row) {
        // A row that no longer resolves ends the method before anything is rebound, so the former
        // binding stays. A panel without a row goes on with handle 0 and an empty caption.
        handle = GetHInfo(*row, false);
        if (handle == 0)
            return;
        ShowMarks(row);
    }
    BindSymbol(handle);
    // m_hInfo is kept beside the binding because onBus binds again from it when the symbol's data
    // was incomplete.
    m_hInfo = handle;
    setSymbolCaption(row ? QString::fromStdU16String(row->Symbol) + QStringLiteral("\r\n") + QString::fromStdU16String(row->Name)
                         : QString());
    sendAccountQuery();
}

void DlgQuickOrder::OnAccountSelect()
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (account) {
        // The tab is switched with its signal blocked, so the symbol, the caption and the account
        // query are handled here instead of in OnTabChange.
        showPanelOfKind(account->AccountType);
        TicketPanel* panel = panels_[tabs_->currentIndex()];
        if (_KT_SYMINFO* row = symRowAt(panel->symbolBox(), FindComboText(panel->symbolBox()))) {
            panel->m_Rebind = false;
            panel->OnSymbolSelect();
            readSpreadSettings(panel);
            BindSymbol(row->hInfo);
            setSymbolCaption(QString::fromStdU16String(row->Symbol) + QStringLiteral("\r\n") +
                             QString::fromStdU16String(row->Name));
        }
    }
    writeAccountReady();
    sendAccountQuery();
}

void DlgQuickOrder::RefillAccounts()
{
    // An empty kernel list leaves the present accounts standing.
    if (!COrdaxisApp::instance().loggedIn || control_.kernel().AccountList.GetCount() == 0)
        return;
    addAccounts();
    // The kernel may hold nothing but kinds that addAccounts skips. Past this check item 0 exists,
    // so selectedAccount() below is not null.
    if (accounts_->count() == 0)
        return;
    accounts_->setCurrentIndex(0);
    sendAccountQuery();
    showPanelOfKind(selectedAccount()->AccountType);
    writeAccountReady();
}

void DlgQuickOrder::setSymbolCaption(const QString& caption)
{
    caption_->setText(caption);
}

std::int64_t DlgQuickOrder::GetHInfo(const _KT_SYMINFO& row, bool anySubExchange) const
{
    // 0xFFFF takes the place of the row's sub-exchange when the caller accepts any of them.
    // Callers treat a result of 0 as an unknown symbol.
    return control_.VQGetHInfo(row.Exch, anySubExchange ? 0xFFFF : row.sExch, row.Symbol, nullptr);
}

_KT_SYMINFO DlgQuickOrder::FillSymRow(std::int64_t hInfo)
{
    _KT_SYMINFO row;
    FillSymbolFields(row, quonda::ReadSymbolRow(symbolAux_, hInfo));
    row.hInfo = row.hInfo2 = hInfo;
    return row;
}

void DlgQuickOrder::SelectSymbol(const _KT_SYMINFO& row, TicketPanel* panel)
{
    const int tab = tabs_->currentIndex();
    // The spread settings come from the panel the user is looking at, which need not be the one
    // passed in.
    if (tab == 0 || tab == 1)
        readSpreadSettings(panels_[tab]);
    const std::int64_t handle = GetHInfo(row, false);
    if (handle == 0)
        return;
    BindSymbol(handle);
    m_hInfo = handle;
    QComboBox* box = panel->symbolBox();
    int found = -1;
    // A symbol counts as present when both its code and its exchange match, so equal codes on two
    // exchanges get separate items.
    for (int i = 0; i < box->count() && found < 0; ++i)
        if (const _KT_SYMINFO* r = symRowAt(box, i); r && r->Symbol == row.Symbol && r->Exch == row.Exch)
            found = i;
    if (found < 0) {
        // The box stores only the address of the row, so a copy is kept in m_SymRows for the life
        // of the window. It goes in at the top, which makes its index 0.
        auto kept = std::make_unique<_KT_SYMINFO>(row);
        kept->hInfo = kept->hInfo2 = handle;
        box->insertItem(0, QString::fromStdU16String(row.Symbol) + QStringLiteral(" ") + QString::fromStdU16String(row.Name),
                        symRowData(kept.get()));
        m_SymRows.push_back(std::move(kept));
        found = 0;
    }
    box->setCurrentIndex(found);
    if (tab == 1)
        panels_[1]->legModeBox()->setCurrentIndex(IsSpreadContract(row.Exch, row.sExch) ? 1 : 0);
}

void DlgQuickOrder::TakeSymbol(const _KT_SYMINFO& row)
{
    // The market of the symbol decides the panel, not the tab now shown.
    TicketPanel* panel = panelOfMarket(row.hInfo);
    SelectSymbol(row, panel);
    panel->m_Rebind = true;
    panel->OnSymbolSelect();
    if (panel == panels_[2])
        tabs_->setCurrentIndex(2);
}

void DlgQuickOrder::placeSymbolList()
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    symbolList_->PlaceUnder(panels_[account->AccountType == 'T' ? 0 : 1]->symbolBox());
}

void DlgQuickOrder::OnSymbolSearch()
{
    const tagSETACCOUNTEVENT* account = selectedAccount();
    if (!account)
        return;
    QComboBox* box = panels_[account->AccountType == 'T' ? 0 : 1]->symbolBox();
    std::u16string typed = box->currentText().toStdU16String();
    symbolList_->PlaceUnder(box);
    symbolList_->show();
    // Showing the list can take the focus, so it is given back to the box and the caret is put at
    // the end without a selection. Otherwise the next key could replace what was typed.
    activateWindow();
    box->setFocus();
    box->lineEdit()->end(false);
    // The letters differ in meaning: account kind 'T' is securities and searches with 'S', while
    // the search code 'T' goes with the futures box.
    symbolList_->FindSymbols(typed, account->AccountType == 'T' ? 'S' : 'T');
}

void DlgQuickOrder::OnEndFind()
{
    control_.DelFindSymbolDlg(platform::handleToInt(wnd_->handle()));
    // The list stays up while it is the active window, so moving from the box into the list does
    // not close it before a pick is made.
    if (symbolList_ && !symbolList_->isActiveWindow())
        symbolList_->hide();
}

// Checks the pick against the current tab before a panel sees it: stock takes exchange 1 and
// futures exchange 2. A wrong exchange is reported and the list then hidden. A zero unit or an
// empty symbol returns early and leaves the list as it is. On the options tab the list is just
// hidden.
void DlgQuickOrder::OnSymbolPicked()
{
    const std::int64_t hInfo = symbolList_->GetSelHandle();
    if (hInfo == 0)
        return;
    const _KT_SYMINFO row = FillSymRow(hInfo);
    const int tab = tabs_->currentIndex();
    if (tab == 0) {
        if (row.Exch != 1) {
            message(7);
        } else if (row.sExch == 4) {
            message(14);
            panels_[0]->symbolBox()->setEditText(QString());
        } else if (row.Unit == 0) {
            message(9);
            return;
        } else if (row.Symbol.empty()) {
            return;
        } else {
            SelectSymbol(row, panels_[0]);
            panels_[0]->m_Rebind = true;
            panels_[0]->OnSymbolSelect();
        }
    } else if (tab == 1) {
        if (row.Exch != 2) {
            message(8);
        } else if (row.Unit == 0) {
            message(9);
            return;
        } else if (row.Symbol.empty()) {
            return;
        } else {
            SelectSymbol(row, panels_[1]);
            panels_[1]->m_Rebind = true;
            panels_[1]->OnSymbolSelect();
        }
    }
    symbolList_->hide();
}

void DlgQuickOrder::OnSymbolTree()
{
    if (!COrdaxisApp::instance().loggedIn)
        return;
    const int tab = tabs_->currentIndex();
    std::unique_ptr<ClassTreePicker> picker;
    if (tab == 0)
        picker = std::make_unique<DlgStockTree>(control_, m_StandardLayout ? DlgStockTree::kTemplate : DlgStockTree::kTemplateLarge, this);
    else if (tab == 1)
        picker = std::make_unique<DlgOptionTree>(control_, m_StandardLayout ? DlgOptionTree::kTemplate : DlgOptionTree::kTemplateLarge, this);
    else
        picker = std::make_unique<DlgChioceTree>(control_, m_StandardLayout ? DlgChioceTree::kTemplate : DlgChioceTree::kTemplateLarge, this);
    picker->exec();
    TicketPanel* panel = panels_[tab];
    if (picker->m_hPicked != 0) {
        SelectSymbol(FillSymRow(picker->m_hPicked), panel);
        // Stock and futures raise the flag before OnSymbolSelect. On the options tab it is raised
        // afterwards, even when nothing was picked, so that call still sees the former value.
        if (tab != 2)
            panel->m_Rebind = true;
        panel->OnSymbolSelect();
    }
    if (tab == 2)
        panel->m_Rebind = true;
}

void DlgQuickOrder::OnRangeChange()
{
    TicketPanel* stock = panels_[0];
    KtRegistry preset(u"Order\\PreSet");
    const LotRange stockRange = ReadLotRange(preset, LotMarket::Stock);
    // The names run against the contents: m_NumUp holds the lowest permitted number and m_NumDown
    // the highest. The spin range, the label and OnPresetChanged rely on this.
    stock->m_NumUp = stockRange.low;
    stock->m_NumDown = stockRange.high;
    const auto label = [this](int n, std::int32_t up, std::int32_t down) {
        return QStringLiteral("%1%2~%3").arg(text(n)).arg(up).arg(down);
    };
    QPushButton* up = stock->button(TicketPanel::IDC_LIMIT_UP);
    QPushButton* down = stock->button(TicketPanel::IDC_LIMIT_DOWN);
    const int kind = stock->tradingKindBox()->currentIndex();
    // Kinds 0 and 1 count lots within the preset range, so limits of 1 and 499 show as Lots1~499.
    // The two limit buttons belong to kind 0 alone.
    if (kind == 0 || kind == 1) {
        stock->orderKindBox()->setEnabled(true);
        for (QPushButton* b : {up, down}) {
            b->setEnabled(kind == 0);
            b->setVisible(kind == 0);
        }
        stock->rangeLabel()->setText(label(4, stock->m_NumUp, stock->m_NumDown));
        stock->lotSpin()->setRange(stock->m_NumUp, stock->m_NumDown);
        stock->lotSpin()->setPosition(stock->m_NumUp);
        if (!stock->sellRadio()->isChecked())
            stock->OnBuyRadio();
    } else if (kind == 2) {
        stock->rangeLabel()->setText(label(13, 1, 999));
        stock->lotSpin()->setRange(1, 999);
        stock->lotSpin()->setPosition(1);
        stock->orderKindBox()->setCurrentIndex(0);
        stock->orderKindBox()->setEnabled(false);
        for (QPushButton* b : {up, down}) {
            b->setEnabled(true);
            b->setVisible(true);
        }
    }
}

// Answers the message DlgPreSet sends after saving. The registry is read again for the three
// panels, and their lot fields go back to the minimum, so a number already entered is lost.
void DlgQuickOrder::OnPresetChanged()
{
    KtRegistry preset(u"Order\\PreSet");
    for (int i = 0; i < 3; ++i) {
        TicketPanel* p = panels_[i];
        const LotRange range = ReadLotRange(preset, static_cast<LotMarket>(i));
        p->m_NumUp = range.low;
        p->m_NumDown = range.high;
        // A stock panel set to odd lots keeps 1 to 999 in its field; the new preset values are
        // still stored in the panel for when the kind changes.
        const bool odd = i == 0 && p->tradingKindBox()->currentIndex() == 2;
        const std::int32_t up = odd ? 1 : p->m_NumUp, down = odd ? 999 : p->m_NumDown;
        p->lotSpin()->setRange(up, down);
        p->rangeLabel()->setText(QStringLiteral("%1%2~%3").arg(text(odd ? 13 : i == 0 ? 4 : 5)).arg(up).arg(down));
        p->lotSpin()->setPosition(up);
    }
}

bool DlgQuickOrder::CheckLots()
{
    const int tab = tabs_->currentIndex();
    TicketPanel* panel = panels_[tab];
    KtRegistry preset(u"Order\\PreSet");
    const LotRange range = ReadLotRange(preset, static_cast<LotMarket>(tab));
    const std::int32_t low = range.low, high = range.high;
    const std::int64_t lots = panel->lots();
    QString shown;
    if (tab == 0) {
        const int at = FindComboItem(panel->symbolBox());
        const _KT_SYMINFO* row = symRowAt(panel->symbolBox(), at);
        // Without a chosen symbol there is no unit to measure against, so the stock check passes.
        if (!row)
            return true;
        if (panel->tradingKindBox()->currentIndex() == 2) {
            // An odd lot has to stay below one full unit. With a unit of 100 the limit is 99, so
            // 99 passes and 100 is refused; sub-exchange 4 has a fixed limit of 999.
            const std::int32_t limit = row->sExch == 4 ? 999 : row->Unit - 1;
            if (lots > 0 && lots <= limit)
                return true;
            panel->lotSpin()->setPosition(1);
            // The Chinese texts carry a %d for the limit and the English one does not, so there
            // the number is appended.
            shown = text(15).contains(QStringLiteral("%d")) ? text(15).replace(QStringLiteral("%d"), QString::number(limit))
                                                              : text(15) + QString::number(limit);
        } else {
            if (lots >= low && lots <= high)
                return true;
            panel->lotSpin()->setPosition(low);
            shown = QStringLiteral("%1%2~%3").arg(text(16)).arg(low).arg(high);
        }
    } else {
        if (lots >= low && lots <= high)
            return true;
        panel->lotSpin()->setPosition(low);
        panel->lotEdit()->selectAll();
        shown = QStringLiteral("%1%2~%3").arg(text(16)).arg(low).arg(high);
    }
    platform::messageBox(this, shown.toStdU16String(), COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption),
                         platform::MB_OK);
    panel->lotEdit()->setFocus();
    // The message handler drops the return value, so the panel learns of a refusal through this
    // flag. Passing the check does not reset it.
    panel->m_LotRangeError = 1;
    return false;
}

platform::LRESULT DlgQuickOrder::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    switch (msg) {
    case WM_SYM_PICKED: OnSymbolPicked(); break;
    // Despite its name this message starts the symbol search from the text in the box.
    case WM_PRICE_PICKED: OnSymbolSearch(); break;
    case WM_TKT_RANGE: OnRangeChange(); break;
    case WM_TKT_SYMTREE: OnSymbolTree(); break;
    case WM_TKT_SYMSEL:
        // The message carries an address, here and in the cases below that cast a parameter, so
        // the sender has to keep the object alive until the handler returns.
        ShowMarks(reinterpret_cast<const _KT_SYMINFO*>(static_cast<std::intptr_t>(lParam)));
        break;
    case WM_TKT_CANCELSIDE:
        CancelSide(static_cast<char>(wParam), reinterpret_cast<QComboBox*>(static_cast<std::intptr_t>(lParam)));
        break;
    case WM_TKT_OPTRANGE: CheckLots(); break;
    case WM_TKT_SEND: SendFromLadder(); break;
    case WM_TKT_STOCKSEND: SendLimit(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(wParam))); break;
    case WM_TKT_OPTSEND: SendOptionsMarket(); break;
    case WM_TKT_FUTSEND: SendFuturesMarket(); break;
    case WM_TKT_ENDFIND: OnEndFind(); break;
    case WM_ORDER_PRESETCHANGED: OnPresetChanged(); break;
    case WM_COMMAND:
        // The command sits in the low 16 bits. Enter takes the marked symbol while the list is
        // showing; hiding it first means an early return in OnSymbolPicked cannot leave it open.
        if ((wParam & 0xFFFF) == COrdaxisApp::kCmdEnter && symbolList_->isVisible()) {
            symbolList_->hide();
            OnSymbolPicked();
        } else if ((wParam & 0xFFFF) == COrdaxisApp::kCmdDown && symbolList_->isVisible()) {
            symbolList_->activateWindow();
            symbolList_->list()->setFocus();
        }
        break;
    case platform::WM_BUSEVENT:
        if (lParam)
            onBus(*reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)));
        break;
    default: break;
    }
    return 0;
}

void DlgQuickOrder::onBus(const platform::BusEvent& record)
{
    if (const auto* quote = quonda::quoteEvent(record)) {
        // A registration of 0 means no symbol is bound, so it must not match a quote that also
        // carries 0.
        if (quote->hRegQuote == 0 || quote->hRegQuote != m_hRegQuote)
            return;
        // A limit that is not a number or a negative decimal count marks symbol data that had not
        // arrived at binding. The quote is then used as the occasion to bind again; later quotes
        // just refresh the header.
        if (std::isnan(m_LimitUp) || std::isnan(m_LimitDown) || m_Decimals < 0)
            BindSymbol(m_hInfo);
        else
            RefreshHeader();
    } else if (const auto* connect = record.Type == BUS_ORD_CONNECT ? platform::busRecord<ConnectRecord>(record) : nullptr) {
        const std::int32_t code = connect->code;
        // Code -1 is a logout: the items go together with the accounts they point to, and the
        // panels are told that none is ready. Code 0 merely sets the flag; the accounts are filled
        // by the refresh record, which RefillAccounts ignores before the login.
        if (code == -1) {
            COrdaxisApp::instance().loggedIn = false;
            accounts_->clear();
            m_Accounts.clear();
            writeAccountReady();
        } else if (code == 0) {
            COrdaxisApp::instance().loggedIn = true;
        }
    } else if (record.Type == BUS_ORD_REFRESH) {
        RefillAccounts();
    }
}

// As a window of its own: no smaller than it opened and no wider, and in large print no taller
// either. Lent to a view as a child, the view sizes it.
void DlgQuickOrder::applySizeLimits()
{
    const bool own = isWindow();
    // In the standard layout an opening size of 440 by 760 fixes the width at 440 and lets the
    // height grow from 760. As a child both limits are lifted.
    setMinimumSize(own ? initialRect_.size() : QSize(0, 0));
    setMaximumSize(own ? initialRect_.width() : QWIDGETSIZE_MAX,
                   own && !m_StandardLayout ? initialRect_.height() : QWIDGETSIZE_MAX);
}

void DlgQuickOrder::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Before setup has finished initialRect_ is not set, so a parent change that early must not
    // turn it into limits.
    if (event->type() == QEvent::ParentChange && initialised_)
        applySizeLimits();
    // The window last activated becomes the one the control knows, which is what the destructor
    // compares against.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        control_.setQuickOrderWindow(this);
}

// The close command (the close button, Alt+F4) saves where the window stands and closes it, as
// Escape does; the order object keeps it hidden until its next window. Lent to a view as a pane,
// the window stays: the view decides when it goes.
void DlgQuickOrder::closeEvent(QCloseEvent* event)
{
    SaveDlgPlacement(this, m_StandardLayout ? u"QuickOrder1" : u"QuickOrder2");
    if (isWindow())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void DlgQuickOrder::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The list does not exist until OnInitDialog creates it and is gone again during destruction,
    // hence the null test.
    if (symbolList_ && symbolList_->isVisible())
        placeSymbolList();
    placeSideWindow();
}

// The side window follows only the user's own moves of this window: while it is the one in
// front. A side window that moves this one (its docking) is itself in front then.
void DlgQuickOrder::placeSideWindow()
{
    if (!m_pSideWnd || !m_pSideWnd->isVisible() || !isActiveWindow())
        return;
    const QRect frame = frameGeometry();
    const QRect side = m_pSideWnd->frameGeometry();
    // QRect::right() is the last column inside the frame, so the next free one is one further: a
    // frame at 100 that is 440 wide ends at 539 and the side window starts at 540. Moving by the
    // difference of the frames keeps the side window's own border out of the sum.
    m_pSideWnd->move(m_pSideWnd->pos() + QPoint(frame.right() + 1 - side.left(), frame.top() - side.top()));
    m_pSideWnd->resize(m_pSideWnd->width(), height());
}

void DlgQuickOrder::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    const int row = m_StandardLayout ? 24 : 36;
    // For a standard window 440 wide the account box takes 260 and ends at 263. The caption runs
    // from 271 for 165, which leaves 4 at the right edge. The tabs start at 34 and take the
    // remaining height less 2 at the bottom.
    accounts_->setGeometry(4, 4, std::min(w - 8, m_StandardLayout ? 260 : 420), row);
    caption_->setGeometry(accounts_->geometry().right() + 8, 2, w - accounts_->geometry().right() - 12, row + 6);
    tabs_->setGeometry(2, row + 10, w - 4, h - row - 12);
    if (symbolList_ && symbolList_->isVisible())
        placeSymbolList();
    placeSideWindow();
}

} // namespace ordaxis
