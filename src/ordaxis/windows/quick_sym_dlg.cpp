// The quick-symbol editor: class tree, symbol lists, the quick groups and their file.
#include "ordaxis/windows/quick_sym_dlg.h"

#include "basic/qtext.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/dialog_frame.h"
#include "ordaxis/windows/quick_sym_texts.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/bus_record.h"
#include "platform/appdata.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/dlg_item.h"
#include "platform/messagebox.h"
#include "platform/msg_wnd.h"
#include "platform/quote_notice_record.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace ordaxis {

namespace {

// Data-centre notices: its class data changed; a class's members arrived.
constexpr int kNoticeClassData[2] = {9, 16};
constexpr int kNoticeClassMembers[2] = {12, 14};
// The sExch value that addSelected turns away with a message of its own.
constexpr std::uint16_t kEmergingBoard = 4;
// Counted in UTF-16 units, well inside the 199 that copyText can store.
constexpr int kMaxGroupNameChars = 20;
// Places in one group: the strategy editor has a single group of 20, the other editor allows 12 in
// each of its groups. Records that hold only a group name are not counted.
constexpr int kStrategyLimit = 20, kForeignLimit = 12;
constexpr int kFullSearch = 1000000;

using basic::q;

// A local date as the number YYYYMMDD; 0 for no time.
int dateNumber(std::int64_t seconds)
{
    if (seconds <= 0)
        return 0;
    // Year, month and day in this order make the numbers compare as dates do: 5 March 2024 becomes
    // 20240305, which is less than 20240401.
    const QDate d = QDateTime::fromSecsSinceEpoch(seconds).date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

QTreeWidget* makeList(QWidget* parent, int id, const QString& code, const QString& name)
{
    auto* list = new QTreeWidget(parent);
    platform::setDlgCtrlId(list, id);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    // Several rows can be selected at once, so adding, deleting and moving work on a set of rows.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setHeaderLabels({code, name});
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    return list;
}

// A caption in the interface's language (traditional, simplified, English).
QString caption(const char16_t* traditional, const char16_t* simplified, const char16_t* english)
{
    return dialogCaption(QString::fromUtf16(traditional), QString::fromUtf16(simplified), QString::fromUtf16(english));
}

QPushButton* makeButton(QWidget* parent, int id, const QString& text, const QString& tip = {})
{
    auto* button = new QPushButton(text, parent);
    platform::setDlgCtrlId(button, id);
    // Push buttons in a QDialog are auto-default, and Enter would click one of them; with this
    // off, Enter reaches keyPressEvent, which adds the selected symbols.
    button->setAutoDefault(false);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

void copyText(char16_t (&field)[200], const QString& text)
{
    // The whole field is cleared first and at most 199 units are copied, so the text ends in a
    // zero and nothing of a longer earlier text stays behind it.
    std::fill(std::begin(field), std::end(field), u'\0');
    const std::u16string value = text.left(199).toStdU16String();
    std::copy(value.begin(), value.end(), field);
}

} // namespace

CSetQuickSym::CSetQuickSym(COrdaxisCtrl& control, int templateId, QWidget* parent)
    : QDialog(parent),
      control_(control),
      wnd_(new platform::MsgWnd(this, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) {
          if (msg == platform::WM_BUSEVENT && lParam)
              onBusRecord(*reinterpret_cast<const platform::BusEvent*>(lParam));
          return platform::LRESULT{0};
      }))
{
    // The texts must be loaded before buildLayout, which takes list headings, button captions and
    // tool tips from them.
    KtFillTexts(texts_, kQuickSymTexts);
    setWindowTitle(dialogCaption(QStringLiteral("交易快捷設定"), QStringLiteral("交易快捷设定"), QStringLiteral("Trade Shortcut Setting")));
    applyLogoIcon(this);
    buildLayout(templateId);
    // Registers the message window whose handler passes WM_BUSEVENT to onBusRecord. Records may
    // come before the dialog is first shown; onBusRecord drops them until initialise has run.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    createAux();
}

CSetQuickSym::~CSetQuickSym()
{
    // Members and child objects are destroyed after this body, so the message window still has the
    // handle that the constructor registered.
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

void CSetQuickSym::setRefreshers(std::function<void()> orderWindow, std::function<void()> tradeWindow)
{
    // Either function may be empty: closeEditor tests each one before calling it.
    refreshOrderWindow_ = std::move(orderWindow);
    refreshTradeWindow_ = std::move(tradeWindow);
}

void CSetQuickSym::buildLayout(int templateId)
{
    const bool narrow = templateId == IDD_NARROW;
    if (narrow) {
        // Set before the controls are made, which take their font from the dialog.
        QFont small = font();
        small.setPixelSize(16);
        setFont(small);
    }
    search_ = new QLineEdit(this);
    platform::setDlgCtrlId(search_, IDC_SEARCH);
    classes_ = new QTreeWidget(this);
    platform::setDlgCtrlId(classes_, IDC_CLASSES);
    classes_->setHeaderHidden(true);
    symbols_ = makeList(this, IDC_SYMBOLS, q(texts_.GetText(0)), q(texts_.GetText(1)));
    quick_ = makeList(this, IDC_QUICK, q(texts_.GetText(0)), q(texts_.GetText(1)));
    // eventFilter watches for this list taking the focus, the moment at which a search cut off by
    // its limit is repeated in full.
    symbols_->installEventFilter(this);
    groups_ = new QComboBox(this);
    platform::setDlgCtrlId(groups_, IDC_GROUP);
    groupName_ = new QLineEdit(this);
    platform::setDlgCtrlId(groupName_, IDC_GROUP_NAME);
    // The name box and the group list share one row, and renaming swaps which of them is visible.
    groupName_->hide();
    renameButton_ = makeButton(this, IDC_RENAME, q(texts_.GetText(7)), q(texts_.GetText(5)));
    QPushButton* add = makeButton(this, IDC_ADD, caption(u"加入", u"加入", u"Add"), q(texts_.GetText(12)));
    QPushButton* remove = makeButton(this, IDC_DELETE, caption(u"刪除", u"删除", u"Delete"), q(texts_.GetText(13)));
    QPushButton* removeAll = makeButton(this, IDC_DELETE_ALL, caption(u"全刪", u"全删", u"Delete All"));
    QPushButton* up = makeButton(this, IDC_UP, caption(u"上移", u"上移", u"Up"), q(texts_.GetText(14)));
    QPushButton* down = makeButton(this, IDC_DOWN, caption(u"下移", u"下移", u"Down"), q(texts_.GetText(15)));
    QPushButton* hiddenOk = makeButton(this, IDC_HIDDEN_OK, caption(u"確定", u"确定", u"OK"));
    hiddenOk->hide();

    auto* searchColumn = new QVBoxLayout;
    searchColumn->addWidget(new QLabel(caption(u"名稱/代碼", u"名称/代码", u"Name/Code"), this));
    searchColumn->addWidget(search_);
    searchColumn->addWidget(new QLabel(caption(u"商品分類", u"商品分类", u"Classes"), this));
    searchColumn->addWidget(classes_, 1);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(caption(u"商品列表", u"商品列表", u"Commodities"), this));
    listColumn->addWidget(symbols_, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {add, remove, removeAll, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* box = new QGroupBox(caption(u"快捷商品", u"快捷商品", u"Quick Commodities"), this);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(groups_, 1);
    groupRow->addWidget(groupName_, 1);
    groupRow->addWidget(renameButton_);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(groupRow);
    boxLayout->addWidget(quick_, 1);

    auto* main = new QHBoxLayout(this);
    if (narrow) {
        auto* left = new QVBoxLayout;
        left->addLayout(searchColumn, 1);
        left->addLayout(listColumn, 1);
        main->addLayout(left, 3);
        resize(560, 560);
    } else {
        main->addLayout(searchColumn, 3);
        main->addLayout(listColumn, 3);
        resize(780, 440);
    }
    main->addLayout(buttons);
    main->addWidget(box, 3);

    connect(add, &QPushButton::clicked, this, [this] { addSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteSelected(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { deleteAll(); });
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(true); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(false); });
    connect(renameButton_, &QPushButton::clicked, this, [this] { rename(); });
    connect(symbols_, &QTreeWidget::itemDoubleClicked, this, [this] { addSelected(); });
    // textChanged also fires when the code clears the box, so the clear at the end of addSelected
    // empties the symbol list too.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
    connect(classes_, &QTreeWidget::currentItemChanged, this, [this] { onClassSelected(); });
    // activated reports the user's choice only. The setCurrentIndex calls in this class do not
    // raise it, so selectGroup cannot call itself through this connection.
    connect(groups_, &QComboBox::activated, this, [this](int index) { selectGroup(index); });
}

void CSetQuickSym::createAux()
{
    platform::Dispatch* site = control_.quoteSite();
    // Without a quote site both helper objects stay uncreated. The methods that need one test
    // object() first, so the tree and the symbol lists then stay empty of data.
    if (!site)
        return;
    const std::int64_t handle = quonda::QuoteCtrlGetHandle(site);
    if (qtegrpAux_.create(quonda::QtegrpAuxDriver::kClsid))
        qtegrpAux_.put_OcxHandle(handle);
    if (symbolAux_.create(quonda::SymbolAuxDriver::kClsid))
        symbolAux_.put_OcxHandle(handle);
}

void CSetQuickSym::initialise()
{
    // Set once, by the first showEvent; from here on onBusRecord acts on notices.
    initialised_ = true;
    buildTree();
    // The mode selects the file as well as the tree, so strategy_ has to be set before the dialog
    // is first shown: this method does not run again.
    if (strategy_) {
        filePath_ = control_.dataRoot() + "Order/QuickSym/QuickSym.dat";
    } else {
        filePath_ = platform::appDataFolder() + "/Haldmere/BRYX/Tessel/Order/QuickSym/QuickSym.dat";
    }
    // With an error code the call does not throw when the folder cannot be made; a save that then
    // fails is reported by the warning in fillQuick.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(filePath_).parent_path(), ec);
    // The file must be read before selectGroup below, because fillQuick writes the kernel's list
    // back to the same file.
    const bool loaded = LoadQuickInfoFile(control_.kernel(), platform::toWide(filePath_, platform::CP_UTF8));
    fillGroupNames(loaded);
    groups_->setVisible(!strategy_);
    renameButton_->setVisible(!strategy_);
    groupName_->hide();
    selectGroup(0);
}

void CSetQuickSym::fillGroupNames(bool loaded)
{
    groups_->clear();
    const ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    // A group is named after its first stored record. Without one, or when the file was not
    // loaded, it gets text 2 and its number counted from 1, so group 0 ends in "1".
    for (int g = 0; g < kGroups; ++g) {
        QString name;
        for (int i = 0; loaded && name.isNull() && i < list.GetCount(); ++i)
            if (list.GetAt(i)->Group == g)
                name = QString::fromUtf16(list.GetAt(i)->GroupName);
        groups_->addItem(name.isEmpty() ? q(texts_.GetText(2)) + QString::number(g + 1) : name);
    }
}

void CSetQuickSym::buildTree()
{
    classes_->clear();
    // The records point at tree items that the clear above has just deleted, so both are emptied
    // together.
    classRecords_.clear();
    if (strategy_) {
        // The headings are root items beside the top groups that follow them, not their parents.
        // They have no ClassRecord, so selecting one requests nothing.
        classes_->addTopLevelItem(new QTreeWidgetItem({q(texts_.GetText(17))}));
        addClassSet(u"TWFX_TG_QFUT|TWFX_TG_SFUT");
        classes_->addTopLevelItem(new QTreeWidgetItem({q(texts_.GetText(18))}));
        addClassSet(u"TWFX_TG_QOPT|TWFX_TG_SOPT");
        classes_->addTopLevelItem(new QTreeWidgetItem({q(texts_.GetText(19))}));
        addClassSet(u"TWX_TGRP");
    } else {
        addClassSet(u"NAT_QTE");
    }
    std::sort(classRecords_.begin(), classRecords_.end(),
              [](const ClassRecord& a, const ClassRecord& b) { return a.handle < b.handle; });
    classes_->expandAll();
}

// Top groups (group id -1) become root items in enumeration order; every other class goes
// under the top group of this set with its sub-group, exchange and group type.
void CSetQuickSym::addClassSet(const std::u16string& set)
{
    if (!qtegrpAux_.object())
        return;
    const std::vector<quonda::QtegrpAuxDriver::ClassEntry> found = qtegrpAux_.classesOf(set);
    std::vector<ClassRecord> tops;
    // Two passes: all top groups of the set exist before the first class looks for its parent,
    // whatever order classesOf returns them in.
    for (const auto& f : found) {
        if (qtegrpAux_.GetGrpID(f.handle) != -1)
            continue;
        auto* item = new QTreeWidgetItem({QString::fromStdU16String(f.name)});
        classes_->addTopLevelItem(item);
        // Kind 5 marks a top group and kind 0 a class below one; onClassSelected asks for members
        // only for kind 0.
        tops.push_back({item, nullptr, f.handle, 5});
    }
    for (const auto& f : found) {
        if (qtegrpAux_.GetGrpID(f.handle) == -1)
            continue;
        // A class that matches no top group keeps null items: it does not appear in the tree, but
        // its handle is still recorded and fillClass accepts it.
        ClassRecord record{nullptr, nullptr, f.handle, 0};
        for (const ClassRecord& top : tops)
            if (qtegrpAux_.sameBranch(top.handle, f.handle)) {
                record.parent = top.item;
                record.item = new QTreeWidgetItem(top.item, {QString::fromStdU16String(f.name)});
                // The first matching top group takes the class, so it appears in the tree once.
                break;
            }
        classRecords_.push_back(record);
    }
    classRecords_.insert(classRecords_.end(), tops.begin(), tops.end());
}

void CSetQuickSym::onClassSelected()
{
    QTreeWidgetItem* selected = classes_->currentItem();
    // There is no current item after the tree was cleared, as buildTree does on a class data
    // notice.
    if (!selected)
        return;
    for (const ClassRecord& r : classRecords_)
        if (r.item == selected && r.kind == 0) {
            // Stored before the request, so that a notice arriving while RegClassify is still
            // running already finds its class here.
            pendingClass_ = r.handle;
            control_.RegClassify(r.handle);   // the members come as notice (12, 14)
            return;
        }
}

void CSetQuickSym::onBusRecord(const platform::BusEvent& record)
{
    // Before opening there is no tree or file to keep up to date.
    const auto* noticeRecord =
        record.Type == platform::BUS_QUOTENOTICE ? platform::busRecord<platform::QuoteNoticeRecord>(record) : nullptr;
    if (!noticeRecord || !initialised_)
        return;
    const auto& notice = *noticeRecord;
    if (notice.MainType == kNoticeClassData[0] && notice.SubType == kNoticeClassData[1]) {
        buildTree();
        // setCurrentIndex does not raise activated, so the quick list has to be filled explicitly
        // on the next line.
        groups_->setCurrentIndex(0);
        fillQuick(0);
    } else if (notice.MainType == kNoticeClassMembers[0] && notice.SubType == kNoticeClassMembers[1] &&
               notice.ObjHandle == pendingClass_ && pendingClass_ != 0) {
        // Only the class chosen last is shown. If the user picks class A and then B, a late notice
        // for A no longer matches pendingClass_ and leaves the list alone.
        fillClass(pendingClass_);
    }
}

// Rows of list 435 for the symbols at handles, all added at once (the view lays out once).
void CSetQuickSym::showSymbols(const std::int64_t* handles, int count)
{
    // Copies the handles, so the caller's array is not needed after this call. Both callers clear
    // symbols_ beforehand, as the rows below are added to what it holds.
    shownHandles_.assign(handles, handles + count);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(count);
    for (const std::int64_t h : shownHandles_) {
        const quonda::SymbolRow symbol = quonda::ReadSymbolRow(symbolAux_, h);
        auto* row = new QTreeWidgetItem({QString::fromStdU16String(symbol.symbol), QString::fromStdU16String(symbol.name)});
        // The row carries its symbol's handle in column 0; addSelected reads it back from here
        // instead of looking up the displayed text.
        row->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(h));
        rows.push_back(row);
    }
    symbols_->addTopLevelItems(rows);
}

void CSetQuickSym::fillClass(std::int64_t classHandle)
{
    symbols_->clear();
    shownHandles_.clear();
    // A tree rebuilt since the request may no longer hold this class; the list then stays empty.
    const bool known = std::any_of(classRecords_.begin(), classRecords_.end(),
                                   [classHandle](const ClassRecord& r) { return r.handle == classHandle; });
    if (!known || !qtegrpAux_.object() || !symbolAux_.object())
        return;
    // The order matters: the helper is pointed at the class and updated before its members are
    // read.
    qtegrpAux_.put_Handle(classHandle);
    qtegrpAux_.UpDate();
    const std::vector<std::int64_t> members = qtegrpAux_.members();
    if (!members.empty())
        showSymbols(members.data(), static_cast<int>(members.size()));
}

void CSetQuickSym::search(const QString& text)
{
    runSearch(text, searchLimit_);
}

void CSetQuickSym::runSearch(const QString& text, int limit)
{
    // The old result goes first, so an empty text, a missing helper or a search without hits
    // leaves an empty list.
    shownHandles_.clear();
    symbols_->clear();
    if (text.isEmpty() || !symbolAux_.object())
        return;
    std::int64_t found = 0;
    // The call takes the address of found as an integer and leaves there the address of an array
    // of handles; its return value is the number of handles. The text is put in upper case before
    // it is searched for.
    const auto count = static_cast<int>(control_.FindCommoditySym(text.toUpper().toStdU16String(), limit,
                                                                  static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&found))));
    const auto* handles = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(found));
    if (count <= 0 || !handles)
        return;
    showSymbols(handles, count);
    // count is above zero here, so row 0 exists. Making it current also selects it, and Enter then
    // adds the first hit without a click.
    symbols_->setCurrentItem(symbols_->topLevelItem(0));
}

