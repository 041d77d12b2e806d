/*
 * Edits group 0 of the alert radar directly while alerting is held off. The constructor builds the
 * controls, copies the radar's two switches into the check boxes, turns both off and closes the
 * registrations; onDestroy, reached from done() or the destructor, sets the switches from the
 * boxes and registers again. In between, adding, deleting and an accepted sheet change the radar
 * at once and then rebuild the list through FillAlertList, so closing the window undoes nothing.
 * The code relies on row n of the list being symbol n of group 0, and FillAlertList keeps it so.
 */
#include "tessel/watchwin/dlg_user_com_radar.h"

#include "basic/qtext.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchwin/radar_item_sheet.h"
#include "tessel/watchwin/radar_texts.h"
#include "tessel/watchwin/watch_texts.h"

#include <QCheckBox>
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

const DialogTexts kCaption{u"Radar Setting", u"警示设置", u"警示設定"};
const DialogTexts kSearchHint{u"Code/Name", u"名称/代码", u"名稱/代碼"};
const DialogTexts kPowerText{u"Radar ON", u"警示开启", u"警示開啟"};
const DialogTexts kSoundText{u"Sound  Alert", u"开启警示音", u"開啟警示音"};
const DialogTexts kSettingText{u"Alert Setting", u"警示设置", u"警示設定"};
const DialogTexts kSoundButtonText{u"Alert Sound", u"警示音设定", u"警示音設定"};
const DialogTexts kRestartText{u"Restart", u"条件重启", u"條件重啟"};
const DialogTexts kAddText{u"Add", u"加入", u"加入"};
const DialogTexts kDelText{u"Del", u"删除", u"刪除"};
const DialogTexts kClearText{u"Del all", u"全删", u"全刪"};
const DialogTexts kNote{u"Note: the radar starts when this window closes", u"注意：当此视窗关闭时才会启动雷达",
                        u"注意：當此視窗關閉時才會啟動雷達"};

using basic::q;

// The column of list 1044 that shows a condition of this kind; -1 for none.
int columnOf(const _USRADAR& r)
{
    // Price and percentage conditions each have two columns, so the comparison decides between
    // them. The order differs: below then above for the price (2, 3), above then below for the
    // percentage (4, 5). It must agree with the headings set in buildControls.
    if (r.FieldId == kAlertLast)
        return r.Compare == kCompareBelow ? 2 : r.Compare == kCompareAbove ? 3 : -1;
    if (r.FieldId == kAlertChangePercent)
        return r.Compare == kCompareAbove ? 4 : r.Compare == kCompareBelow ? 5 : -1;
    // The volume kinds have one column each, whatever their comparison.
    if (r.FieldId == kAlertTradeVolume)
        return 6;
    if (r.FieldId == kAlertTotalVolume)
        return 7;
    // A condition without a column is not shown, but FillAlertList still counts it in the status.
    return -1;
}

} // namespace

Dlg_UserComRadar::Dlg_UserComRadar(TesselApp& app, QWidget* parent)
    : CommodityPicker(app, FillRadarTexts, parent), alerts_(new QTreeWidget(this)), power_(new QCheckBox(this)),
      sound_(new QCheckBox(this))
{
    buildControls();
    InitPicker();
    // Alerts and sound stay off while the window is open, the registrations closed.
    if (UserComRadar* r = radar()) {
        // The boxes must take the switches before these are turned off. While the window is open
        // they are what onDestroy restores from; in the other order both switches would come back
        // as off.
        power_->setChecked(r->Power());
        sound_->setChecked(r->SoundPower());
        r->SetPower(false);
        r->SetSoundPower(false);
        // The feed can be missing while the radar exists; the switches are then off but no
        // registrations are closed.
        if (AlertFeed* f = feed())
            r->CloseRegSymbols(*f);
    }
    FillAlertList();
}

Dlg_UserComRadar::~Dlg_UserComRadar()
{
    // Covers a window deleted without done(); after done() the destroyed_ flag makes this call
    // return at once. The check boxes can still be read here, because Qt deletes child widgets
    // after this body has run.
    onDestroy();
}

UserComRadar* Dlg_UserComRadar::radar() const
{
    // Null when the application has no alerts object; callers test for it and skip their work on
    // the radar.
    return app_.alerts ? &app_.alerts->alertRadar() : nullptr;
}

