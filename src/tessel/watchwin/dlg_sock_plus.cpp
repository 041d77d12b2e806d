/*
 * Shows two server-side screens next to each other and sends the commodities found in both to the
 * owner window's quote lists. Choosing a class fills that side's screen combo from the catalogue,
 * choosing a screen registers a request, and a quote notice carrying the request's id makes
 * FillResultList read the result. Each side's visible list and its rows vector are filled and
 * emptied together, and the Start button follows both vectors. Notices arrive through a message
 * window that is registered with the application for as long as the dialog lives.
 */
#include "tessel/watchwin/dlg_sock_plus.h"

#include "basic/qtext.h"
#include "platform/bus_record.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/class_node.h"
#include "tessel/classtree/request_ids.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/top_req_names.h"
#include "tessel/watchwin/watch_texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unordered_set>

namespace tessel {

namespace {

using basic::q;

// English in the words the list bar, the toolbar and the class tree use for the same terms.
const DialogTexts kSideTitle[2] = {{u"Popular Picks 1", u"热门选股1", u"熱門選股1"}, {u"Popular Picks 2", u"热门选股2", u"熱門選股2"}};
const DialogTexts kStartText{u"Start", u"开始选股", u"開始選股"};
const DialogTexts kCancelText{u"Cancel", u"取消", u"取消"};
const DialogTexts kCodeText{u"Code", u"代码", u"代碼"};
const DialogTexts kNameText{u"Name", u"名称", u"名稱"};
// Serves twice: as the window caption in applyTexts and as the group name OnStart sends.
const DialogTexts kGroupName{u"Stock Picks", u"指定选股", u"指定選股"};
const DialogTexts kNoCommon{u"No commodity meets both screens", u"无复合式条件选股商品", u"無複合式條件選股商品"};

// The interface's language when the text is wanted: the screener is made once and kept.
QString sockPlusText(const DialogTexts& texts) { return q(texts.in(platform::userUiLanguage())); }

// A combo item keeps the catalogue's name as the data centre gave it, and shows it as the
// interface's language does (TopReqShownName).
constexpr int kCatalogueName = Qt::UserRole + 1;

// Each item holds three things: the shown text, a number (the class number in the class combo, the
// catalogue index in the screen combo) and the catalogue's own name, from which applyTexts makes
// the shown text again.
void addName(QComboBox* combo, const std::u16string& name, int data)
{
    combo->addItem(q(TopReqShownName(name, platform::userUiLanguage())), data);
    combo->setItemData(combo->count() - 1, q(name), kCatalogueName);
}

// Text that is not a whole number gives 0.
int toInt(const std::u16string& s) { return q(s).toInt(); }

} // namespace

std::vector<std::int64_t> CommonCommodities(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right)
{
    // One pass over each list: O(left + right) rather than a search of the right list per row.
    const std::unordered_set<std::int64_t> inRight(right.begin(), right.end());
    std::unordered_set<std::int64_t> taken;
    std::vector<std::int64_t> common;
    // insert().second is true only the first time a handle is met, which drops repeats: left {5,
    // 3, 5, 8} with right {8, 5} gives {5, 8}.
    for (std::int64_t h : left)
        if (inRight.count(h) && taken.insert(h).second)
            common.push_back(h);
    return common;
}

// host_ is declared before keys_, so keys_ can be taken from it here; without a host both are null
// and the combos stay empty. wnd_ is the last member, so everything onMessage uses exists before
// it and is destroyed after it.
Dlg_SockPlus::Dlg_SockPlus(TesselApp& app, platform::HWND owner, QWidget* parent)
    : QDialog(parent), app_(app), host_(app.watchHost), keys_(host_ ? &host_->watchTopReqKeys() : nullptr),
      owner_(owner), start_(new QPushButton(this)), cancel_(new QPushButton(this)),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    setObjectName(QString::number(kDialogId));
    if (quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr)
        symbolAux_.bind(quonda->control());