// List 435 taking the focus after a search that hit the limit: the search runs once more
// without it.
bool CSetQuickSym::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == symbols_ && event->type() == QEvent::FocusIn && !shownHandles_.empty() &&
        symbols_->topLevelItemCount() == kSearchLimit && !search_->text().isEmpty()) {
        // The large limit is passed for this one search and not stored in searchLimit_, so the
        // next typed text is searched with the stored limit again.
        runSearch(search_->text(), kFullSearch);
        searchLimit_ = kSearchLimit;
    }
    // The event is passed on, so the list still takes the focus.
    return QDialog::eventFilter(watched, event);
}

std::int64_t CSetQuickSym::symbolHandle(const _KT_QUICKINFO& record) const
{
    // The call needs somewhere to put an index, which is not used here. Records and rows are
    // matched by the returned handle rather than by their texts.
    std::int32_t index = 0;
    return control_.VQGetHInfo(record.mExch, record.sExch, platform::Bstr(record.Symbol), &index);
}

int CSetQuickSym::currentGroup() const
{
    // The group list is hidden in strategy mode, where group 0 is the only one used. Otherwise a
    // list without a current item (-1) also counts as group 0.
    return strategy_ ? 0 : std::max(0, groups_->currentIndex());
}

void CSetQuickSym::selectGroup(int group)
{
    groups_->setCurrentIndex(group);
    fillQuick(group);
}