AlertFeed* Dlg_UserComRadar::feed() const
{
    return app_.alerts ? app_.alerts->alertFeed() : nullptr;
}

void Dlg_UserComRadar::buildControls()
{
    const std::uint16_t language = platform::userUiLanguage();
    setObjectName(QString::number(kDialogId));
    setWindowTitle(q(kCaption.in(language)));
    search_->setPlaceholderText(q(kSearchHint.in(language)));
    alerts_->setObjectName(QStringLiteral("1044"));
    alerts_->setRootIsDecorated(false);
    alerts_->setUniformRowHeights(true);
    // Several rows can be chosen at once; DeleteSelected and OpenSheet both walk all rows and test
    // isSelected.
    alerts_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Nine headings: code, name, six conditions and the status, which lands on kStatusColumn (8).
    // The text numbers from kRdBelow to kRdTotalVolume must stay consecutive and in the column
    // order of columnOf.
    QStringList headings{q(texts_.GetText(kRdCode)), q(texts_.GetText(kRdName))};
    for (int t = kRdBelow; t <= kRdTotalVolume; ++t)
        headings << q(texts_.GetText(t));
    headings << q(texts_.GetText(kRdStatus));
    alerts_->setHeaderLabels(headings);
    alerts_->header()->setSectionResizeMode(QHeaderView::Interactive);
    alerts_->installEventFilter(this);
    // The click has already selected the row, and OpenSheet works from the selection, so no row is
    // passed.
    connect(alerts_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSheet(SetRadarItemPro::kConditionPage); });
    power_->setObjectName(QStringLiteral("1045"));
    power_->setText(q(kPowerText.in(language)));
    sound_->setObjectName(QStringLiteral("1046"));
    sound_->setText(q(kSoundText.in(language)));

    const auto button = [this](int id, const std::u16string& text) {
        auto* b = new QPushButton(q(text), this);
        b->setObjectName(QString::number(id));
        // Keeps Enter, for instance in the search field, from pressing one of these buttons, as
        // QDialog would do with an auto-default one.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* setting = button(1037, kSettingText.in(language));
    QPushButton* soundButton = button(1048, kSoundButtonText.in(language));
    QPushButton* restart = button(1047, kRestartText.in(language));
    QPushButton* add = button(1038, kAddText.in(language));
    QPushButton* del = button(1039, kDelText.in(language));
    QPushButton* clear = button(1040, kClearText.in(language));

    // Search and class tree over the commodity list | Add, Del, Del all | the alert list and
    // its switches and condition buttons.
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
    for (QPushButton* b : {add, del, clear})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);
    auto* chosen = new QVBoxLayout;
    chosen->addWidget(alerts_);
    auto* switches = new QHBoxLayout;
    switches->addWidget(power_);
    switches->addWidget(sound_);
    switches->addStretch();
    for (QPushButton* b : {setting, soundButton, restart})
        switches->addWidget(b);
    chosen->addLayout(switches);
    chosen->addWidget(new QLabel(q(kNote.in(language)), this));
    grid->addLayout(chosen, 0, 2);
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(2, 7);
    resize(1100, 540);

    const struct {
        QWidget* widget;
        int text;
    } tips[] = {{tree_, kRdCatalog},  {list_, kRdList},        {add, kRdAddTip},         {del, kRdDelTip},
                {search_, kRdSearchTip}, {clear, kRdClearTip},  {power_, kRdPowerTip},    {sound_, kRdSoundTip},
                {alerts_, kRdListTip},   {setting, kRdSettingTip}, {soundButton, kRdSoundButtonTip},
                {restart, kRdRestartTip}};
    for (const auto& tip : tips)
        tip.widget->setToolTip(q(texts_.GetText(tip.text)));

    connect(add, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(clear, &QPushButton::clicked, this, [this] { DeleteAll(); });
    connect(setting, &QPushButton::clicked, this, [this] { OpenSheet(SetRadarItemPro::kConditionPage); });
    connect(soundButton, &QPushButton::clicked, this, [this] { OpenSheet(SetRadarItemPro::kSoundPage); });
    connect(restart, &QPushButton::clicked, this, [this] { OpenSheet(SetRadarItemPro::kResetPage); });
}

