#include "tessel/classtree/class_tree_bars.h"

#include "platform/bus_record.h"
#include "platform/classtable.h"
#include "platform/gdi.h"
#include "platform/messagebox.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/cdquonda.h"
#include "platform/dispatch_driver.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_USERCOM_POPUP, ID_OPTSET_FUTURES, ID_OPTSET_WARRANT, ID_OPTSET_FUTURES_T1};
constexpr std::int32_t kBusTypes[] = {platform::BUS_QUOTENOTICE, platform::BUS_GROUP, platform::BUS_USERCOMCHANGED,
                                      platform::BUS_QUOTE, platform::BUS_MAINEVENT, platform::BUS_SKIN};
constexpr int kMsgNoGoods = 39;
constexpr char16_t kOptionRefillSets[] = u"TWFX_QG_QOPT|TWFX_QG_SOPT";
constexpr std::int32_t kPositionsEvent = 4117;

QString q(const char16_t* text) { return QString::fromUtf16(text); }

std::unique_ptr<platform::Dispatch> auxObject(const char16_t* clsid, platform::DISPID ocxHandle, std::int64_t handle)
{
    std::unique_ptr<platform::Dispatch> object = platform::ClassTable::process().create(clsid);
    platform::DispatchDriver driver;
    driver.attach(object.get());
    driver.put(ocxHandle, platform::Variant(handle));
    return object;
}

} // namespace

ClassTreeBars::ClassTreeBars(FeatureHost& host) : host_(host)
{
    loadFrameMsgTexts(msgText_);
    quonda::CDQuonda* quote = host_.quote();
    const std::int64_t handle = quote ? quote->GetHandle() : 0;
    qtegrpObject_ = auxObject(quonda::qtegrpaux::kClsid, quonda::qtegrpaux::kOcxHandle, handle);
    quoteObject_ = auxObject(quonda::quoteaux::kClsid, quonda::quoteaux::kOcxHandle, handle);
    buildBars();
    attachTree();
    attachOptions();
    setSkinColours();
}

ClassTreeBars::~ClassTreeBars() { close(); }