// The group's records in reverse stored order; then the file is saved.
void CSetQuickSym::fillQuick(int group)
{
    quick_->hide();
    quick_->clear();
    const ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    // The date comes from the server's time, not this computer's clock. Without the helper it is
    // 0, and no symbol is marked as expired.
    const int today = symbolAux_.object() ? dateNumber(symbolAux_.get_ServerTime64()) : 0;
    QList<QTreeWidgetItem*> rows;
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        const _KT_QUICKINFO* r = list.GetAt(i);
        // A record with an empty symbol only keeps its group's name and gets no row. moveSelected
        // applies the same test in the same order, so that its positions match the rows.
        if (r->Group != group || r->Symbol[0] == 0)
            continue;
        const std::int64_t handle = symbolHandle(*r);
        const quonda::SymbolRow symbol = quonda::ReadSymbolRow(symbolAux_, handle);
        const int last = dateNumber(symbol.lastDate);
        // The last day itself still counts as valid: with a last date of 20240320 the name shows
        // on 20240320 and the expired text from 20240321. A last date of 0 means unknown and shows
        // the name.
        auto* row = new QTreeWidgetItem({QString::fromUtf16(r->Symbol),
                                         last && today && last < today ? q(texts_.GetText(kTextExpired))
                                                                       : QString::fromStdU16String(symbol.name)});
        row->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(handle));
        rows.push_back(row);
    }
    quick_->addTopLevelItems(rows);
    quick_->show();
    // Adding, deleting, moving and renaming all end in this method, so their changes reach the
    // file here without a separate save. Choosing a group writes the file as well.
    if (!SaveQuickInfoFile(control_.kernel(), platform::toWide(filePath_, platform::CP_UTF8)))
        qWarning("cannot save the quick symbols to %s: the file keeps its last content", filePath_.c_str());
}

