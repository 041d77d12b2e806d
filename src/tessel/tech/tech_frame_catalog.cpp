// The window's left side and its bus traffic: the catalog tree's selections and expansions, the
// ranking request of the current node, the commodity list and the rows the user picks, the
// positions group, and the records of the other windows.
#include "tessel/tech/tech_frame.h"

#include "platform/bus_record.h"
#include "platform/gdi.h"
#include "platform/quote_notice_record.h"
#include "platform/skin_record.h"
#include "quonda/drivers/symbol_row.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/main_frame.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/watch_list_host.h"
#include "tessel/watchlist/top_req_key_list.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/tech/tech_texts.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tessel {

namespace {

constexpr std::int32_t kPositionsAnswer = 4117;

// Tree and list colours of a skin: deep blue, black, or the system's window colours.
QPalette catalogPalette(const QWidget* widget, std::int32_t skin)
{
    // Any skin other than 1 and 2 keeps the application's palette unchanged.
    QPalette palette = QApplication::palette(widget);
    if (skin == 1 || skin == 2) {
        const platform::COLORREF back = skin == 1 ? platform::rgb(8, 39, 65) : platform::rgb(0, 0, 0);
        const platform::COLORREF text = skin == 1 ? platform::rgb(200, 201, 204) : platform::rgb(255, 255, 255);
        palette.setColor(QPalette::Base, platform::toQColor(back));
        palette.setColor(QPalette::Window, platform::toQColor(back));
        palette.setColor(QPalette::Text, platform::toQColor(text));
    }
    return palette;
}

} // namespace

// The data sources are set before Attach and the first build. The signals are connected after that
// build, so filling the tree at the start is not taken for a selection.
void TechnicalAnalysisFrm::attachCatalog()
{
    if (main_) {
        if (WatchListHost* lists = app_.watchHost) {
            classTree_.userCom = &lists->watchUserCom();
            classTree_.topReqKeys = &lists->watchTopReqKeys();
        }
        classTree_.quonda = main_->quote() && main_->quote()->control() ? main_->quote() : nullptr;
    }
    classTree_.qtegrpAux.attach(qtegrpObject_.get());
    classTree_.symbolAux.attach(symbolObject_.get());
    classTree_.Attach(&nodes_, this, &app_.windows());
    rebuildCatalog(kBuildAll);
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { onTreeExpanded(item); });
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onTreeSelection(item); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        // Qt reports the new current item on the press and the click on the release. Choosing a
        // new row thus sets the flag and sends the row, and the click that follows only clears the
        // flag.
        rowJustChanged_ = true;
        onRowChosen(list_->indexOfTopLevelItem(item));
    });
    // A click on the row already chosen sends it again; the click that chose it was sent above.
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (!std::exchange(rowJustChanged_, false))
            onRowChosen(list_->indexOfTopLevelItem(item));
    });
}

// Rebuilding replaces the nodes of the rebuilt branches: a current node among them is gone, and
// so is its ranking request.
void TechnicalAnalysisFrm::rebuildCatalog(unsigned flags)
{
    {
        const QSignalBlocker quiet(tree_);   // the tree's own changes are not the user's choice
        classTree_.Build(flags);
    }
    // With the signals blocked, onTreeSelection does not hear that the current node went away, so
    // it is checked here. Build may have freed the node, so current_ must not be read before
    // Contains confirms it.
    if (current_ && !classTree_.Contains(current_)) {
        closeTopRequest();
        current_ = nullptr;
    }
}

void TechnicalAnalysisFrm::onTreeExpanded(QTreeWidgetItem* item)
{
    // Expanding an option group registers its class with the quote source; other nodes, or a
    // missing source, need nothing.
    const _CLASSTREE* node = classTree_.FindItem(item);
    if (node && node->kind == kOptionGroup && classTree_.quonda)
        classTree_.quonda->RegClassify(node->key);
}

