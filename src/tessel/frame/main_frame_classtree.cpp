// The frame's class tree and commodity list bar: the watch lists (the watch-list feature's,
// reached through the application) shown around the quote login, the tree's selections and
// expansions, the rankings' requests, the list bar filled from bus type 2, and the watch-list
// popup commands.
#include "tessel/frame/main_frame.h"

#include "platform/bus_record.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>


namespace tessel {

namespace {

constexpr int kMsgNoGoods = 39;
constexpr char16_t kOptionRefillSets[] = u"TWFX_QG_QOPT|TWFX_QG_SOPT";

} // namespace

// Joins the tree, the list bar and the option selector to the data centre and the watch lists. The
// tree, list and option bar widgets and the Aux objects must exist before the call, as they are
// used here without a test.
void CMainFrame::attachClassTree()
{
    WatchListHost* lists = app_.watchHost;
    classTree_.userCom = lists ? &lists->watchUserCom() : nullptr;
    classTree_.topReqKeys = lists ? &lists->watchTopReqKeys() : nullptr;
    if (lists)
        lists->setListsReplaced([this](bool groupsChanged) {
            ShowUserComGroup(kWatchGroup);
            if (groupsChanged)
                rebuildClassTree(kBuildWatchLists);
        });
    classTree_.qtegrpAux.attach(qtegrpAux_.object());
    classTree_.symbolAux.attach(symbolAux_.object());
    // Without a control the pointer stays null, and the row prices and option selector below
    // receive the same null.
    classTree_.quonda = quote_ && quote_->control() ? quote_.get() : nullptr;
    classTree_.storeNodes = true;
    classTree_.Attach(&classNodes_, this, &app_.windows());
    rowPrices_ = std::make_unique<RowPrices>(*list_, kListPriceColumn);
    rowPrices_->attach(classTree_.quonda, quoteAux_.object(), symbolAux_.object());

    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onTreeSelection(item); });
    // Expanding an option group only asks for its class. The selection does not change, so
    // currentNode_ and expandNode_ stay as they are.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        const _CLASSTREE* node = classTree_.FindItem(item);
        if (node && node->kind == kOptionGroup && quote_)
            quote_->RegClassify(node->key);
    });
    connect(classTree_.PopupMenu(), &QMenu::triggered, this, [this](QAction* a) { OnCommand(a->data().toInt()); });
    rebuildClassTree(kBuildWatchLists);

    auto* classes = optBar_->findChild<QComboBox*>(QStringLiteral("1036"));
    auto* months = optBar_->findChild<QComboBox*>(QStringLiteral("1100"));
    optionSelector_ = std::make_unique<OptionSelector>(classes, months, classTree_, this);
    optionSelector_->qtegrpAux.attach(qtegrpAux_.object());
    optionSelector_->symbolAux.attach(symbolAux_.object());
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

void CMainFrame::onOptionMonth(const std::vector<std::int64_t>& handles, const std::u16string& text)
{
    // The record is a member, not a local, because it travels by address and expandNode_ goes on
    // pointing at it after this method returns.
    optionNode_ = _CLASSTREE{};
    optionNode_.kind = kOptionMonth;
    optionNode_.loaded = 1;
    optionNode_.handles = handles;
    // Set this before sending: onGroupList drops a group record whose node is not expandNode_.
    expandNode_ = &optionNode_;
    sendGroupToSelf(&optionNode_);
    std::u16string caption = text;
    platform::BusEvent event = platform::textEvent(platform::BUS_SCREENER, caption);
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
}

// An answer the option selector waits for fills its months; otherwise it belongs to a group of the
// tree. One answer serves one of them, not both.
void CMainFrame::onClassifyAnswer(std::int64_t classHandle)
{
    if (optionSelector_ && optionSelector_->Expects(classHandle))
        optionSelector_->LoadMonths(classHandle);
    else
        classTree_.LoadGroup(classHandle);
}

void CMainFrame::rebuildClassTree(unsigned flags)
{
    // Build can free nodes, so the pointers kept from before are checked by address afterwards and
    // must not be dereferenced until then. The frame's own records are not in the tree, and
    // without the exception below they would be dropped as lost.
    classTree_.Build(flags);
    // Nodes of rebuilt branches are gone; the frame's own group records stay.
    const auto own = [this](const _CLASSTREE* n) { return n == &userComNode_ || n == &emptyNode_ || n == &optionNode_; };
    if (expandNode_ && !own(expandNode_) && !classTree_.Contains(expandNode_))
        expandNode_ = nullptr;
    if (currentNode_ && !classTree_.Contains(currentNode_))
        currentNode_ = nullptr;
}

