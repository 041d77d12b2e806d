/*
 * Shows the alert radar's messages, newest on top, and lets the user switch the radar and its
 * sound, open its settings or clear the messages. The radar belongs to the application's alerts
 * object and is looked up on each use; the list is only a copy of its messages. RefreshList takes
 * the number of rows as the number of messages already copied, so rows and messages have to be
 * emptied together. The check boxes are set again from the radar whenever the window is shown or
 * activated and after the settings dialog.
 */
#include "tessel/watchwin/dlg_radar_msg.h"

#include "basic/qtext.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/user_com_radar.h"
#include "tessel/watchwin/dlg_user_com_radar.h"
#include "tessel/watchwin/radar_texts.h"
#include "tessel/watchwin/watch_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

const DialogTexts kCaption{u"Radar", u"警示通知", u"警示通知"};
const DialogTexts kSettingText{u"Setting", u"设置", u"設定"};
const DialogTexts kClearText{u"Clear", u"清理", u"清理"};
const DialogTexts kDeleteText{u"Delete", u"删除", u"刪除"};
const DialogTexts kPowerText{u"Radar on", u"开启", u"開啟"};
const DialogTexts kSoundText{u"Alert sound", u"警示音", u"警示音"};

using basic::q;

} // namespace

Dlg_RadarMsg::Dlg_RadarMsg(TesselApp& app, QWidget* parent)
    : QDialog(parent, Qt::Tool), app_(app), list_(new QTreeWidget(this)), power_(new QCheckBox(this)),
      sound_(new QCheckBox(this))
{
    // Has to precede the header label and the question in OnClear, which both read texts_.
    FillRadarMsgTexts(texts_);
    const std::uint16_t language = platform::userUiLanguage();
    setObjectName(QString::number(kDialogId));
    setWindowTitle(q(kCaption.in(language)));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    list_->setObjectName(QStringLiteral("1055"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderLabels({QString::fromUtf16(texts_.GetText(kRmHeader))});
    list_->header()->setSectionResizeMode(QHeaderView::Interactive);
    power_->setObjectName(QStringLiteral("1045"));
    power_->setText(q(kPowerText.in(language)));
    sound_->setObjectName(QStringLiteral("1046"));
    sound_->setText(q(kSoundText.in(language)));
    const auto button = [this](int id, const std::u16string& text) {
        auto* b = new QPushButton(q(text), this);
        b->setObjectName(QString::number(id));
        // Keeps Enter from pressing a button, which a dialog otherwise does with an auto-default
        // one.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* setting = button(1037, kSettingText.in(language));
    QPushButton* clear = button(1038, kClearText.in(language));
    QPushButton* del = button(1039, kDeleteText.in(language));
    del->hide();   // its command does nothing

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    row->addWidget(power_);
    row->addWidget(sound_);
    row->addStretch();
    row->addWidget(setting);
    row->addWidget(clear);
    row->addWidget(del);
    layout->addLayout(row);
    resize(520, 300);

    // clicked fires for the user's action but not for setChecked(), so showSwitches can update the
    // boxes without running OnPower or OnSound. With toggled, each update would switch the radar
    // again.
    connect(power_, &QCheckBox::clicked, this, [this](bool on) { OnPower(on); });
    connect(sound_, &QCheckBox::clicked, this, [this](bool on) { OnSound(on); });
    connect(setting, &QPushButton::clicked, this, [this] { OnSetting(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });

    // Copies the messages the radar already holds, without marking them as new.
    RefreshList(false, false);
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
    app_.state().loadDlgSize(this, u"RadarMsg");
}

Dlg_RadarMsg::~Dlg_RadarMsg()
{
    // shown_ is still true here if the user never closed the window after it was last shown, so
    // the saved flag tells an open window from a closed one.
    app_.state().saveDlgSize(u"RadarMsg", this, shown_);
}

// Null while the application has no alerts object; callers have to test for it.
UserComRadar* Dlg_RadarMsg::radar() const
{
    return app_.alerts ? &app_.alerts->alertRadar() : nullptr;
}

void Dlg_RadarMsg::RefreshList(bool selectNew, bool clearFirst)
{
    if (clearFirst)
        list_->clear();
    // Rows are inserted at the top, so the ones cut from the bottom are the oldest.
    // takeTopLevelItem gives up ownership, hence the delete.
    while (list_->topLevelItemCount() > kRowLimit)
        delete list_->takeTopLevelItem(list_->topLevelItemCount() - 1);
    if (const UserComRadar* r = radar()) {
        const auto& messages = r->Messages();
        // The new rows alone stand selected: earlier alerts' rows lose their mark.
        if (selectNew && static_cast<int>(messages.size()) > list_->topLevelItemCount())
            list_->clearSelection();
        for (std::size_t i = 0; i < messages.size(); ++i) {
            // Skips what is already listed. With 3 rows and 5 messages, messages 3 and 4 are
            // inserted at row 0 in turn, so message 4 ends on top with message 3 below it. This
            // relies on new messages being added at the end.
            if (static_cast<int>(i) < list_->topLevelItemCount())
                continue;
            auto* item = new QTreeWidgetItem(QStringList{q(messages[i])});
            list_->insertTopLevelItem(0, item);
            if (selectNew) {
                item->setSelected(true);
                // NoUpdate moves only the current item. The default would select this row alone
                // and unmark the other new rows added in the same pass.
                list_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            }
        }
    }
    list_->header()->resizeSections(QHeaderView::ResizeToContents);
}

void Dlg_RadarMsg::showSwitches()
{
    const UserComRadar* r = radar();
    // Without a radar both boxes show off.
    power_->setChecked(r && r->Power());
    sound_->setChecked(r && r->SoundPower());
}

void Dlg_RadarMsg::OnPower(bool on)
{
    UserComRadar* r = radar();
    AlertFeed* feed = app_.alerts ? app_.alerts->alertFeed() : nullptr;
    if (!r)
        return;
    r->SetPower(on);
    // The power flag is set even without a feed; only the symbol registrations need one. The void
    // casts drop the results and give both branches the same type.
    if (feed)
        on ? void(r->RegisterSymbols(*feed)) : void(r->CloseRegSymbols(*feed));
}

void Dlg_RadarMsg::OnSound(bool on)
{
    if (UserComRadar* r = radar())
        r->SetSoundPower(on);
}

void Dlg_RadarMsg::OnSetting()
{
    {
        // The inner block destroys the editor before showSwitches reads the radar again.
        Dlg_UserComRadar editor(app_, this);
        editor.exec();
    }
    showSwitches();
}

void Dlg_RadarMsg::OnClear()
{
    // Any answer but Yes, including closing the question, keeps the messages.
    if (platform::messageBox(this, texts_.GetText(kRmClearAsk), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    if (UserComRadar* r = radar())
        r->Messages().clear();
    // The rows must go along with the messages: left in place, their count would make RefreshList
    // skip the next messages as already listed.
    RefreshList(false, true);
}

void Dlg_RadarMsg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    shown_ = true;
    // The radar's switches can change while the window is hidden, so they are read at every show.
    showSwitches();
}

// The user's close (the caption's button or Escape; a dialog's close comes here too).
void Dlg_RadarMsg::reject()
{
    // Drops the marks of new alerts, so that rows the user has already seen do not stand selected
    // at the next opening.
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
    shown_ = false;
    QDialog::reject();
}

void Dlg_RadarMsg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives on gaining and on losing activation; only the gain moves the focus
    // to the list and reads the switches again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        list_->setFocus();
        showSwitches();
    }
}

} // namespace tessel