// Makes a node current and starts whatever fills the list for it. Nodes whose handles are at hand
// go through sendGroupToSelf at once; for the others the list stays empty until FillCommodityList
// runs for that node.
void TechnicalAnalysisFrm::onTreeSelection(QTreeWidgetItem* item)
{
    _CLASSTREE* node = classTree_.FindItem(item);
    if (!node)
        return;
    switch (node->kind) {
    case kMarketGroup: case kOptionMonth: case kWatchGroup: case kRanking: case kPositionRoot: break;
    // Nodes of other kinds leave the current node, its list and its ranking request as they are.
    default: return;
    }
    // Clearing reports a null current item, which reaches onRowChosen as row -1 and is ignored
    // there.
    list_->clear();
    rowHandles_.clear();
    // Must run while current_ is still the old node: afterwards its kind is lost and its ranking
    // request would stay open.
    if (current_ && current_->kind == kRanking) {
        listGroup_ = -1;
        closeTopRequest();
    }
    current_ = node;
    quonda::CDQuonda* quonda = classTree_.quonda;
    const bool trading = main_ && main_->order() && main_->order()->control();
    const int groups = main_ && app_.watchHost ? app_.watchHost->watchUserCom().GroupCount() : 0;
    switch (node->kind) {
    case kMarketGroup:
        listGroup_ = -1;
        if (quonda)
            quonda->RegClassify(node->key);
        break;
    case kOptionMonth:
        listGroup_ = -1;
        sendGroupToSelf(node);
        break;
    case kWatchGroup:
        listGroup_ = static_cast<std::int32_t>(node->key);
        // The last watch group holds the positions and is not listed from the node. With 4 groups,
        // keys 0 to 2 are shown at once, while key 3 asks the order side, whose answer comes back
        // to onPositions.
        if (listGroup_ < groups - 1)
            sendGroupToSelf(node);
        else if (trading)
            main_->order()->RequestStoryHinfo();
        break;
    case kRanking: {
        listGroup_ = -1;
        const int index = rankingIndexOf(node->key);
        TopReqKeyList* keys = classTree_.topReqKeys;
        if (!quonda || !keys || index < 0 || index >= keys->GetCount())
            break;
        // The key text is kept beside the request number, so closeTopRequest can close exactly
        // what was opened even if the key list is reloaded meanwhile.
        topRequestKey_ = keys->GetAt(index).key();
        topRequest_ = classTree_.RequestId(node);
        quonda->RegTopReq(topRequestKey_, topRequest_);
        classTree_.UpdateTopGroup(node);
        break;
    }
    case kPositionRoot:
        if (!trading)
            break;
        // The last group's known content is shown first and replaced when the answer arrives. With
        // no groups this gives -1, and onPositions then ignores the answer.
        listGroup_ = groups - 1;
        sendGroupToSelf(node);
        main_->order()->RequestStoryHinfo();
        break;
    default:
        break;
    }
}

void TechnicalAnalysisFrm::closeTopRequest()
{
    // Zero means no open request, so calling this twice closes only once.
    if (!topRequest_)
        return;
    if (classTree_.quonda)
        classTree_.quonda->CloseTopReq(topRequestKey_, topRequest_);
    topRequest_ = 0;
    topRequestKey_.clear();
}

// Takes the same path as a group event from the bus: OnBusMessage, then FillCommodityList. The
// event is a local passed by address, so it has to be sent and not posted; a posted message would
// arrive with a dangling pointer.
void TechnicalAnalysisFrm::sendGroupToSelf(_CLASSTREE* node)
{
    platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), node};
    wnd_.sendMessage(platform::WM_BUSEVENT, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())),
                     static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
}

void TechnicalAnalysisFrm::FillCommodityList(const _CLASSTREE* node)
{
    // Group events of other windows carry nodes of their own trees. Comparing the pointer with
    // current_ drops them before the node is read.
    if (!node || node != current_ || !list_)
        return;
    rowHandles_.clear();
    {
        const QSignalBlocker quiet(list_);   // filling is not a choice of a row
        rowHandles_ = tessel::FillCommodityList(*list_, node->handles, symbolAux_);
    }
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    list_->show();
    platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), current_};
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), wnd_.handle());
}

void TechnicalAnalysisFrm::onRowChosen(int row)
{
    if (row < 0 || rowHandles_.empty() || row >= static_cast<int>(rowHandles_.size()))
        return;
    // commodity_ and the title are not set here but in OnBusMessage, when this record comes back
    // with this window as its sender.
    SymbolChangeRecord r{rowHandles_[static_cast<std::size_t>(row)],
                         static_cast<std::int32_t>(platform::handleToInt(wnd_.handle()))};
    platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
}