    auto* layout = new QVBoxLayout(this);
    auto* both = new QHBoxLayout;
    for (int s : {kLeft, kRight}) {
        SideControls& side = sides_[s];
        auto* box = new QGroupBox(this);
        side.box = box;
        side.classes = new QComboBox(box);
        side.classes->setObjectName(QString::number(s == kLeft ? 1036 : 1038));
        side.screens = new QComboBox(box);
        side.screens->setObjectName(QString::number(s == kLeft ? 1037 : 1039));
        side.list = new QTreeWidget(box);
        side.list->setObjectName(QString::number(s == kLeft ? 1075 : 1076));
        side.list->setRootIsDecorated(false);
        side.list->setUniformRowHeights(true);
        auto* grid = new QGridLayout(box);
        grid->addWidget(side.classes, 0, 0);
        grid->addWidget(side.screens, 0, 1);
        grid->addWidget(side.list, 1, 0, 1, 2);
        both->addWidget(box);
        const Side which = Side(s);
        // activated comes only from a user's choice, not from changes made in code. That is why
        // FillClasses runs OnClassChange itself, and why refilling a combo starts no request.
        connect(side.classes, &QComboBox::activated, this, [this, which] { OnClassChange(which); });
        connect(side.screens, &QComboBox::activated, this, [this, which] { OnKeySelChange(which); });
    }
    layout->addLayout(both);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    start_->setObjectName(QStringLiteral("1040"));
    cancel_->setObjectName(QStringLiteral("2"));
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(start_, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    applyTexts();
    resize(620, 560);   // a screen's twenty rows show whole

    // Undone by delHWnd in the destructor.
    app_.addHWnd(wnd_.handle());
    FillClasses();
    // No request is open yet, so this only sizes the columns and leaves Start disabled.
    for (Side s : {kLeft, kRight})
        FillResultList(s);
}

void Dlg_SockPlus::applyTexts()
{
    setWindowTitle(sockPlusText(kGroupName));
    for (Side s : {kLeft, kRight}) {
        sides_[s].box->setTitle(sockPlusText(kSideTitle[s]));
        sides_[s].list->setHeaderLabels({sockPlusText(kCodeText), sockPlusText(kNameText)});
    }
    start_->setText(sockPlusText(kStartText));
    cancel_->setText(sockPlusText(kCancelText));
    // The shown text is made from the stored catalogue name, not from the text now in the item, so
    // the language can change any number of times. Selection and item data stay as they are.
    for (const SideControls& side : sides_)
        for (QComboBox* combo : {side.classes, side.screens})
            for (int i = 0; combo && i < combo->count(); ++i)
                combo->setItemText(i, q(TopReqShownName(combo->itemData(i, kCatalogueName).toString().toStdU16String(),
                                                        platform::userUiLanguage())));
}

void Dlg_SockPlus::showEvent(QShowEvent* event)
{
    applyTexts();
    QDialog::showEvent(event);
}

// The requests are closed first, while host_ and the request table can still be used.
Dlg_SockPlus::~Dlg_SockPlus()
{
    closeRequest(kLeft);
    closeRequest(kRight);
    app_.delHWnd(wnd_.handle());
}

void Dlg_SockPlus::FillClasses()
{
    for (Side s : {kLeft, kRight}) {
        QComboBox* classes = sides_[s].classes;
        classes->clear();
        // The catalogue is one flat list. An entry with cid "-1" is a class, and the others are
        // screens belonging to the class with the same ctype: a "-1" entry with ctype "3" becomes
        // an item with data 3, and OnClassChange lists the screens of ctype "3" under it.
        for (int i = 0; keys_ && i < keys_->GetCount(); ++i)
            if (keys_->Field(i, u"cid") == u"-1")
                addName(classes, keys_->Field(i, u"cn"), toInt(keys_->Field(i, u"ctype")));
        if (classes->count() > 0)
            classes->setCurrentIndex(0);
        // Needed even when no class was found, since it also empties the screen combo, the list
        // and the rows.
        OnClassChange(s);
    }
}

void Dlg_SockPlus::OnClassChange(Side s)
{
    SideControls& side = sides_[s];
    // The list empties; the request stays, so that its next result fills it again.
    side.list->clear();
    side.rows.clear();
    updateStart();
    side.screens->clear();
    if (side.classes->currentIndex() < 0 || !keys_)
        return;
    // The class number goes back to text for the comparison, so a ctype matches only when written
    // in plain decimal form.
    const std::u16string ctype = QString::number(side.classes->currentData().toInt()).toStdU16String();
    // The item data is the entry's index in keys_. It holds only as long as the catalogue stays
    // the same, so a catalogue change must run FillClasses.
    for (int i = 0; i < keys_->GetCount(); ++i)
        if (keys_->Field(i, u"cid") != u"-1" && keys_->Field(i, u"ctype") == ctype)
            addName(side.screens, keys_->Field(i, u"cn"), i);
    // A combo selects its first item by itself when it is filled from empty. Setting -1 takes that
    // back, so no screen looks chosen before the user picks one.
    side.screens->setCurrentIndex(-1);
}

// Closing takes the key as well as the id, so the table entry is erased only after the call. With
// no driver the entry and the id are dropped all the same. A side without a request is left alone,
// so repeated calls do nothing.
void Dlg_SockPlus::closeRequest(Side s)
{
    SideControls& side = sides_[s];
    if (!side.request)
        return;
    const auto it = requests_.find(side.request);
    quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr;
    if (it != requests_.end()) {
        if (quonda)
            quonda->CloseTopReq(it->second, side.request);
        requests_.erase(it);
    }
    side.request = 0;
}

void Dlg_SockPlus::OnKeySelChange(Side s)
{
    SideControls& side = sides_[s];
    closeRequest(s);
    side.list->clear();
    side.rows.clear();
    const int index = side.screens->currentIndex() >= 0 ? side.screens->currentData().toInt() : -1;
    quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr;
    // The index was stored when the combo was filled, so it is checked against the present
    // catalogue before use.
    if (index >= 0 && keys_ && index < keys_->GetCount() && quonda) {
        const std::u16string key = keys_->GetAt(index).key();
        side.request = NextRequestId();
        // The id is on record before the request goes out, so a notice that came during the call
        // would already match this side.
        requests_[side.request] = key;
        quonda->RegTopReq(key, side.request);
    }
    // Fills the list at once; later results come as notices and run the same method.
    FillResultList(s);
}

void Dlg_SockPlus::FillResultList(Side s)
{
    SideControls& side = sides_[s];
    side.list->clear();
    side.rows.clear();
    quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr;
    if (side.request && quonda) {
        const std::int64_t* handles = nullptr;
        // The driver takes the address of the handles pointer as a 64-bit integer and sets the
        // pointer through it. The loop copies the handles into rows, so the pointer is not used
        // after this call. A null pointer or a count of zero or less leaves the list empty.
        const std::int32_t n =
            quonda->GetNexcTop(side.request, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&handles)));
        QList<QTreeWidgetItem*> items;
        for (std::int32_t i = 0; handles && i < n; ++i) {
            // symbolAux_ works like a cursor: the symbol and name read next belong to the handle
            // set here.
            symbolAux_.put_Handle(handles[i]);
            auto* row = new QTreeWidgetItem;
            row->setText(0, q(symbolAux_.get_Symbol()));
            row->setText(1, q(symbolAux_.get_Name()));
            items.push_back(row);
            // Keeps rows[i] and list row i on the same commodity.
            side.rows.push_back(handles[i]);
        }
        side.list->addTopLevelItems(items);
    }
    side.list->header()->resizeSections(QHeaderView::ResizeToContents);
    updateStart();
}