// Each bar is made with the frame as its parent and handed to it to place: the tree above the
// list on the side, the option bar at the top with the market toolbar.
void ClassTreeBars::buildBars()
{
    QWidget* frame = host_.parentWidget();
    treeBar_ = new QDockWidget(q(msgText_.GetText(MSG_CATALOG)), frame);
    treeBar_->setObjectName(QStringLiteral("bar103"));
    treeBar_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    tree_ = new QTreeWidget(treeBar_);
    tree_->setObjectName(QStringLiteral("1014"));
    tree_->setHeaderHidden(true);
    treeBar_->setWidget(tree_);
    host_.placeDock(treeBar_, DockPlace::Side);

    listBar_ = new QDockWidget(q(msgText_.GetText(MSG_LIST)), frame);
    listBar_->setObjectName(QStringLiteral("bar132"));
    listBar_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    list_ = new QTreeWidget(listBar_);
    list_->setObjectName(QStringLiteral("1015"));
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setColumnCount(3);
    list_->setHeaderLabels({q(msgText_.GetText(MSG_CODE)), q(msgText_.GetText(MSG_NAME)), q(msgText_.GetText(MSG_PRICE))});
    list_->headerItem()->setTextAlignment(kListPriceColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The code and the price take what they need and the name the rest, cut short when the bar
    // is narrow: long option names pushed the price off the bar's right edge.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    listBar_->setWidget(list_);
    host_.placeDock(listBar_, DockPlace::Side, treeBar_);

    optBar_ = new QDockWidget(q(msgText_.GetText(MSG_OPT_LIST)), frame);
    optBar_->setObjectName(QStringLiteral("bar227"));
    optBar_->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    auto* options = new QWidget(optBar_);
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(2, 2, 2, 2);
    auto* classes = new QComboBox(options);
    classes->setObjectName(QStringLiteral("1036"));
    auto* months = new QComboBox(options);
    months->setObjectName(QStringLiteral("1100"));
    // The groups and months come after the bar is made, in the interface's language: each box
    // takes the width of its longest item whenever the items change.
    for (QComboBox* box : {classes, months})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(classes);
    row->addWidget(months);
    row->addStretch(1);
    optBar_->setWidget(options);
    host_.placeDock(optBar_, DockPlace::MarketBar);
}

WatchListHost* ClassTreeBars::lists() const { return host_.app().watchHost; }

void ClassTreeBars::attachTree()
{
    const ViewContext context = host_.viewContext();
    WatchListHost* watch = lists();
    classTree_.userCom = watch ? &watch->watchUserCom() : nullptr;
    classTree_.topReqKeys = watch ? &watch->watchTopReqKeys() : nullptr;
    if (watch)
        watch->setListsReplaced([this](bool groupsChanged) {
            ShowUserComGroup(kWatchGroup);
            if (groupsChanged)
                rebuild(kBuildWatchLists);
        });
    classTree_.qtegrpAux.attach(qtegrpObject_.get());
    classTree_.symbolAux.attach(context.symbolAux);
    classTree_.quonda = host_.quote();
    classTree_.storeNodes = true;
    classTree_.Attach(&classNodes_, treeBar_, &host_.app().windows());
    rowPrices_ = std::make_unique<RowPrices>(*list_, kListPriceColumn);
    rowPrices_->attach(classTree_.quonda, quoteObject_.get(), context.symbolAux);

    QObject::connect(tree_, &QTreeWidget::currentItemChanged, &context_,
                     [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onTreeSelection(item); });
    QObject::connect(tree_, &QTreeWidget::itemExpanded, &context_, [this](QTreeWidgetItem* item) {
        const _CLASSTREE* node = classTree_.FindItem(item);
        if (node && node->kind == kOptionGroup && host_.quote())
            host_.quote()->RegClassify(node->key);
    });
    QObject::connect(classTree_.PopupMenu(), &QMenu::triggered, &context_, [this](QAction* a) { popupCommand(a->data().toInt()); });
    rebuild(kBuildWatchLists);
}

void ClassTreeBars::attachOptions()
{
    auto* classes = optBar_->findChild<QComboBox*>(QStringLiteral("1036"));
    auto* months = optBar_->findChild<QComboBox*>(QStringLiteral("1100"));
    optionSelector_ = std::make_unique<OptionSelector>(classes, months, classTree_, host_.parentWidget());
    optionSelector_->qtegrpAux.attach(qtegrpObject_.get());
    optionSelector_->symbolAux.attach(host_.viewContext().symbolAux);
    optionSelector_->quonda = classTree_.quonda;
    optionSelector_->waitingText = msgText_.GetText(kMsgNoGoods);
    optionSelector_->onMonth = [this](const std::vector<std::int64_t>& handles, const std::u16string& text) {
        onOptionMonth(handles, text);
    };
    // The option groups of the basics kept from the last run show at once: a login whose basics
    // are current brings no reload that would fill the bar. Without kept basics it stays empty
    // until they arrive.
    optionSelector_->Fill(kOptionRefillSets, true, false);
}

// Dark and black skins colour the class tree and the list; the light skin takes the window
// colours of the frame's own palette.
void ClassTreeBars::setSkinColours()
{
    QPalette palette = host_.parentWidget()->palette();
    const int skin = host_.skin();
    if (skin == 1 || skin == 2) {
        const platform::COLORREF back = skin == 1 ? platform::rgb(8, 39, 65) : platform::rgb(0, 0, 0);
        const platform::COLORREF text = skin == 1 ? platform::rgb(200, 202, 204) : platform::rgb(255, 255, 255);
        palette.setColor(QPalette::Base, platform::toQColor(back));
        palette.setColor(QPalette::Text, platform::toQColor(text));
    }
    tree_->setPalette(palette);
    list_->setPalette(palette);
}

std::span<const int> ClassTreeBars::commands() const { return kCommands; }

void ClassTreeBars::run(int id)
{
    if (id != ID_USERCOM_POPUP) {
        if (optionSelector_)
            optionSelector_->Fill(OptionSelector::SetTextOf(id), false, true);
        return;
    }
    QMenu* menu = classTree_.PopupMenu();
    if (menu->actions().size() < 2)
        host_.messageBox(msgText_.GetText(MSG_NOT_LOGGED_IN), platform::MB_OK | platform::MB_ICONWARNING);
    else
        menu->popup(QCursor::pos());
}

// The popup's group items are the tree's own; its other items are the frame's commands.
void ClassTreeBars::popupCommand(int id)
{
    if (id >= ID_USERCOM_FIRST && id <= ID_USERCOM_LAST)
        chooseGroup(id - ID_USERCOM_FIRST);
    else
        host_.command(id);
}

void ClassTreeBars::chooseGroup(int group)
{
    WatchListHost* watch = lists();
    if (!watch || group >= watch->watchUserCom().GroupCount())
        return;
    auto* node = reinterpret_cast<_CLASSTREE*>(watch->watchUserCom().Slot(group));
    if (!node || !classTree_.Contains(node))
        return;
    closeRanking();
    currentNode_ = node;
    watch->setWatchUserComIndex(group);
    classTree_.CheckUserComItem(group);
    if (group + 1 < watch->watchUserCom().GroupCount()) {
        expandNode_ = node;
        showGroup(node);
        const QSignalBlocker quiet(tree_);   // the selection is the command's, not a new one
        tree_->setCurrentItem(node->item);
    }
}

std::span<const std::int32_t> ClassTreeBars::busTypes() const { return kBusTypes; }

void ClassTreeBars::onBusEvent(platform::WPARAM, const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE:
        if (const auto* r = platform::busRecord<QuoteNoticeRecord>(event))
            onQuoteNotice(r->MainType, r->SubType, r->ObjHandle);
        break;
    case platform::BUS_GROUP:
        onGroupList(event);
        break;
    case platform::BUS_USERCOMCHANGED:
        ShowUserComGroup(kWatchGroup);
        rebuild(kBuildWatchLists);
        break;
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1 && rowPrices_)
            rowPrices_->OnQuote(r->hRegQuote);
        break;
    case platform::BUS_MAINEVENT:
        if (const auto* r = platform::busRecord<MainEventRecord>(event); r && r->mType == kPositionsEvent)
            onPositions(reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(r->pData)), r->count);
        break;
    case platform::BUS_SKIN:
        setSkinColours();
        break;
    default:
        break;
    }
}