void TechnicalAnalysisFrm::onPositions(const std::int64_t* handles, std::int32_t count)
{
    if (!main_ || !app_.watchHost)
        return;
    UserCom& lists = app_.watchHost->watchUserCom();
    // Accepts an answer only while the last group is selected. The test for -1 is needed because
    // an empty collection also gives 0 - 1 = -1 and would otherwise match "no group".
    if (listGroup_ == -1 || listGroup_ != lists.GroupCount() - 1)
        return;
    lists.ReplaceLastGroup(SymbolsOfHandles(symbolAux_, handles, count));
    RefillPositionGroup();
}

void TechnicalAnalysisFrm::RefillPositionGroup()
{
    if (listGroup_ == -1 || !current_ || !main_ || !app_.watchHost)
        return;
    // A watch group node becomes a position root here, so selecting it again takes the
    // kPositionRoot branch, which shows the known positions before asking anew.
    current_->kind = kPositionRoot;
    current_->handles.clear();
    const UserCom& lists = app_.watchHost->watchUserCom();
    // An index past the last group leaves the handles empty, and the list is then shown empty
    // instead of with old rows.
    if (listGroup_ < lists.GroupCount())
        current_->handles = HandlesOfSymbols(classTree_.quonda, lists.Symbols(listGroup_));
    sendGroupToSelf(current_);
}

void TechnicalAnalysisFrm::applySkin(std::int32_t skin)
{
    tree_->setPalette(catalogPalette(tree_, skin));
    list_->setPalette(catalogPalette(list_, skin));
    tree_->viewport()->update();
    list_->viewport()->update();
}

void TechnicalAnalysisFrm::OnBusMessage(const platform::BusEvent& event, platform::WPARAM sender)
{
    const platform::WPARAM self = static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle()));
    switch (event.Type) {
    case platform::BUS_QUOTENOTICE: {
        const auto* n = platform::busRecord<platform::QuoteNoticeRecord>(event);
        if (!n)
            break;
        if (n->MainType == 9 && n->SubType == 13) {
            // The keys are reloaded before the rebuild, because ranking nodes are matched to the
            // key list by index.
            if (classTree_.topReqKeys)
                classTree_.topReqKeys->LoadKeys();
            rebuildCatalog(kBuildAll);
        } else if (n->MainType == 9 && n->SubType == 14) {
            rebuildCatalog(kBuildAll);
        } else if (n->MainType == 12 && n->SubType == 12) {
            // An answer counts only if it names the request now open; late answers to a closed
            // ranking are dropped.
            if (topRequest_ && current_ && n->ObjHandle == static_cast<std::int64_t>(topRequest_))
                classTree_.UpdateTopGroup(current_);
        } else if (n->MainType == 12 && n->SubType == 14) {
            classTree_.LoadGroup(n->ObjHandle);
        }
        break;
    }
    case platform::BUS_GROUP:
        FillCommodityList(platform::busRecord<_CLASSTREE>(event));
        break;
    case platform::BUS_SYMBOLCHANGE:
        // Symbol changes of other windows leave this window's commodity and title alone.
        if (const auto* r = platform::busRecord<SymbolChangeRecord>(event); r && sender == self) {
            commodity_ = r->firstHandle;
            setWindowTitle(QString::fromStdU16String(quonda::ReadSymbolRow(symbolAux_, commodity_).name) + QStringLiteral(" - ") +
                           baseTitle_);
        }
        break;
    case platform::BUS_USERCOMCHANGED:
        rebuildCatalog(kBuildWatchLists);
        break;
    case platform::BUS_SKIN:
        // The main frame's skin wins over the record; the record's skin is used only when there is
        // no main frame.
        if (main_)
            applySkin(main_->skinType());
        else if (const auto* chosen = platform::busRecord<platform::SkinRecord>(event))
            applySkin(chosen->skin);
        break;
    case platform::BUS_MAINEVENT:
        // pData carries the address of the handle array as an integer, and count tells how many
        // handles to read from it.
        if (const auto* r = platform::busRecord<MainEventRecord>(event); r && r->mType == kPositionsAnswer)
            onPositions(reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(r->pData)), r->count);
        break;
    default:
        break;
    }
}

} // namespace tessel