void CMainFrame::sendGroupToSelf(_CLASSTREE* node)
{
    // The event lives on the stack and goes out by address, so it is valid only while sendMessage
    // runs.
    platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), node};
    wnd_.sendMessage(platform::WM_BUSEVENT, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())),
                     static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
}

// A topRequest_ of 0 means that no ranking is open. Closing needs the same key and id that
// RegTopReq got, which is why both are kept.
void CMainFrame::closeRanking()
{
    if (!topRequest_)
        return;
    if (quote_)
        quote_->CloseTopReq(topRequestKey_, topRequest_);
    topRequest_ = 0;
    topRequestKey_.clear();
}

void CMainFrame::onTreeSelection(QTreeWidgetItem* item)
{
    _CLASSTREE* node = classTree_.FindItem(item);
    // Choosing the current node again sends no second request.
    if (!node || node == currentNode_)
        return;
    // Kinds without a list of their own are turned away first, so that clicking such a branch
    // leaves a running ranking and the current node alone.
    switch (node->kind) {
    case kMarketGroup: case kOptionMonth: case kWatchGroup: case kRanking: case kPositionRoot: break;
    default: return;
    }
    closeRanking();
    currentNode_ = node;
    switch (node->kind) {
    case kMarketGroup: {
        // The other windows empty their lists until the group's members arrive.
        emptyNode_ = _CLASSTREE{};
        platform::BusEvent empty{platform::BUS_GROUP, sizeof(_CLASSTREE), &emptyNode_};
        app_.sendBusEvent(&empty, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), wnd_.handle());
        // Set before the request, so that an answer arriving during the call is already expected.
        expandNode_ = node;
        if (quote_)
            quote_->RegClassify(node->key);
        break;
    }
    case kOptionMonth:
    case kWatchGroup:
        if (node->kind == kWatchGroup && app_.watchHost) {
            // The key of a watch-list node is the index of its list.
            app_.watchHost->setWatchUserComIndex(static_cast<std::int32_t>(node->key));
            classTree_.CheckUserComItem(static_cast<int>(node->key));
        }
        expandNode_ = node;
        sendGroupToSelf(node);
        break;
    case kPositionRoot:
        if (app_.watchHost)
            app_.watchHost->setWatchUserComIndex(app_.watchHost->watchUserCom().GroupCount() - 1);
        ShowUserComGroup(kPositionRoot);
        if (order_ && order_->control())
            order_->RequestStoryHinfo();
        break;
    case kRanking: {
        const int index = rankingIndexOf(node->key);
        const TopReqKeyList* rankings = classTree_.topReqKeys;
        if (!rankings || index < 0 || index >= rankings->GetCount() || !quote_)
            break;
        topRequestKey_ = rankings->GetAt(index).key();
        // The id stands for the node, and onRankingNotice uses it to find the node again.
        topRequest_ = classTree_.RequestId(node);
        quote_->RegTopReq(topRequestKey_, topRequest_);
        expandNode_ = node;
        classTree_.UpdateTopGroup(node);
        break;
    }
    default:
        break;
    }
}

void CMainFrame::onBasicsReloaded()
{
    rebuildClassTree(kBuildAll);
    if (optionSelector_)
        optionSelector_->Fill(kOptionRefillSets, true, false);
}

void CMainFrame::onRankingNotice(std::int64_t requestId)
{
    // Notices of a ranking that was closed or replaced may still come in; their id no longer
    // matches and they are dropped.
    if (!topRequest_ || requestId != static_cast<std::int64_t>(topRequest_))
        return;
    // The node is looked up by id rather than remembered, since a rebuild may have cleared
    // expandNode_ in the meantime.
    if (_CLASSTREE* node = classTree_.RequestNode(topRequest_)) {
        expandNode_ = node;
        classTree_.UpdateTopGroup(node);
    }
}