int CSetQuickSym::message(int text, const QString& name, unsigned type, bool withCaption)
{
    QString body = q(texts_.GetText(text));
    // Texts with a %s get the name in double quotes; the others are shown as they are, and callers
    // pass an empty name for them.
    if (body.contains(QStringLiteral("%s")))
        body.replace(QStringLiteral("%s"), QLatin1Char('"') + name + QLatin1Char('"'));
    const std::u16string caption =
        withCaption ? std::u16string(control_.module().Text(COrdaxisApp::kMessageCaption)) : std::u16string();
    return platform::messageBox(this, body.toStdU16String(), caption, type);
}

void CSetQuickSym::addSelected()
{
    const int group = currentGroup();
    const int limit = strategy_ ? kStrategyLimit : kForeignLimit;
    ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    QList<QTreeWidgetItem*> selected = symbols_->selectedItems();
    // selectedItems gives no promise about order, so the rows are sorted by their place in the
    // list and added from top to bottom.
    std::sort(selected.begin(), selected.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return symbols_->indexOfTopLevelItem(a) < symbols_->indexOfTopLevelItem(b);
    });
    for (QTreeWidgetItem* row : selected) {
        const std::int64_t handle = row->data(0, Qt::UserRole).toLongLong();
        // Each refusal in this loop ends it, and the remaining rows are not tried. Rows added
        // before it stay, as fillQuick has already saved them.
        if (!handle || !symbolAux_.object())
            break;
        const quonda::SymbolRow symbol = quonda::ReadSymbolRow(symbolAux_, handle);
        if (symbol.unit == 0) {
            message(kTextNotTraded, {}, platform::MB_OK, true);
            break;
        }
        if (symbol.sExch == kEmergingBoard) {
            message(kTextEmerging, {}, platform::MB_OK, true);
            break;
        }
        const QString name = QString::fromStdU16String(symbol.name);
        // The scan stops at a match, so count may be short then, but it is used only when there
        // was none. In a group limited to 12, a count of 11 lets the symbol in as the twelfth and
        // a count of 12 refuses it.
        int count = 0;
        bool present = false;
        for (int i = 0; i < list.GetCount() && !present; ++i) {
            const _KT_QUICKINFO* r = list.GetAt(i);
            if (r->Group != group || r->Symbol[0] == 0)   // a name-only record holds no place
                continue;
            ++count;
            present = symbolHandle(*r) == handle;
        }
        if (present) {
            message(kTextExists, name, platform::MB_ICONERROR, false);
            break;
        }
        if (count >= limit) {
            message(kTextLimit, name, platform::MB_ICONERROR, false);
            break;
        }
        _KT_QUICKINFO* r = list.Add();
        *r = _KT_QUICKINFO{};
        // Each record repeats its group's name, because fillGroupNames reads the name from
        // whichever record of the group comes first.
        copyText(r->GroupName, groups_->currentText());
        r->Group = group;
        r->mExch = symbol.mExch;
        r->sExch = symbol.sExch;
        copyText(r->Symbol, QString::fromStdU16String(symbol.symbol));
        // Rebuilds the quick list only. The rows in selected belong to the symbol list and stay
        // valid for the next turn.
        fillQuick(group);
    }
    if (!search_->text().isEmpty())
        search_->clear();
}

