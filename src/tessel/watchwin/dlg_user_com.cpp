/*
 * Edits the user's watch lists beside a commodity picker and starts their synchronisation with the
 * cloud. The base class supplies the search, class tree and commodity list; the buttons work on
 * the watch list chosen in the group combo. Edits go straight to the host's UserCom, and the item
 * list is refilled from it, so a row number is also the item's position there. changed_ notes that
 * something was edited, and the end of the dialog reports it on the bus once. Sync results return
 * as bus records, answered with a message or a refill.
 */
#include "tessel/watchwin/dlg_user_com.h"

#include "basic/ktregistry.h"
#include "basic/qtext.h"
#include "platform/bus_record.h"
#include "platform/cloudsyn_record.h"
#include "platform/language.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/dlg_treaty.h"
#include "tessel/watchwin/watch_texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

const DialogTexts kCaption{u"Portfolio Setting", u"自选设定", u"自選設定"};
const DialogTexts kAddText{u"Add", u"加入", u"加入"};
const DialogTexts kDelText{u"Del", u"删除", u"刪除"};
const DialogTexts kClearText{u"Del all", u"全删", u"全刪"};
const DialogTexts kUpText{u"Up", u"上移", u"上移"};
const DialogTexts kDownText{u"Down", u"下移", u"下移"};
const DialogTexts kAutoSyncText{u"Automatic sync", u"自选股自动同步", u"自選股自動同步"};
const DialogTexts kSyncNowText{u"Sync now", u"手动立刻同步", u"手動立刻同步"};
const DialogTexts kSearchHint{u"Code/Name", u"名称/代码", u"名稱/代碼"};

using basic::q;

// A text with "%s" replaced by the names.
std::u16string formatNames(const char16_t* text, const std::u16string& names)
{
    // Plain replacement, not printf formatting, so a percent sign inside a name means nothing
    // special.
    QString t = q(text);
    t.replace(QStringLiteral("%s"), q(names));
    return t.toStdU16String();
}

} // namespace

Dlg_UserCom::Dlg_UserCom(TesselApp& app, QWidget* parent)
    : CommodityPicker(app, FillUserComTexts, parent), groups_(new QComboBox(this)), name_(new QLineEdit(this)),
      rename_(new QPushButton(this)), items_(new QTreeWidget(this)), autoSync_(new QCheckBox(this)),
      lastSync_(new QLabel(this))
{
    // The controls must be built before the combo, the check box and the sync label are filled.
    buildControls();
    InitPicker();
    fillGroupCombo();
    // OnAutoSync listens to clicked, which setChecked does not send, so showing the stored state
    // brings up no agreement and no question.
    autoSync_->setChecked(host_ && host_->watchAutoSync());
    showLastSync();
}

Dlg_UserCom::~Dlg_UserCom()
{
    // Does nothing if done() has already run; it covers a dialog destroyed without having been
    // ended.
    onDestroy();
}