void Dlg_UserComRadar::FillAlertList()
{
    UserComRadar* r = radar();
    // Returning before clear() leaves the rows that are already shown.
    if (!r || r->GroupCount() == 0)
        return;
    // Hidden during the refill so that the half-built list is not painted.
    alerts_->hide();
    alerts_->clear();
    quonda::CDQuonda* quonda = classTree_.quonda;
    QList<QTreeWidgetItem*> rows;
    // The size is read again on each pass because the body may delete a symbol, and i advances
    // only when a row was made. That keeps row numbers equal to symbol indices.
    for (int i = 0; i < static_cast<int>(r->Symbols(0).size());) {
        const quonda::SymBaseW& s = r->Symbols(0)[static_cast<std::size_t>(i)];
        const UserComRadar::Conditions* conditions = r->ConditionsOf(0, i);
        std::int32_t index = 0;
        const std::int64_t h = quonda ? quonda->GetHInfo(s.mExch, s.sExch, s.symbol(), &index) : 0;
        auto* row = new QTreeWidgetItem;
        // A commodity that has no handle, or any commodity when there is no quonda object, keeps a
        // row with its stored code. Leaving it out would shift the later rows against their
        // indices, and the user could not select it for deletion.
        if (!h) {
            row->setText(0, q(s.symbol()));
            row->setText(1, q(texts_.GetText(kRdGone)));
        } else if (!conditions) {
            // A commodity without a condition list leaves the alert list.
            delete row;
            // The next symbol moves into index i, so i stays. With symbols A, B, C and no
            // conditions for B, the pass at i = 1 deletes B and the next pass at i = 1 reads C.
            // The references s and conditions are not used after this call.
            r->DeleteSymbol(static_cast<std::uint16_t>(i), 0);
            continue;
        } else {
            symbolAux_.put_Handle(h);
            row->setText(0, q(symbolAux_.get_Symbol()));
            row->setText(1, q(symbolAux_.get_Name()));
            int set = 0, reached = 0;
            for (const _USRADAR& c : *conditions) {
                // A condition without a threshold is not in use: it shows no text and does not
                // count towards the status.
                if (!c.HasThreshold())
                    continue;
                ++set;
                reached += c.TriggerTime > 0 ? 1 : 0;
                if (const int column = columnOf(c); column >= 0)
                    row->setText(column, q(c.condition()));
            }
            // With three thresholds set and one triggered, set is 3 and reached is 1, which gives
            // the "some reached" text. With no threshold at all the status cell stays blank.
            if (set > 0)
                row->setText(kStatusColumn, q(texts_.GetText(reached == 0     ? kRdNoneReached
                                                             : reached == set ? kRdAllReached
                                                                              : kRdSomeReached)));
        }
        rows.push_back(row);
        ++i;
    }
    alerts_->addTopLevelItems(rows);
    alerts_->header()->resizeSections(QHeaderView::ResizeToContents);
    alerts_->show();
}

void Dlg_UserComRadar::AddSelected()
{
    UserComRadar* r = radar();
    const std::vector<std::int64_t> chosen = SelectedCommodities();
    if (!r || chosen.empty())
        return;
    const std::vector<_USRADAR> six = UserComRadar::StandardConditions(platform::userUiLanguage());
    std::u16string duplicates, refused;
    for (const std::int64_t h : chosen) {
        // Resolved one handle at a time so that each result code belongs to exactly one commodity
        // and its name can be reported.
        const quonda::SymBaseW s = SymbolsOfHandles(symbolAux_, &h, 1).front();
        const int code = r->AddAlertSymbol(&s);
        if (code == UserCom::kAdded) {
            // AddCondition is given no commodity, so the six calls follow directly on the
            // successful add they belong to.
            for (const _USRADAR& c : six)
                r->AddCondition(c);
            continue;
        }
        // Only duplicates and a full group are reported; other refusals are passed over silently.
        // The loop goes on in every case, so one refusal does not stop the rest.
        if (code != UserCom::kDuplicate && code != UserCom::kGroupFull)
            continue;
        symbolAux_.put_Handle(h);
        (code == UserCom::kDuplicate ? duplicates : refused) += u"\"" + symbolAux_.get_Name() + u"\"";
    }
    const auto report = [this](int text, const std::u16string& names, unsigned icon) {
        QString t = q(texts_.GetText(text));
        t.replace(QStringLiteral("%s"), q(names));
        platform::messageBox(this, t.toStdU16String(), {}, platform::MB_OK | icon);
    };
    if (!duplicates.empty())
        report(kRdExists, duplicates, platform::MB_ICONWARNING);
    if (!refused.empty())
        report(kRdLimitUp, refused, platform::MB_ICONERROR);
    // Refilled even when everything was refused, after the messages have been answered.
    FillAlertList();
}

