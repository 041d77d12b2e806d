/*
 * Lets the user gather commodities from a class tree or a text search into one list, and hands the
 * selected rows' handles to the derived editor. InitPicker connects the tree to the data centre
 * and joins the bus; ExitPicker undoes the ranking request and the bus membership. Selecting a
 * node either fills the list at once or registers a request whose answer comes back through
 * onBusEvent. Rows map to handles by position: found_ holds those of a search, nodeRows_ those of
 * a node, and filling from one source empties the other, so list and vectors must change together.
 */
#include "tessel/watchwin/commodity_picker.h"

#include "basic/qtext.h"
#include "platform/bus_record.h"
#include "platform/message_bus.h"
#include "platform/quote_notice_record.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/top_req_key_list.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tessel {

namespace {

// The class tree of a picker: market sets, options and rankings, built afresh (no watch lists).
constexpr unsigned kPickerBuild = kBuildMarkets | kBuildOptions | kBuildClear;

using basic::q;

} // namespace

CommodityPicker::CommodityPicker(TesselApp& app, void (*fillTexts)(KtLangText&), QWidget* parent)
    : QDialog(parent), app_(app), host_(app.watchHost),
      search_(new QLineEdit(this)), tree_(new QTreeWidget(this)), list_(new QTreeWidget(this)),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    // The texts must be filled before SetUpList below, which takes texts 0 and 1 as the column
    // headings.
    fillTexts(texts_);
    search_->setObjectName(QStringLiteral("1034"));
    tree_->setObjectName(QString::number(kTreeControlId));
    tree_->setHeaderHidden(true);
    list_->setObjectName(QStringLiteral("1015"));
    SetUpList(list_, texts_.GetText(0), texts_.GetText(1));
    list_->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onTreeSelection(item); });
    // An option group is registered when it is expanded, because onTreeSelection ignores nodes of
    // that kind; a market group is registered there instead, on selection.
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        const _CLASSTREE* node = classTree_.FindItem(item);
        if (node && node->kind == kOptionGroup && classTree_.quonda)
            classTree_.quonda->RegClassify(node->key);
    });
}

CommodityPicker::~CommodityPicker()
{
    ExitPicker();
}

// Uniform row heights let the view measure one row for the whole list, so rows of differing height
// must not be added to a list set up here.
void CommodityPicker::SetUpList(QTreeWidget* list, const std::u16string& code, const std::u16string& name)
{
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderLabels({q(code), q(name)});
    // Sized to the rows once after each fill, not by the header on every row added.
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
}

// Without a host or data centre the tree is still built, but the drivers stay unbound and the
// controls end up disabled. The tree gets its sources and is attached before the first Rebuild,
// and the window joins the bus after it, so notices find a finished tree.
void CommodityPicker::InitPicker()
{
    quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr;
    if (quonda) {
        symbolAux_.bind(quonda->control());
        qtegrpAux_.bind(quonda->control());
        classTree_.quonda = quonda;
        classTree_.topReqKeys = &host_->watchTopReqKeys();
    }
    classTree_.qtegrpAux = qtegrpAux_;
    classTree_.symbolAux = symbolAux_;
    // Group records of the tree go to this window alone.
    static platform::WindowRegistry none;
    classTree_.Attach(&nodes_, this, &none);
    Rebuild(kPickerBuild);
    app_.addHWnd(wnd_.handle());
    onBus_ = true;
    EnableControls(host_ && host_->watchQuoteLoggedIn());
}

// onBus_ lets this run from the destructor even when InitPicker was never called, or when an
// editor has already left the bus.
void CommodityPicker::ExitPicker()
{
    closeRanking();
    if (onBus_)
        app_.delHWnd(wnd_.handle());
    onBus_ = false;
}

void CommodityPicker::Rebuild(unsigned flags)
{
    {
        const QSignalBlocker quiet(tree_);   // the tree's own changes are not the user's choice
        classTree_.Build(flags);
    }
    // After a build selected_ may point at a node that no longer exists, so it is looked up before
    // any further use. closeRanking can still run then, since it works from the saved key and
    // request id and not from the node.
    if (selected_ && !classTree_.Contains(selected_)) {
        closeRanking();
        selected_ = nullptr;
    }
}

void CommodityPicker::RebuildAfterCatalogue()
{
    Rebuild(kPickerBuild);
}

// Direct children are enough, since Qt disables nested widgets with their parent. Enabling reaches
// all of them too, including a child that an editor had disabled for a reason of its own.
void CommodityPicker::EnableControls(bool enable)
{
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(enable);
}

platform::LRESULT CommodityPicker::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == platform::WM_BUSREPOST)
        return platform::repostBusEvent(wnd_, lParam);
    if (msg == platform::WM_BUSEVENT)
        if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            onBusEvent(wParam, *event);
    return 1;
}