void Dlg_UserCom::buildControls()
{
    const std::uint16_t language = platform::userUiLanguage();
    setObjectName(QString::number(kDialogId));
    setWindowTitle(q(kCaption.in(language)));
    search_->setPlaceholderText(q(kSearchHint.in(language)));
    groups_->setObjectName(QStringLiteral("1036"));
    name_->setObjectName(QStringLiteral("1043"));
    // Shares its place with the group combo; Rename shows one and hides the other.
    name_->hide();
    rename_->setObjectName(QStringLiteral("1037"));
    rename_->setText(q(texts_.GetText(kUcEdit)));
    items_->setObjectName(QStringLiteral("1035"));
    SetUpList(items_, texts_.GetText(kUcCode), texts_.GetText(kUcName));
    // Lets eventFilter catch the Delete key in this list.
    items_->installEventFilter(this);
    autoSync_->setObjectName(QStringLiteral("1068"));
    autoSync_->setText(q(kAutoSyncText.in(language)));
    lastSync_->setObjectName(QStringLiteral("1070"));

    const auto button = [this](int id, const std::u16string& text) {
        auto* b = new QPushButton(q(text), this);
        b->setObjectName(QString::number(id));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // search or name field would then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button(1038, kAddText.in(language));
    QPushButton* del = button(1039, kDelText.in(language));
    QPushButton* clear = button(1041, kClearText.in(language));
    QPushButton* up = button(1040, kUpText.in(language));
    QPushButton* down = button(1042, kDownText.in(language));
    QPushButton* syncNow = button(1069, kSyncNowText.in(language));
    rename_->setAutoDefault(false);

    // Search and class tree over the commodity list | buttons | the chosen watch list.
    auto* grid = new QGridLayout(this);
    auto* pick = new QGridLayout;
    pick->addWidget(search_, 0, 0, 1, 2);
    pick->addWidget(tree_, 1, 0);
    pick->addWidget(list_, 1, 1);
    pick->setColumnStretch(0, 3);
    pick->setColumnStretch(1, 4);
    grid->addLayout(pick, 0, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {add, del, clear, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);
    auto* chosen = new QVBoxLayout;
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(groups_, 1);
    groupRow->addWidget(name_, 1);
    groupRow->addWidget(rename_);
    chosen->addLayout(groupRow);
    chosen->addWidget(items_);
    grid->addLayout(chosen, 0, 2);
    auto* sync = new QHBoxLayout;
    sync->addWidget(autoSync_);
    sync->addWidget(syncNow);
    sync->addWidget(lastSync_, 1);
    grid->addLayout(sync, 1, 0, 1, 3);
    grid->setColumnStretch(0, 7);
    grid->setColumnStretch(2, 4);
    resize(900, 520);

    const struct {
        QWidget* widget;
        int text;
    } tips[] = {{tree_, kUcCatalog}, {list_, kUcList},     {groups_, kUcPortfolio}, {items_, kUcPortfolioList},
                {add, kUcAddTip},    {del, kUcDelTip},     {search_, kUcSearchTip}, {up, kUcUpTip},
                {down, kUcDownTip},  {rename_, kUcEditTip}, {name_, kUcNameTip},   {clear, kUcClearTip}};
    for (const auto& tip : tips)
        tip.widget->setToolTip(q(texts_.GetText(tip.text)));

    connect(add, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(clear, &QPushButton::clicked, this, [this] { DeleteAll(); });
    connect(up, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(down, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(rename_, &QPushButton::clicked, this, [this] { Rename(); });
    connect(autoSync_, &QCheckBox::clicked, this, [this](bool checked) { OnAutoSync(checked); });
    connect(syncNow, &QPushButton::clicked, this, [this] { OnManualSync(); });
    // This signal also comes from changes made in code, so fillGroupCombo blocks it while it
    // rebuilds the combo.
    connect(groups_, &QComboBox::currentIndexChanged, this, [this](int index) { FillGroupList(index); });
}

UserCom* Dlg_UserCom::lists() const
{
    // Null when the application has no watch host; callers test for it.
    return host_ ? &host_->watchUserCom() : nullptr;
}

int Dlg_UserCom::chosenGroup() const
{
    // The combo index is the group number, because fillGroupCombo adds the groups in order from 0.
    // It is -1 while the combo is empty.
    return groups_->currentIndex();
}

void Dlg_UserCom::fillGroupCombo()
{
    // Without the blocker, clearing and adding would each send index changes and fill the item
    // list several times. With signals off, FillGroupList has to be called by hand below.
    const QSignalBlocker quiet(groups_);
    groups_->clear();
    const UserCom* com = lists();
    // The last group is left out: with a GroupCount of 4, groups 0 to 2 are listed. Writing g + 1
    // on the left also makes a count of 0 or 1 give an empty combo.
    for (int g = 0; com && g + 1 < com->GroupCount(); ++g)
        groups_->addItem(q(com->GroupName(g)));
    if (groups_->count() > 0) {
        groups_->setCurrentIndex(0);
        FillGroupList(0);
    } else {
        items_->clear();
    }
}

void Dlg_UserCom::FillGroupList(int group)
{
    const UserCom* com = lists();
    // Index -1, which the combo reports when nothing is chosen, ends here.
    if (!com || group < 0 || group >= com->GroupCount())
        return;
    // Hidden during the refill so that the half-built list is not drawn.
    items_->hide();
    items_->clear();
    quonda::CDQuonda* quonda = classTree_.quonda;
    QList<QTreeWidgetItem*> rows;
    for (const quonda::SymBaseW& s : com->Symbols(group)) {
        // A handle of 0 means the symbol is not found, or there is no driver. The row is added all
        // the same, with the stored code and a notice in place of the name. Skipping it would
        // shift the later rows away from their positions in the group, which deleting and moving
        // depend on.
        const std::int64_t h = quonda ? quonda->GetHInfo(s.mExch, s.sExch, s.symbol(), nullptr) : 0;
        auto* row = new QTreeWidgetItem;
        if (h) {
            symbolAux_.put_Handle(h);
            row->setText(0, q(symbolAux_.get_Symbol()));
            row->setText(1, q(symbolAux_.get_Name()));
        } else {
            row->setText(0, q(s.symbol()));
            row->setText(1, q(texts_.GetText(kUcGone)));
        }
        rows.push_back(row);
    }
    items_->addTopLevelItems(rows);
    items_->header()->resizeSections(QHeaderView::ResizeToContents);
    items_->show();
}

void Dlg_UserCom::AddSelected()
{
    UserCom* com = lists();
    const int group = chosenGroup();
    const std::vector<std::int64_t> chosen = SelectedCommodities();
    if (!com || group < 0 || chosen.empty())
        return;
    // Names are gathered by reason, so that each reason gives one message at the end rather than
    // one per commodity.
    std::u16string duplicates, refused;
    for (const std::int64_t h : chosen) {
        const quonda::SymBaseW s = SymbolsOfHandles(symbolAux_, &h, 1).front();
        const int result = com->AddSymbol(&s, static_cast<std::uint16_t>(group), false);
        // Only a duplicate and a full group are reported; any other result goes on to the next
        // commodity without a message.
        if (result != UserCom::kDuplicate && result != UserCom::kGroupFull)
            continue;
        // The cursor is set again for the name. Each name gets its own quotation marks with
        // nothing between, so A and B read "A""B".
        symbolAux_.put_Handle(h);
        (result == UserCom::kDuplicate ? duplicates : refused) += u"\"" + symbolAux_.get_Name() + u"\"";
    }
    if (!duplicates.empty())
        platform::messageBox(this, formatNames(texts_.GetText(kUcExists), duplicates), {},
                             platform::MB_OK | platform::MB_ICONWARNING);
    if (!refused.empty())
        platform::messageBox(this, formatNames(texts_.GetText(kUcLimitUp), refused), {},
                             platform::MB_OK | platform::MB_ICONERROR);
    FillGroupList(group);
    changed_ = true;
}

void Dlg_UserCom::DeleteSelected()
{
    UserCom* com = lists();
    const int group = chosenGroup();
    if (!com || group < 0 || items_->selectedItems().isEmpty())
        return;
    // Each removal moves the later items up by one.
    int removed = 0;
    // The widget keeps its old rows during the loop while the group shrinks, hence r - removed.
    // With rows 1 and 3 selected, item 1 goes first and old item 3 is then deleted at position 2.
    // A deletion that fails is not counted, as nothing moved.
    for (int r = 0; r < items_->topLevelItemCount(); ++r)
        if (items_->topLevelItem(r)->isSelected())
            removed += com->DeleteSymbol(static_cast<std::uint16_t>(r - removed), static_cast<std::uint16_t>(group)) ? 1 : 0;
    FillGroupList(group);
    changed_ = true;
}

void Dlg_UserCom::DeleteAll()
{
    const int rows = items_->topLevelItemCount();
    if (rows == 0)
        return;
    if (platform::messageBox(this, texts_.GetText(kUcClearAsk), texts_.GetText(kUcClearCaption),
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    UserCom* com = lists();
    const int group = chosenGroup();
    if (!com || group < 0)
        return;
    // After each deletion the next item becomes item 0, so the same position is deleted as often
    // as there were rows.
    for (int r = 0; r < rows; ++r)
        com->DeleteSymbol(0, static_cast<std::uint16_t>(group));
    FillGroupList(group);
    changed_ = true;
}

void Dlg_UserCom::MoveUp()
{
    moveRows(true);
}

void Dlg_UserCom::MoveDown()
{
    moveRows(false);
}

// Walking from the end the rows move towards: a selected row whose every row before it (in the
// walk) is selected stays, any other is exchanged with its neighbour.
void Dlg_UserCom::moveRows(bool up)
{
    UserCom* com = lists();
    const int group = chosenGroup();
    if (!com || group < 0)
        return;
    const int n = items_->topLevelItemCount();
    // The selection is copied because FillGroupList makes new rows and loses it. The copy follows
    // the swaps and is put back at the end.
    std::vector<bool> selected(static_cast<std::size_t>(n));
    bool any = false;
    // The assignment stands before "|| any" so that it runs for each row; the other way round, the
    // first selected row would stop further flags from being read.
    for (int r = 0; r < n; ++r)
        any = (selected[static_cast<std::size_t>(r)] = items_->topLevelItem(r)->isSelected()) || any;
    const int step = up ? -1 : 1;
    bool packed = true;   // every row so far in the walk is selected
    // Moving up with A, C and D selected in A B C D: A stays at the edge, B ends the packed run, C
    // changes places with B, and D with B again, giving A C D B. Moving down walks from the last
    // row. A selected row at the edge still has packed set, so r + step never leaves the list.
    for (int i = 0; i < n; ++i) {
        const int r = up ? i : n - 1 - i;
        if (!selected[static_cast<std::size_t>(r)]) {
            packed = false;
            continue;
        }
        if (packed)
            continue;
        com->SwapSymbols(static_cast<std::uint16_t>(group), static_cast<std::uint16_t>(r),
                         static_cast<std::uint16_t>(r + step));
        // The flags move with the item, so the next selected row finds an unselected neighbour to
        // change places with.
        selected[static_cast<std::size_t>(r)] = false;
        selected[static_cast<std::size_t>(r + step)] = true;
    }
    FillGroupList(group);
    QTreeWidgetItem* first = nullptr;
    // Swaps leave the number of items as it was, so the refilled list has n rows again and the
    // flags fit.
    for (int r = 0; r < n; ++r) {
        QTreeWidgetItem* row = items_->topLevelItem(r);
        row->setSelected(selected[static_cast<std::size_t>(r)]);
        if (selected[static_cast<std::size_t>(r)] && !first)
            first = row;
    }
    // Scrolls to the topmost selected row, whichever way the rows moved.
    if (first)
        items_->scrollToItem(first);
    if (any)
        changed_ = true;
}

void Dlg_UserCom::Rename()
{
    // The button works in two steps: the first press swaps the combo for the name field, the
    // second tries to save and swaps them back. renaming_ tells which step is due, and
    // confirmClose uses it to see whether a name is still being edited.
    if (!renaming_) {
        rename_->setToolTip(q(texts_.GetText(kUcSaveTip)));
        rename_->setText(q(texts_.GetText(kUcSave)));
        groups_->hide();
        name_->setText(groups_->currentText());
        name_->show();
        name_->selectAll();
        name_->setFocus();
        renaming_ = true;
        return;
    }
    rename_->setToolTip(q(texts_.GetText(kUcEditTip)));
    rename_->setText(q(texts_.GetText(kUcEdit)));
    UserCom* com = lists();
    // The combo is hidden but keeps its index, so this is still the group whose name was put in
    // the field.
    const int group = chosenGroup();
    if (com && group >= 0) {
        const std::u16string name = name_->text().toStdU16String();
        // An empty or refused name brings a message and leaves the old one in place. The field
        // closes either way, so another attempt starts with a new press. The combo text changes
        // only once UserCom has taken the name.
        if (name.empty())
            platform::messageBox(this, texts_.GetText(kUcNameEmpty), {}, platform::MB_OK | platform::MB_ICONERROR);
        else if (com->RenameGroup(static_cast<std::uint16_t>(group), name))
            groups_->setItemText(group, q(name));
        else
            platform::messageBox(this, texts_.GetText(kUcNameTooLong), {}, platform::MB_OK | platform::MB_ICONERROR);
        changed_ = true;
    }
    renaming_ = false;
    groups_->show();
    name_->hide();
}

bool Dlg_UserCom::confirmClose()
{
    // The close box comes here twice: from closeEvent, and from reject, which QDialog::closeEvent
    // calls. Once answered, the question is not put again.
    if (!renaming_ || closeAsked_)
        return true;
    switch (platform::messageBox(this, texts_.GetText(kUcSaveNameAsk), {},
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
    case platform::IDCANCEL:
        // closeAsked_ stays false, so the next attempt to close asks again.
        return false;
    case platform::IDYES:
        Rename();
        break;
    default:
        // The typed name is dropped and the group keeps its old one.
        renaming_ = false;
        break;
    }
    closeAsked_ = true;
    return true;
}

void Dlg_UserCom::closeEvent(QCloseEvent* event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Dlg_UserCom::reject()
{
    if (confirmClose())
        QDialog::reject();
}

// accept and reject both end in done, so the notices go out whichever way the dialog is closed.
void Dlg_UserCom::done(int result)
{
    onDestroy();
    QDialog::done(result);
}

void Dlg_UserCom::onDestroy()
{
    // Both done and the destructor come here; the flag keeps the notices from being sent twice.
    if (destroyed_)
        return;
    destroyed_ = true;
    ExitPicker();
    const platform::WPARAM self = static_cast<platform::WPARAM>(platform::handleToInt(busWindow()));
    // The change notice goes out only after an edit and names this window as sender. The saved
    // notice follows in every case, with 0 as sender.
    if (changed_) {
        platform::BusEvent changed{platform::BUS_USERCOMCHANGED, 0, nullptr};
        app_.sendBusEvent(&changed, self, nullptr);
    }
    platform::BusEvent saved{platform::BUS_USERCOMSAVED, 0, nullptr};
    app_.sendBusEvent(&saved, 0, nullptr);
}

bool Dlg_UserCom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == items_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        // The key is used up here; other events go on to the picker's filter.
        return true;
    }
    return CommodityPicker::eventFilter(watched, event);
}

void Dlg_UserCom::sendBus(std::int32_t type)
{
    // The type alone is the message; the event carries no data.
    platform::BusEvent event{type, 0, nullptr};
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(busWindow())), busWindow());
}

void Dlg_UserCom::OnAutoSync(bool checked)
{
    if (!host_)
        return;
    // The registry values are named after the quote user, so each user has an agreement and a
    // switch of their own.
    const std::u16string user = host_->watchQuoteUser();
    KtRegistry cloud(u"Tessel\\CloSyn\\");
    if (checked) {
        std::uint8_t agreed = 0;
        // A value that cannot be read counts as not agreed. With a stored agreement the dialog is
        // not shown again.
        const bool accepted = cloud.ReadByte(user + u"_yes", agreed) && agreed != 0;
        if (!accepted && RunTreaty(this) != QDialog::Accepted) {
            const QSignalBlocker quiet(autoSync_);
            // The click has already ticked the box, so a refusal takes the tick back. The host's
            // setting has not been touched at this point.
            autoSync_->setChecked(false);
        } else {
            host_->setWatchAutoSync(true);
            cloud.WriteByte(user + u"_yes", 1);
            if (platform::messageBox(this, texts_.GetText(kUcSyncNow), {},
                                     platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
                // The second question comes only if the lists have changed. Unchanged lists, or
                // the answer No, lead to a download; answering No to the first question sends
                // nothing.
                const bool upload = lists() && lists()->Changed() &&
                                    platform::messageBox(this, texts_.GetText(kUcChangedAsk), {},
                                                         platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
                sendBus(upload ? platform::BUS_USERCOMSAVED : platform::BUS_USERCOMDOWNLOAD);
            }
        }
    } else {
        host_->setWatchAutoSync(false);
    }
    // Stores what the host now holds rather than the click, so a refused agreement is not recorded
    // as switched on.
    cloud.WriteByte(user + u"_AutoSyn", host_->watchAutoSync() ? 1 : 0);
}

void Dlg_UserCom::OnManualSync()
{
    // The direction is chosen without asking: changed lists are uploaded, otherwise the cloud's
    // are fetched.
    sendBus(lists() && lists()->Changed() ? platform::BUS_USERCOMUPLOAD : platform::BUS_USERCOMDOWNLOAD);
}

void Dlg_UserCom::showLastSync()
{
    std::int64_t time = 0;
    // The time is kept in seconds since the epoch under the bare user name. Without a host or a
    // stored time the label is blank.
    if (!host_ || !KtRegistry(u"Tessel\\CloSyn\\").ReadInt64(host_->watchQuoteUser(), time)) {
        lastSync_->clear();
        return;
    }
    const QDateTime when = QDateTime::fromSecsSinceEpoch(time);
    // The date follows the text set's format; the hour has no leading zero, as in 9:05:07.
    lastSync_->setText(q(texts_.GetText(kUcLastTime)) + q(texts_.FormatDate(when.date())) + QLatin1Char(' ') +
                       when.time().toString(QStringLiteral("H:mm:ss")));
}

void Dlg_UserCom::OnBusRecord(platform::WPARAM, const platform::BusEvent& event)
{
    // Other event types and a missing record both leave r null and are passed over.
    const auto* r = event.Type == platform::BUS_CLOUDSYN ? platform::busRecord<platform::CloudSynRecord>(event) : nullptr;
    if (!r)
        return;
    onCloudSync(r->msg, r->pData, r->LongPtr);
}

void Dlg_UserCom::onCloudSync(std::uint16_t code, std::int64_t data, std::uint64_t text)
{
    const auto error = [this](const char16_t* message) {
        platform::messageBox(this, message, {}, platform::MB_OK | platform::MB_ICONERROR);
    };
    switch (code) {
    case 3:
        // An applied download may have changed groups and items, so the combo is rebuilt and
        // returns to the first group. Otherwise the user is told that the lists are up to date.
        if (host_ && host_->watchDownloadApplied()) {
            fillGroupCombo();
            showLastSync();
        } else {
            platform::messageBox(this, texts_.GetText(kUcUpToDate));
        }
        break;
    case 7: error(texts_.GetText(kUcConnectFailed)); break;
    case 10:
        // A nonzero data value stands for success here, and the stored time is shown anew before
        // the message; 0 brings the failure text.
        if (data) {
            showLastSync();
            platform::messageBox(this, texts_.GetText(kUcSyncDone));
        } else {
            error(texts_.GetText(kUcSyncFailed));
        }
        break;
    case 2: error(texts_.GetText(kUcSyncFailed)); break;
    case 14:
        // The record carries the address of a UTF-16 string as an integer. It must be terminated
        // and still valid during this call; 0 shows nothing.
        if (text)
            error(reinterpret_cast<const char16_t*>(static_cast<std::uintptr_t>(text)));
        break;
    case 15: error(texts_.GetText(kUcServerBusy)); break;
    // The message the window posted itself after this has no handler: nothing follows.
    case 27: error(texts_.GetText(kUcSyncCheckFailed)); break;
    default: break;
    }
}

} // namespace tessel