void CSetQuickSym::deleteSelected()
{
    const int group = currentGroup();
    ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    // The rows themselves stay until fillQuick at the end, so these pointers remain valid while
    // the records are removed.
    for (QTreeWidgetItem* row : quick_->selectedItems()) {
        const std::int64_t handle = row->data(0, Qt::UserRole).toLongLong();
        for (int i = 0; i < list.GetCount(); ++i) {
            const _KT_QUICKINFO* r = list.GetAt(i);
            if (r->Group == group && r->Symbol[0] != 0 && symbolHandle(*r) == handle) {
                // The indexes after i shift with the removal, so the scan stops here and starts
                // from 0 for the next row. One selected row removes one record.
                list.RemoveAt(i);
                break;
            }
        }
    }
    fillQuick(group);
}

void CSetQuickSym::deleteAll()
{
    if (message(kTextDeleteAll, {}, platform::MB_OKCANCEL, true) != platform::IDOK)
        return;
    // This empties the list for all groups, not just the one shown; selectGroup then writes the
    // emptied list to the file.
    control_.kernel().QuickList.RemoveAll(true);
    selectGroup(0);
}

// Rows move one place in the shown (reverse stored) order by exchanging their records with
// the next record of the group; a row at the end, or stuck behind selected rows there, stays.
void CSetQuickSym::moveSelected(bool up)
{
    const int group = currentGroup();
    ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
    // Position k here is row k of the quick list, since fillQuick walks the records backwards with
    // the same test. That lets row numbers and stored indexes be translated into each other.
    std::vector<int> shown;   // stored indexes in shown order
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (list.GetAt(i)->Group == group && list.GetAt(i)->Symbol[0] != 0)
            shown.push_back(i);
    std::vector<bool> selected(shown.size(), false);
    for (QTreeWidgetItem* row : quick_->selectedItems()) {
        const int at = quick_->indexOfTopLevelItem(row);
        if (at >= 0 && at < static_cast<int>(selected.size()))
            selected[static_cast<std::size_t>(at)] = true;
    }
    const int n = static_cast<int>(shown.size());
    // The walk starts at the end the rows move towards, so a selected block moves as one. With B
    // and C selected in A B C D, moving up swaps B with A, then C with A, and gives B C A D. With
    // A and B selected, A has no place above it and B is blocked by A, so both stay.
    for (int k = 0; k < n; ++k) {
        const int at = up ? k : n - 1 - k;
        const int to = up ? at - 1 : at + 1;
        if (!selected[static_cast<std::size_t>(at)] || to < 0 || to >= n || selected[static_cast<std::size_t>(to)])
            continue;
        // The records' contents change places while the indexes in shown stay as they are, so
        // records of other groups stored in between are not touched.
        std::swap(*list.GetAt(shown[static_cast<std::size_t>(at)]), *list.GetAt(shown[static_cast<std::size_t>(to)]));
        // The mark travels with its record: the place just left counts as free for the next
        // selected row, and the marks show what to select again after the refill.
        selected[static_cast<std::size_t>(at)] = false;
        selected[static_cast<std::size_t>(to)] = true;
    }
    fillQuick(group);
    // fillQuick has replaced the rows and with them the selection, so it is restored from the
    // marks by position.
    for (int k = 0; k < n; ++k)
        if (selected[static_cast<std::size_t>(k)]) {
            QTreeWidgetItem* row = quick_->topLevelItem(k);
            row->setSelected(true);
            // The Select flag makes the row current without clearing the other rows selected in
            // this loop.
            quick_->setCurrentItem(row, 0, QItemSelectionModel::Select);
        }
}

