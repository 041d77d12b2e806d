/*
 * Runs the dialog that adds one commodity to a watch list. The constructor fills the list box and
 * the proposed commodity; after that each edit by the user runs Search, which rebuilds the
 * drop-down with the commodity handle as each item's data. Enter and the button end in OnInsert,
 * which first moves the focus out of the drop-down and on the next call adds the current item's
 * commodity to the host's own lists. Bus events announce the attempt and, once per dialog, its
 * end.
 */
#include "tessel/watchwin/add_user_com.h"

#include "basic/qtext.h"
#include "platform/language.h"
#include "platform/message_bus.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/classtree/commodity_list.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchlist/user_com.h"
#include "tessel/watchwin/watch_texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace tessel {

namespace {

const DialogTexts kCaption{u"Insert to Portfolio", u"加入自选", u"加入自選"};
const DialogTexts kCodeLabel{u"Code/Name", u"名称/代码", u"名稱/代碼"};
const DialogTexts kListLabel{u"List", u"自选列表", u"自選列表"};
constexpr int kTypedLimit = 200;

using basic::q;

} // namespace

AddUserCom::AddUserCom(TesselApp& app, std::int64_t hInfo, QWidget* parent)
    : QDialog(parent), app_(app), host_(app.watchHost), hInfo_(hInfo), combo_(new QComboBox(this)),
      groups_(new QListWidget(this)), insert_(new QPushButton(this)), wnd_(this, nullptr)
{
    // Must come before the first GetText: the button caption and the report of OnInsert both read
    // texts_.
    FillAddUserComTexts(texts_);
    const std::uint16_t language = platform::userUiLanguage();
    setObjectName(QString::number(kDialogId));
    setWindowTitle(q(kCaption.in(language)));
    combo_->setObjectName(QStringLiteral("1036"));
    combo_->setEditable(true);
    // NoInsert keeps Enter from adding the typed text as an item, which would carry no handle.
    // With the completer removed as well, only Search decides what the drop-down offers.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    combo_->setMaxVisibleItems(12);
    // While the popup is open the keys go to its view and not to the dialog, so keyPressEvent
    // alone would miss Enter there.
    combo_->view()->installEventFilter(this);
    groups_->setObjectName(QStringLiteral("1052"));
    insert_->setObjectName(QStringLiteral("1"));
    insert_->setText(q(texts_.GetText(1)));
    insert_->setDefault(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(q(kCodeLabel.in(language)), this), 0, 0);
    layout->addWidget(combo_, 0, 1);
    layout->addWidget(new QLabel(q(kListLabel.in(language)), this), 1, 0, Qt::AlignTop);
    layout->addWidget(groups_, 1, 1);
    layout->addWidget(insert_, 2, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    resize(360, 240);

    // Typed letters become capitals; only the user's typing searches.
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            // setText moves the caret to the end, so it is put back where the user was typing. It
            // does not emit textEdited, so this slot is not entered again.
            const int caret = combo_->lineEdit()->cursorPosition();
            combo_->lineEdit()->setText(text.toUpper());
            combo_->lineEdit()->setCursorPosition(caret);
        }
        Search();
    });
    connect(insert_, &QPushButton::clicked, this, [this] { OnInsert(); });

    quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr;
    if (quonda)
        symbolAux_.bind(quonda->control());
    const UserCom* com = host_ ? &host_->watchUserCom() : nullptr;
    // The last group is left out: of four groups, 0 to 2 are listed. Row numbers equal group
    // numbers, which OnInsert relies on.
    for (int g = 0; com && g + 1 < com->GroupCount(); ++g)
        groups_->addItem(q(com->GroupName(g)));
    // The caller's commodity goes before the host's current one; 0 from both leaves the drop-down
    // empty until a search.
    const std::int64_t proposed = hInfo_ ? hInfo_ : host_ ? host_->watchCurrentCommodity() : 0;
    if (proposed && symbolAux_.object()) {
        symbolAux_.put_Handle(proposed);
        combo_->addItem(q(symbolAux_.get_Symbol() + u"  " + symbolAux_.get_Name()), QVariant::fromValue(proposed));
        combo_->setCurrentIndex(0);
    }
    // The close waits for the event loop, because the dialog is not yet shown while its
    // constructor runs.
    if (!com || com->GroupCount() == 0)
        QTimer::singleShot(0, this, [this] { close(); });
}

AddUserCom::~AddUserCom()
{
    // Covers a dialog deleted without passing through done; destroyed_ keeps the saved event to
    // one per dialog.
    if (!destroyed_) {
        destroyed_ = true;
        platform::BusEvent saved{platform::BUS_USERCOMSAVED, 0, nullptr};
        app_.sendBusEvent(&saved, 0, nullptr);
    }
}