// One empty side can have nothing in common with the other. Must run after each change to either
// rows vector.
void Dlg_SockPlus::updateStart()
{
    start_->setEnabled(!sides_[kLeft].rows.empty() && !sides_[kRight].rows.empty());
}

void Dlg_SockPlus::OnStart()
{
    // The order of the left side decides the order of the group that is sent.
    std::vector<std::int64_t> common = CommonCommodities(sides_[kLeft].rows, sides_[kRight].rows);
    if (common.empty()) {
        platform::messageBox(this, sockPlusText(kNoCommon).toStdU16String(), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    if (host_)
        host_->setWatchUserComIndex(-1);
    _CLASSTREE group;
    group.kind = kRanking;
    group.loaded = 1;
    group.handles = std::move(common);
    // The event only points at group, which is gone when OnStart returns, so the pointer must not
    // be kept beyond that. The same holds for the name sent below.
    platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), &group};
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(owner_)), nullptr);
    std::u16string name = sockPlusText(kGroupName).toStdU16String();
    // The group went out under the owner window's handle; its name follows under this dialog's own
    // bus window.
    platform::BusEvent screener = platform::textEvent(platform::BUS_SCREENER, name);
    app_.sendBusEvent(&screener, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
}

platform::LRESULT Dlg_SockPlus::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSREPOST)
        return platform::repostBusEvent(wnd_, lParam);
    if (msg != platform::WM_BUSEVENT)
        return 1;
    const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
    // n stays null for a missing event as well as for any other event type, so the one test below
    // covers both.
    const auto* n = event && event->Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(*event) : nullptr;
    if (!n)
        return 1;
    if (n->MainType == 9 && n->SubType == 13) {
        // Screen items hold catalogue indexes, so both combos are rebuilt. Open requests are not
        // closed here.
        FillClasses();
    } else if (n->MainType == 12 && n->SubType == 12) {
        // Both sides are compared with the id in the notice. The test for a nonzero request keeps
        // a notice with handle 0 from matching a side that has none open.
        for (Side s : {kLeft, kRight})
            if (sides_[s].request && n->ObjHandle == static_cast<std::int64_t>(sides_[s].request))
                FillResultList(s);
    }
    return 1;
}

} // namespace tessel