void CSetQuickSym::rename()
{
    // One button serves both steps: the first press opens the name box with the present name
    // selected, the second goes to finishRename.
    if (!renamePending_) {
        renameButton_->setToolTip(q(texts_.GetText(6)));
        renameButton_->setText(q(texts_.GetText(8)));
        groupName_->setText(groups_->currentText());
        groups_->hide();
        groupName_->show();
        groupName_->setFocus();
        groupName_->selectAll();
        renamePending_ = true;
        return;
    }
    finishRename();
}

void CSetQuickSym::finishRename()
{
    // Reached from the button's second press and from closeEditor when the user answers yes. The
    // button gets its first caption back whether or not the name is accepted.
    renameButton_->setToolTip(q(texts_.GetText(5)));
    renameButton_->setText(q(texts_.GetText(7)));
    const int group = groups_->currentIndex();
    const QString name = groupName_->text();
    if (group >= 0) {
        // A blank or overlong name only brings a message: the group keeps its old name, and the
        // editing still ends below. 20 characters pass, 21 do not.
        if (name.isEmpty()) {
            message(kTextNameBlank, {}, platform::MB_ICONERROR, false);
        } else if (name.size() > kMaxGroupNameChars) {
            message(kTextNameTooLong, {}, platform::MB_ICONERROR, false);
        } else {
            ListBase<_KT_QUICKINFO>& list = control_.kernel().QuickList;
            bool any = false;
            // The name goes into all records of the group, since any of them may later be the
            // first one that fillGroupNames finds.
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetAt(i)->Group == group) {
                    copyText(list.GetAt(i)->GroupName, name);
                    any = true;
                }
            if (!any) {
                // A group without records gets one with a name and no symbol, so that the name can
                // be saved. The symbol tests in fillQuick, addSelected, deleteSelected and
                // moveSelected skip it.
                _KT_QUICKINFO* r = list.Add();
                *r = _KT_QUICKINFO{};
                copyText(r->GroupName, name);
                r->Group = group;
                r->mExch = r->sExch = 0xFFFF;
            }
            groups_->setItemText(group, name);
            groups_->setCurrentIndex(group);
            fillQuick(group);   // saves the new name at once
        }
    }
    renamePending_ = false;
    groups_->show();
    groupName_->hide();
}