// Group records end here, while quote notices go on to OnBusRecord even when the picker has acted
// on them, so an editor can react to the same notice after the tree is up to date.
void CommodityPicker::onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    if (event.Type == platform::BUS_GROUP) {
        fillFromNode(platform::busRecord<_CLASSTREE>(event));
        return;
    }
    const auto* n = event.Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(event) : nullptr;
    if (!n) {
        OnBusRecord(wParam, event);
        return;
    }
    // The ranking keys are reloaded before the rebuild, so that the ranking nodes and the key list
    // that onTreeSelection indexes stay in step.
    if (n->MainType == 9 && n->SubType == 13) {
        if (classTree_.topReqKeys)
            classTree_.topReqKeys->LoadKeys();
        RebuildAfterCatalogue();
    } else if (n->MainType == 9 && n->SubType == 14) {
        Rebuild(kPickerBuild);
    } else if (n->MainType == 12 && n->SubType == 12) {
        // Only the answer to the open request counts; a late one for a ranking already left
        // carries another id and is dropped.
        if (request_ && selected_ && n->ObjHandle == static_cast<std::int64_t>(request_))
            classTree_.UpdateTopGroup(selected_);
    } else if (n->MainType == 12 && n->SubType == 14) {
        classTree_.LoadGroup(n->ObjHandle);
    } else if (n->MainType == 14 && n->SubType == 25) {
        EnableControls(true);
    } else if (n->MainType == 4097 && (n->SubType == 3 || n->SubType == 4)) {
        EnableControls(false);
    }
    OnBusRecord(wParam, event);
}

void CommodityPicker::closeRanking()
{
    if (!request_)
        return;
    // The request is closed with the same key and id it was registered with, which is why both are
    // kept until here.
    if (classTree_.quonda)
        classTree_.quonda->CloseTopReq(requestKey_, request_);
    request_ = 0;
    requestKey_.clear();
}

void CommodityPicker::onTreeSelection(QTreeWidgetItem* item)
{
    _CLASSTREE* node = classTree_.FindItem(item);
    // These nodes have no list of their own: the rows, the selected node and an open ranking stay
    // as they were.
    if (!node || node->kind == kOptionGroup || node->kind >= kStockSet)
        return;
    list_->clear();
    nodeRows_.clear();
    closeRanking();
    // Set before the switch, because fillFromNode drops records of any node other than selected_,
    // including the one sent below.
    selected_ = node;
    switch (node->kind) {
    case kMarketGroup:
        if (classTree_.quonda)
            classTree_.quonda->RegClassify(node->key);
        break;
    case kOptionMonth:
    case kWatchGroup: {
        // The node's handles are already at hand, so the window sends itself the group record and
        // the rows take the same path as those from the bus. The event lives on the stack and is
        // valid only during this call.
        platform::BusEvent event{platform::BUS_GROUP, sizeof(_CLASSTREE), node};
        wnd_.sendMessage(platform::WM_BUSEVENT, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())),
                         static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&event)));
        break;
    }
    case kRanking: {
        const int index = rankingIndexOf(node->key);
        TopReqKeyList* keys = classTree_.topReqKeys;
        if (!classTree_.quonda || !keys || index < 0 || index >= keys->GetCount())
            break;
        requestKey_ = keys->GetAt(index).key();
        request_ = classTree_.RequestId(node);
        classTree_.quonda->RegTopReq(requestKey_, request_);
        classTree_.UpdateTopGroup(node);
        break;
    }
    default:
        break;
    }
    found_.clear();
}

void CommodityPicker::fillFromNode(const _CLASSTREE* node)
{
    if (!node || node != selected_)
        return;
    // A list filled from the tree replaces the search's rows.
    found_.clear();
    fillList(node->handles);
}

void CommodityPicker::fillList(const std::vector<std::int64_t>& handles)
{
    const QSignalBlocker quiet(list_);
    nodeRows_ = FillCommodityList(*list_, handles, symbolAux_);
    SizeCommodityColumns(*list_);
    list_->show();
}

void CommodityPicker::onSearchChanged()
{
    Search(kSearchLimit);
}

void CommodityPicker::Search(int limit)
{
    const std::u16string text = search_->text().toStdU16String();
    found_.clear();
    list_->clear();
    nodeRows_.clear();
    if (!text.empty())
        found_ = FillFoundCommodities(*list_, classTree_.quonda, text, limit, symbolAux_);
    SizeCommodityColumns(*list_);
}

std::vector<std::int64_t> CommodityPicker::SelectedCommodities() const
{
    // A search clears nodeRows_, so one without matches leaves both vectors empty and cannot
    // return handles of an earlier node.
    const std::vector<std::int64_t>& rows = found_.empty() ? nodeRows_ : found_;
    std::vector<std::int64_t> out;
    for (int r = 0; r < list_->topLevelItemCount(); ++r)
        if (list_->topLevelItem(r)->isSelected() && r < static_cast<int>(rows.size()))
            out.push_back(rows[static_cast<std::size_t>(r)]);
    return out;
}

void CommodityPicker::OnOK()
{
    if (!search_->hasFocus())
        return;
    const QString text = search_->text();
    if (list_->topLevelItemCount() > 0 && !text.isEmpty()) {
        const QTreeWidgetItem* first = list_->topLevelItem(0);
        // The text must equal the whole code or name, case included; a mere prefix adds nothing.
        if (text == first->text(0) || text == first->text(1))
            AddSelected();
    }
    // Clearing the edit fires textChanged, which runs an empty search and so empties the list; it
    // has to come after AddSelected.
    search_->clear();
}

bool CommodityPicker::eventFilter(QObject* watched, QEvent* event)
{
    // Exactly kSearchLimit rows mean the search was probably cut, so entering the list repeats it
    // in full: 100 rows trigger it, 37 are taken as complete.
    if (watched == list_ && event->type() == QEvent::FocusIn && !found_.empty() &&
        list_->topLevelItemCount() == kSearchLimit)
        Search(kSearchAll);
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        AddSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CommodityPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    // Other keys keep the dialog's own handling, such as Escape to reject it.
    QDialog::keyPressEvent(event);
}

} // namespace tessel
