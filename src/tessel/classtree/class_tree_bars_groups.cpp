// The class tree's selections and expansions, the rankings' requests, the watch-list and
// option groups sent to the quote windows, and the list bar filled from bus type 2.
#include "tessel/classtree/class_tree_bars.h"

#include "ordaxis/drivers/cdordaxis.h"
#include "platform/bus_record.h"
#include "platform/message_bus.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"

#include <QTreeWidget>

namespace tessel {

// The month goes out as a group record the bars own, not as a tree node, so a rebuild of the tree
// can't take it away while the list bar waits for it.
void ClassTreeBars::onOptionMonth(const std::vector<std::int64_t>& handles, const std::u16string& text)
{
    optionNode_ = _CLASSTREE{};
    optionNode_.kind = kOptionMonth;
    optionNode_.loaded = 1;
    optionNode_.handles = handles;
    // Must be set before showGroup: onGroupList drops a record whose address differs from
    // expandNode_.
    expandNode_ = &optionNode_;
    showGroup(&optionNode_);
    std::u16string caption = text;
    platform::BusEvent event = platform::textEvent(platform::BUS_SCREENER, caption);
    host_.sendBus(event);
}

// One kind of answer serves two askers. The option bar takes the class it waits for; for the
// others the tree loads the group's members, and its broadcast then reaches onGroupList, which
// fills the list if selectMarketGroup set that node as awaited.
void ClassTreeBars::onClassifyAnswer(std::int64_t classHandle)
{
    if (optionSelector_ && optionSelector_->Expects(classHandle))
        optionSelector_->LoadMonths(classHandle);
    else
        classTree_.LoadGroup(classHandle);
}

void ClassTreeBars::rebuild(unsigned flags)
{
    classTree_.Build(flags);
    // Nodes of rebuilt branches are gone; the bars' own group records stay.
    const auto own = [this](const _CLASSTREE* n) { return n == &userComNode_ || n == &emptyNode_ || n == &optionNode_; };
    if (expandNode_ && !own(expandNode_) && !classTree_.Contains(expandNode_))
        expandNode_ = nullptr;
    // No test for the bars' own records here: currentNode_ is set only to nodes found in the tree.
    if (currentNode_ && !classTree_.Contains(currentNode_))
        currentNode_ = nullptr;
}

// A group the bars chose goes to the list bar first, which passes it on to the quote windows.
void ClassTreeBars::showGroup(_CLASSTREE* node)
{
    // The event carries the node's address, which onGroupList compares, so callers set expandNode_
    // to this node first.
    const platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), node};
    onGroupList(event);
}

// Closing takes the same key and id as the registration, so both are kept while a ranking is open;
// id 0 means none is.
void ClassTreeBars::closeRanking()
{
    if (!topRequest_)
        return;
    if (quonda::CDQuonda* quote = host_.quote())
        quote->CloseTopReq(topRequestKey_, topRequest_);
    topRequest_ = 0;
    topRequestKey_.clear();
}

void ClassTreeBars::onTreeSelection(QTreeWidgetItem* item)
{
    _CLASSTREE* node = classTree_.FindItem(item);
    if (!node || node == currentNode_)
        return;
    // Other kinds return before anything changes, so picking a plain heading leaves an open
    // ranking running and the current node as it was.
    switch (node->kind) {
    case kMarketGroup: case kOptionMonth: case kWatchGroup: case kRanking: case kPositionRoot: break;
    default: return;
    }
    // Must come before selectRanking, which overwrites the key and id needed to close the old
    // request.
    closeRanking();
    currentNode_ = node;
    WatchListHost* watch = lists();
    switch (node->kind) {
    case kMarketGroup:
        selectMarketGroup(node);
        break;
    case kOptionMonth:
    case kWatchGroup:
        if (node->kind == kWatchGroup && watch) {
            watch->setWatchUserComIndex(static_cast<std::int32_t>(node->key));
            classTree_.CheckUserComItem(static_cast<int>(node->key));
        }
        expandNode_ = node;
        showGroup(node);
        break;
    case kPositionRoot:
        // The positions are the last watch list: with 4 groups, index 3, the one onPositions
        // checks for.
        if (watch)
            watch->setWatchUserComIndex(watch->watchUserCom().GroupCount() - 1);
        ShowUserComGroup(kPositionRoot);
        if (ordaxis::CDOrdaxis* order = host_.order())
            order->RequestStoryHinfo();
        break;
    default:
        selectRanking(node);
        break;
    }
}