bool CSetQuickSym::closeEditor()
{
    // An unfinished rename is settled first: cancel keeps the editor open and notifies nobody, yes
    // stores the name through finishRename, and no closes without it.
    if (renamePending_) {
        const int answer = message(kTextSaveName, {}, platform::MB_ICONQUESTION | platform::MB_YESNOCANCEL, false);
        if (answer == platform::IDCANCEL)
            return false;
        if (answer == platform::IDYES)
            finishRename();
    }
    if (refreshOrderWindow_)
        refreshOrderWindow_();
    if (refreshTradeWindow_)
        refreshTradeWindow_();
    // The handles are copied before sending, so a window that registers or leaves while it handles
    // the message does not disturb the loop.
    const std::vector<platform::HWND> windows = control_.bus().windows();
    for (platform::HWND hwnd : windows)
        platform::sendMessage(hwnd, WM_RELOAD_QUICKSYM);
    // QDialog::closeEvent calls reject on a visible dialog, so one closing can pass through both
    // overrides; this flag keeps the question and the refresh from running twice.
    closed_ = true;
    return true;
}

void CSetQuickSym::showEvent(QShowEvent* event)
{
    // The first show does the loading, before the base class handles the event, so the lists are
    // filled when the dialog appears. Later shows keep what is there.
    if (!initialised_)
        initialise();
    QDialog::showEvent(event);
}

// Enter adds the selected symbols (the dialog has no default button).
void CSetQuickSym::keyPressEvent(QKeyEvent* event)
{
    // While a group name is being typed, Enter goes to the base class, so it does not add the
    // symbols that happen to be selected.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !groupName_->hasFocus()) {
        addSelected();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSetQuickSym::reject()
{
    // Escape arrives here, so it goes through the same rename question as the close button; on
    // cancel the dialog stays open.
    if (closed_ || closeEditor())
        QDialog::reject();
}

void CSetQuickSym::closeEvent(QCloseEvent* event)
{
    if (closed_ || closeEditor())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace ordaxis