// The watch-list feature took the same notice first: the lists are loaded, or emptied.
void ClassTreeBars::onQuoteNotice(std::int32_t mainType, std::int32_t subType, std::int64_t objHandle)
{
    if (mainType == 14 && subType == 25) {
        rebuild(kBuildWatchLists);
        ShowUserComGroup(kWatchGroup);
        // The option bar filled from the kept basics before the link was up may still wait for
        // months its request never got across.
        if (optionSelector_)
            optionSelector_->AskAgain();
    } else if (mainType == 4097 && subType == 4) {
        ShowUserComGroup(kWatchGroup);
        rebuild(kBuildWatchLists);
    } else if (mainType == 9 && subType == 13) {
        // 9/13 also announces ex-rights changes, many during the basics: the tree is rebuilt
        // (losing the user's place) only when the ranking catalogue really changed.
        if (lists() && lists()->watchTopReqKeys().LoadKeys())
            rebuild(kBuildAll);
    } else if (mainType == 9 && subType == 14) {
        rebuild(kBuildAll);
        if (optionSelector_)
            optionSelector_->Fill(kOptionRefillSets, true, false);
    } else if (mainType == 12 && subType == 12) {
        onRankingNotice(objHandle);
    } else if (mainType == 12 && subType == 14) {
        onClassifyAnswer(objHandle);
    }
}

// The list's registrations close while the data centre still serves them.
void ClassTreeBars::close()
{
    if (closed_)
        return;
    closed_ = true;
    rowPrices_->Close();
    rowPrices_->attach(nullptr, nullptr, nullptr);
    if (WatchListHost* watch = lists())
        watch->setListsReplaced(nullptr);
}

} // namespace tessel