// The other windows empty their lists until the group's members arrive.
void ClassTreeBars::selectMarketGroup(_CLASSTREE* node)
{
    emptyNode_ = _CLASSTREE{};
    // expandNode_ never points to this record, so the list bar keeps its rows until the members
    // arrive.
    platform::BusEvent empty{platform::BUS_GROUP, sizeof(_CLASSTREE), &emptyNode_};
    host_.sendBus(empty, false);
    expandNode_ = node;
    if (quonda::CDQuonda* quote = host_.quote())
        quote->RegClassify(node->key);
}

void ClassTreeBars::selectRanking(_CLASSTREE* node)
{
    const int index = rankingIndexOf(node->key);
    const TopReqKeyList* rankings = classTree_.topReqKeys;
    quonda::CDQuonda* quote = host_.quote();
    if (!rankings || index < 0 || index >= rankings->GetCount() || !quote)
        return;
    // Kept only after the checks, so a refused ranking leaves no request to close.
    topRequestKey_ = rankings->GetAt(index).key();
    topRequest_ = classTree_.RequestId(node);
    quote->RegTopReq(topRequestKey_, topRequest_);
    expandNode_ = node;
    // Shows the list as it stands now; later changes come through onRankingNotice.
    classTree_.UpdateTopGroup(node);
}

void ClassTreeBars::onRankingNotice(std::int64_t requestId)
{
    if (!topRequest_ || requestId != static_cast<std::int64_t>(topRequest_))
        return;
    if (_CLASSTREE* node = classTree_.RequestNode(topRequest_)) {
        // Set again because a watch list or option month shown meanwhile has replaced or cleared
        // it.
        expandNode_ = node;
        classTree_.UpdateTopGroup(node);
    }
}

void ClassTreeBars::onGroupList(const platform::BusEvent& event)
{
    const auto* node = platform::busRecord<_CLASSTREE>(event);
    if (!node || node != expandNode_ || !list_)
        return;
    groupHandles_ = FillCommodityList(*list_, node->handles, quonda::SymbolAuxDriver(host_.viewContext().symbolAux));
    rowPrices_->Register(groupHandles_);
    list_->show();

    platform::BusEvent copy = event;
    host_.sendBus(copy, false);
    // Other groups are awaited once, so a later broadcast of the same node is ignored until it is
    // chosen again.
    if (expandNode_ && expandNode_->kind != kRanking)   // a ranking keeps refreshing
        expandNode_ = nullptr;
}

void ClassTreeBars::ShowUserComGroup(std::uint8_t kind)
{
    WatchListHost* watch = lists();
    if (!watch)
        return;
    const UserCom& com = watch->watchUserCom();
    const std::int32_t group = watch->watchUserComIndex();
    // Done before the checks below, so the popup's mark follows the index even when there is no
    // group to show.
    classTree_.CheckUserComItem(group);
    if (group < 0 || group >= com.GroupCount() || com.Symbols(group).empty())
        return;
    userComNode_ = _CLASSTREE{};
    userComNode_.kind = kind;
    userComNode_.key = group;
    userComNode_.loaded = 1;
    userComNode_.handles = HandlesOfSymbols(host_.quote(), com.Symbols(group));
    expandNode_ = &userComNode_;
    showGroup(&userComNode_);
}

// The position group (the last watch list) follows the trading control's positions while shown.
void ClassTreeBars::onPositions(const std::int64_t* handles, std::int32_t count)
{
    WatchListHost* watch = lists();
    if (!watch)
        return;
    UserCom& com = watch->watchUserCom();
    // With no groups the last index would be -1, which an unset index could match, hence the
    // separate test for zero.
    if (com.GroupCount() == 0 || watch->watchUserComIndex() != com.GroupCount() - 1)
        return;
    // The symbols are stored first because ShowUserComGroup reads the group back from the watch
    // lists and turns them into handles again.
    com.ReplaceLastGroup(SymbolsOfHandles(quonda::SymbolAuxDriver(host_.viewContext().symbolAux), handles, count));
    ShowUserComGroup(kPositionRoot);
}

} // namespace tessel