void Dlg_UserComRadar::DeleteSelected()
{
    UserComRadar* r = radar();
    if (!r || alerts_->selectedItems().isEmpty())
        return;
    // Each removal moves the later commodities up by one.
    int removed = 0;
    // The widget rows stay as they were until the refill, so only the radar index needs
    // correcting. With rows 1 and 3 selected, index 1 goes first and then 3 - 1 = 2. A removal
    // that fails is not counted, as nothing moved.
    for (int row = 0; row < alerts_->topLevelItemCount(); ++row)
        if (alerts_->topLevelItem(row)->isSelected())
            removed += r->DeleteSymbol(static_cast<std::uint16_t>(row - removed), 0) ? 1 : 0;
    FillAlertList();
}

void Dlg_UserComRadar::DeleteAll()
{
    UserComRadar* r = radar();
    const int rows = alerts_->topLevelItemCount();
    if (!r || rows == 0)
        return;
    if (platform::messageBox(this, texts_.GetText(kRdClearAsk), texts_.GetText(kRdClearCaption),
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // Index 0 is deleted once per row, since the remaining symbols move up each time.
    for (int row = 0; row < rows; ++row)
        r->DeleteSymbol(0, 0);
    FillAlertList();
}

void Dlg_UserComRadar::OpenSheet(int firstPage)
{
    // Row numbers are collected first and the list is refilled only after the last sheet, so they
    // stay valid throughout.
    std::vector<int> chosen;
    for (int row = 0; row < alerts_->topLevelItemCount(); ++row)
        if (alerts_->topLevelItem(row)->isSelected())
            chosen.push_back(row);
    if (chosen.empty()) {
        platform::messageBox(this, texts_.GetText(kRdSelectFirst));
        return;
    }
    bool confirmed = false;
    for (const int row : chosen) {
        const QTreeWidgetItem* item = alerts_->topLevelItem(row);
        QString caption = q(texts_.GetText(kRdSheetCaption));
        // The caption text holds two placeholders: the first takes the code and the next one found
        // takes the name.
        caption.replace(caption.indexOf(QStringLiteral("%s")), 2, item->text(0));
        caption.replace(caption.indexOf(QStringLiteral("%s")), 2, item->text(1));
        SetRadarItemPro sheet(app_, caption, this, firstPage);
        // Must come before the sheet is shown, because its pages look up their conditions by these
        // indices when they first appear.
        sheet.SetIndices(0, row);
        // The sheet runs on the left of the ||, so an earlier OK cannot skip it. Cancelling one
        // sheet neither stops the following ones nor loses the refill.
        confirmed = (runSheet ? runSheet(sheet) : sheet.exec()) == QDialog::Accepted || confirmed;
    }
    if (confirmed)
        FillAlertList();
}

bool Dlg_UserComRadar::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the Delete key; everything else goes on to the picker's own filter.
    if (watched == alerts_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSelected();
        return true;
    }
    return CommodityPicker::eventFilter(watched, event);
}

void Dlg_UserComRadar::done(int result)
{
    // Runs before QDialog::done, so the switches and registrations are already set when the
    // finished signal goes out. The result makes no difference.
    onDestroy();
    QDialog::done(result);
}

void Dlg_UserComRadar::onDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Done before the radar test, so the picker is ended even without an alerts object.
    ExitPicker();
    UserComRadar* r = radar();
    if (!r)
        return;
    // SetPower also takes a fresh baseline for every index entry.
    r->SetPower(power_->isChecked());
    r->SetSoundPower(sound_->isChecked());
    // Asks the radar rather than the check box, after SetPower has run. With alerts off the
    // registrations stay closed.
    if (r->Power())
        if (AlertFeed* f = feed())
            r->RegisterSymbols(*f);
}

} // namespace tessel