void AddUserCom::done(int result)
{
    if (!destroyed_) {
        destroyed_ = true;
        platform::BusEvent saved{platform::BUS_USERCOMSAVED, 0, nullptr};
        app_.sendBusEvent(&saved, 0, nullptr);
    }
    QDialog::done(result);
}

void AddUserCom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    combo_->setFocus();
}

void AddUserCom::Search()
{
    QLineEdit* edit = combo_->lineEdit();
    // Text and caret are read first, because clear and setCurrentIndex below overwrite the edit.
    const QString typed = edit->text().left(kTypedLimit);
    const int selectionEnd = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    quonda::CDQuonda* quonda = host_ ? host_->watchQuonda() : nullptr;
    const std::int64_t* handles = nullptr;
    const std::int32_t n =
        quonda && !typed.isEmpty()
            ? quonda->FindCommoditySym(typed.toStdU16String(), kSearchLimit,
                                       static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&handles)))
            : 0;
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    // A first character outside printable ASCII: the user typed a name in Chinese.
    const bool nameFirst = !typed.isEmpty() && (typed[0].unicode() < 32 || typed[0].unicode() > 126);
    for (std::int32_t i = 0; handles && i < n; ++i) {
        symbolAux_.put_Handle(handles[i]);
        const std::u16string code = symbolAux_.get_Symbol(), name = symbolAux_.get_Name();
        combo_->addItem(q(nameFirst ? name + u"  " + code : code + u"  " + name), QVariant::fromValue(handles[i]));
    }
    if (combo_->count() == 0) {
        combo_->hidePopup();
        edit->setText(typed);
        return;
    }
    combo_->showPopup();
    combo_->setCurrentIndex(0);
    // Choosing the first hit has put its text into the edit; the user's own text goes back so that
    // typing can go on.
    edit->setText(typed);
    const int from = std::min(selectionEnd, static_cast<int>(typed.size()));
    // A negative length selects backwards from the end and leaves the caret at from. With four
    // characters and the caret at 2, start 4 and length -2 mark the last two; with the caret at 4
    // nothing is marked.
    edit->setSelection(static_cast<int>(typed.size()), from - static_cast<int>(typed.size()));
}

bool AddUserCom::focusInCombo() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The popup is a window of its own and isAncestorOf does not reach across windows, so an open
    // list is tested separately.
    return combo_->view()->isVisible() || focus == combo_ || (focus && combo_->isAncestorOf(focus));
}

void AddUserCom::OnInsert()
{
    if (focusInCombo()) {
        combo_->hidePopup();
        groups_->setFocus();
        if (groups_->count() > 0)
            groups_->setCurrentRow(0);
        return;
    }
    UserCom* com = host_ ? &host_->watchUserCom() : nullptr;
    const int entry = combo_->currentIndex();
    // Nothing found, nothing chosen: there is no commodity to add.
    if (!com || entry < 0 || !symbolAux_.object())
        return;
    // With no row chosen currentRow is -1, which is taken as list 0.
    const int group = std::max(groups_->currentRow(), 0);
    const std::int64_t h = combo_->itemData(entry).toLongLong();
    const quonda::SymBaseW s = SymbolsOfHandles(symbolAux_, &h, 1).front();
    const int result = com->AddSymbol(&s, static_cast<std::uint16_t>(group), false);
    const std::u16string groupName = group < com->GroupCount() ? com->GroupName(group) : std::u16string();
    const std::u16string report = std::u16string(texts_.GetText(0)) + s.symbol() + texts_.GetText(1) + groupName +
                                  texts_.GetText(result == UserCom::kAdded ? 2 : 3) + u"\r\n";
    platform::messageBox(this, report, {}, platform::MB_OK | (result == UserCom::kAdded ? 0 : platform::MB_ICONWARNING));
    // Sent whether or not the commodity was added, and before accept, whose done sends the saved
    // event: listeners get changed first, then saved.
    platform::BusEvent changed{platform::BUS_USERCOMCHANGED, 0, nullptr};
    app_.sendBusEvent(&changed, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
    accept();
}

bool AddUserCom::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the open list goes to the dialog as it does in the edit.
    if (watched == combo_->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // OnInsert works with the combo's current index, which moving through the open list
            // does not change, so the highlighted row is copied there first. Row -1 keeps the
            // present entry.
            const int row = combo_->view()->currentIndex().row();
            if (row >= 0)
                combo_->setCurrentIndex(row);
            OnInsert();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddUserCom::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnInsert();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tessel