void CMainFrame::onGroupList(platform::WPARAM, const platform::BusEvent& event)
{
    const auto* node = platform::busRecord<_CLASSTREE>(event);
    // Only the awaited node fills the list. If group A is selected and then group B, a late record
    // for A differs from expandNode_ and is ignored.
    if (!node || node != expandNode_ || !list_)
        return;
    groupHandles_ = FillCommodityList(*list_, node->handles, quonda::SymbolAuxDriver(symbolAux_.object()));
    rowPrices_->Register(groupHandles_);
    list_->show();

    // The event is const but is sent through a non-const pointer, hence the copy. It is shallow
    // and still points at the same node.
    platform::BusEvent copy = event;
    app_.sendBusEvent(&copy, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), wnd_.handle());
    // The pointer is tested again because handlers run by the send above may have changed it.
    // Clearing it means a repeated record for the same group is not taken twice.
    if (expandNode_ && expandNode_->kind != kRanking)   // a ranking keeps refreshing
        expandNode_ = nullptr;
}

void CMainFrame::ShowUserComGroup(std::uint8_t kind)
{
    if (!app_.watchHost)
        return;
    const UserCom& lists = app_.watchHost->watchUserCom();
    const std::int32_t group = app_.watchHost->watchUserComIndex();
    classTree_.CheckUserComItem(group);
    // The check mark has already moved, but an empty or invalid list sends nothing, so the list
    // bar keeps its previous rows.
    if (group < 0 || group >= lists.GroupCount() || lists.Symbols(group).empty())
        return;
    userComNode_ = _CLASSTREE{};
    userComNode_.kind = kind;
    userComNode_.key = group;
    userComNode_.loaded = 1;
    // The symbols are resolved into handles held by the frame's own record, so a rebuild of the
    // tree does not affect them.
    userComNode_.handles = HandlesOfSymbols(quote_.get(), lists.Symbols(group));
    expandNode_ = &userComNode_;
    sendGroupToSelf(&userComNode_);
}

// The position group (the last watch list) follows the trading control's positions while shown.
void CMainFrame::onPositions(const std::int64_t* handles, std::int32_t count)
{
    if (!app_.watchHost)
        return;
    UserCom& lists = app_.watchHost->watchUserCom();
    // The count is tested separately: with no groups an index of -1 would equal GroupCount() - 1,
    // and there would be no last group to replace.
    if (lists.GroupCount() == 0 || app_.watchHost->watchUserComIndex() != lists.GroupCount() - 1)
        return;
    lists.ReplaceLastGroup(SymbolsOfHandles(quonda::SymbolAuxDriver(symbolAux_.object()), handles, count));
    ShowUserComGroup(kPositionRoot);
}

// True means the id belongs here, even when nothing could be done, for example without a
// watch-list host. Only an id outside these ranges gives false.
bool CMainFrame::classTreeCommand(int id)
{
    if (id == ID_USERCOM_POPUP) {
        QMenu* menu = classTree_.PopupMenu();
        if (menu->actions().size() < 2)
            platform::messageBox(this, msgText_.GetText(MSG_NOT_LOGGED_IN), {}, platform::MB_OK | platform::MB_ICONWARNING);
        else
            menu->popup(QCursor::pos());
        return true;
    }
    if (id == ID_OPTSET_FUTURES || id == ID_OPTSET_WARRANT || id == ID_OPTSET_FUTURES_T1) {
        if (optionSelector_)
            optionSelector_->Fill(OptionSelector::SetTextOf(id), false, true);
        return true;
    }
    if (id < ID_USERCOM_FIRST || id > ID_USERCOM_LAST)
        return false;
    const int group = id - ID_USERCOM_FIRST;
    WatchListHost* lists = app_.watchHost;
    if (!lists || group >= lists->watchUserCom().GroupCount())
        return true;
    auto* node = reinterpret_cast<_CLASSTREE*>(lists->watchUserCom().Slot(group));
    // The slot holds a node address that a rebuild may have made stale, so it is looked up in the
    // tree before it is dereferenced.
    if (!node || !classTree_.Contains(node))
        return true;
    closeRanking();
    currentNode_ = node;
    lists->setWatchUserComIndex(group);
    classTree_.CheckUserComItem(group);
    // The last group, the positions, only becomes the current one here: with 5 groups, 0 to 3 are
    // sent to the list and 4 is not.
    if (group + 1 < lists->watchUserCom().GroupCount()) {
        expandNode_ = node;
        sendGroupToSelf(node);
        const QSignalBlocker quiet(tree_);   // the selection is the command's, not a new one
        tree_->setCurrentItem(node->item);
    }
    return true;
}

} // namespace tessel
