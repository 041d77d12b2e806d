/*
 * Builds an order bar's controls, follows the focus among them and checks an order before asking
 * the host to send it. Focus events of the registered fields pass through the event filter to the
 * derived bar, which can call frameField to select the text and move the frame. Painting works
 * from the stored surface colour and frame rectangle, so a change only updates that state and
 * requests a repaint. A derived bar calls beginLayout before placing controls, since at() scales
 * by the flag it sets.
 */
#include "ordaxis/order-entry/input_bar.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/bar_services.h"
#include "ordaxis/order-entry/lot_stepper.h"
#include "ordaxis/windows/caption_fit.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/dc.h"
#include "platform/dc_shapes.h"
#include "platform/messagebox.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>


namespace ordaxis {

InputBar::InputBar(QWidget* parent) : QWidget(parent) {}

InputBar::~InputBar() = default;

void InputBar::beginLayout(bool largePrint)
{
    large_ = largePrint;
    if (large_) {
        QFont bigger = font();
        bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
        setFont(bigger);
    }
}

QRect InputBar::at(int x, int y, int width, int height) const
{
    const QRect r = dialogUnits(x, y, width, height);
    // Whole-number arithmetic rounds down: a width of 25 pixels becomes 37 in large print.
    return large_ ? QRect(r.x() * 3 / 2, r.y() * 3 / 2, r.width() * 3 / 2, r.height() * 3 / 2) : r;
}

QLabel* InputBar::addCaption(const QString& text, QRect group)
{
    auto* label = new QLabel(text, this);
    label->setGeometry(group.x() + 2, group.y(), group.width() - 4, at(0, 0, 0, 11).height());
    return label;
}

basic::KtComboBox* InputBar::addList(int id, QRect r, bool editable)
{
    auto* list = new basic::KtComboBox(this);
    list->setObjectName(QString::number(id));
    list->setEditable(editable);
    if (editable) {
        list->setInsertPolicy(QComboBox::NoInsert);
        // A text put in wider than the box (the box widens to its chosen entries, not to what is
        // written into it) shows from its first character, so the code itself stays in view.
        QLineEdit* edit = list->lineEdit();
        connect(edit, &QLineEdit::textChanged, list, [list, edit] {
            if (!list->hasFocus())
                edit->home(false);
        });
    }
    list->setGeometry(r);
    return list;
}

void InputBar::widenToEntries(QComboBox* box)
{
    // The connection is to the model the box has at this moment; a model set later would not
    // trigger the fitting.
    connect(box->model(), &QAbstractItemModel::rowsInserted, this, [this] { FitCaptions(*this); });
}

void InputBar::makeRoomFor(QComboBox* box, const QString& room)
{
    // Adding to an empty box makes the new entry current, so the box's signals are blocked to keep
    // the temporary entry from looking like a user's choice. It is appended last, which is why the
    // last row is the one removed.
    const QSignalBlocker quiet(box);
    box->addItem(room);
    FitCaptions(*this);
    box->removeItem(box->count() - 1);
}

QPushButton* InputBar::addButton(int id, const QString& text, QRect r)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // Keeps Enter pressed elsewhere in a dialog from triggering the button.
    button->setAutoDefault(false);
    button->setGeometry(r);
    return button;
}

QLineEdit* InputBar::addEdit(int id, QRect r)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(r);
    return edit;
}

LotStepper* InputBar::addStepper(int id, QLineEdit* buddy, QRect r)
{
    auto* stepper = new LotStepper(buddy, this);
    stepper->setObjectName(QString::number(id));
    stepper->setGeometry(r);
    return stepper;
}

void InputBar::setFocusFields(std::initializer_list<std::pair<int, QWidget*>> fields)
{
    // A field's position in this list is its focus index, while watched_ leads from the control
    // back to its id when an event arrives.
    fields_.assign(fields.begin(), fields.end());
    for (const auto& [id, control] : fields_) {
        // A combo with an edit field keeps the focus itself (its edit's focus proxy).
        control->installEventFilter(this);
        watched_[control] = id;
    }
}

QWidget* InputBar::fieldOfIndex(int index) const
{
    // Accepts the -1 that indexOfField returns for an unknown id and answers null, so callers can
    // chain the two.
    return index >= 0 && index < int(fields_.size()) ? fields_[std::size_t(index)].second : nullptr;
}

int InputBar::indexOfField(int id) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].first == id)
            return int(i);
    return -1;
}

void InputBar::frameField(int id)
{
    QWidget* field = fieldOfIndex(indexOfField(id));
    // The focus coming back with the window's activation finds the user typing: the caret stays
    // where it was, or the next key would replace what was typed so far ("TXF..." became "XF...").
    QLineEdit* text = qobject_cast<QLineEdit*>(field);
    // A list that is not editable has no line edit, which leaves text null and skips the
    // selection.
    if (auto* list = qobject_cast<QComboBox*>(field))
        text = list->lineEdit();
    if (text && !focusBack_)
        text->selectAll();
    setFrameIndex(indexOfField(id));
}

void InputBar::setLotMarket(LotMarket market)
{
    // The range set here is provisional, 1 up to the market's upper limit, until readLotRange
    // replaces it with the preset one.
    lotMarket_ = market;
    lotMin_ = 1;
    lotMax_ = market == LotMarket::Stock ? kStockLotUpper : market == LotMarket::Futures ? kFuturesLotUpper : kOptionsLotUpper;
}

void InputBar::readLotRange()
{
    const LotRange range = PresetLotRange(lotMarket_);
    lotMin_ = range.low;
    lotMax_ = range.high;
}

void InputBar::showLotRange(QLabel* label, const QString& lots, LotStepper* stepper)
{
    // Read first so that label, stepper and position agree: lots text "Lots" with a range of 1 to
    // 499 shows as "Lots1~499" and the stepper stands at 1.
    readLotRange();
    setLotText(label, QStringLiteral("%1%2~%3").arg(lots).arg(lotMin_).arg(lotMax_));
    stepper->setRange(lotMin_, lotMax_);
    stepper->setPosition(lotMin_);
}

void InputBar::setLotText(QLabel* label, const QString& text)
{
    label->setText(text);
    FitCaptions(*this);
}

void InputBar::checkQuantity(QLineEdit* quantity)
{
    readLotRange();
    CheckLotRange(this, quantity, lotMarket_, {lotMin_, lotMax_});
}

// The first failed check decides the message, and login is tested even when the bar is not ready.
// A missing price is named only once a quantity is filled in; with both empty, the bar's
// incomplete message appears instead.
void InputBar::confirmIfComplete(const Filled& filled, const char16_t* incomplete)
{
    OrderCheck missing = OrderCheck::Passed;
    if (!COrdaxisApp::instance().loggedIn)
        missing = OrderCheck::NotLoggedIn;
    else if (ready_ != 0 && filled.lists && !filled.commodity)
        missing = OrderCheck::NoCommodity;
    else if (ready_ != 0 && filled.lists && filled.quantity && !filled.price)
        missing = filled.netPriced ? OrderCheck::NoPrice : OrderCheck::PriceNotAboveZero;
    if (missing != OrderCheck::Passed) {
        ShowOrderCheck(this, missing);
        return;
    }
    // Commodity and price need no second test: with the bar ready and these fields filled, a gap
    // in either was reported above.
    if (ready_ != 0 && filled.lists && filled.quantity) {
        postToHost(WM_BAR_SEND);
        return;
    }
    platform::messageBox(this, incomplete, COrdaxisApp::instance().Text(COrdaxisApp::kMessageCaption));
}

void InputBar::fillSides(QComboBox* side, const QString& buy, const QString& sell, const QVariant& buyData,
                         const QVariant& sellData)
{
    side->addItem(buy, buyData);
    side->addItem(sell, sellData);
    side->setCurrentIndex(0);
}

void InputBar::colourBySide(const QComboBox* side)
{
    // Any index but 0 gives the sell colour, including the -1 of a list without a choice.
    setSurfaceColor(QColor(side->currentIndex() == 0 ? kBuyColor : kSellColor));
}

bool InputBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // A focus event of the window's activation (a pop-up under the field showing and going):
        // the field was not left, whatever window the user goes on typing from.
        const bool activation = static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (const auto it = watched_.find(watched); it != watched_.end()) {
            // The flag holds only while onFieldFocus runs, so frameField called at other times
            // still selects the text.
            focusBack_ = activation;
            onFieldFocus(it->second, event->type() == QEvent::FocusIn);
            focusBack_ = false;
        }
        // Left behind, an edit field shows its text from the start again.
        if (auto* list = qobject_cast<QComboBox*>(watched);
            list && list->lineEdit() && event->type() == QEvent::FocusOut && !activation)
            list->lineEdit()->home(false);
    }
    // The event is not consumed here, so the field still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void InputBar::DrawFocusFrame(QWidget* field)
{
    QWidget* w = field ? field : QApplication::focusWidget();
    // The focus may sit in a widget nested inside a field, so climb to the bar's direct child;
    // outside the bar the climb ends at null and nothing is framed.
    while (w && w->parentWidget() != this)
        w = w->parentWidget();
    if (w == nullptr)
        return;
    // The frame reaches two pixels beyond the field: a field at (10, 5) sized 40 by 20 gives a
    // frame at (8, 3) sized 44 by 24.
    const QRect around = w->geometry().adjusted(-2, -2, 2, 2);
    if (field) {
        // Dropped only if the shown frame is this field's, so erasing around one field leaves
        // another's frame in place.
        if (framed_ && frame_ == around)
            framed_ = false;
        update(around);
        return;
    }
    // The old area is queued for repainting before frame_ is overwritten; otherwise the old frame
    // would stay on screen.
    if (framed_)
        update(frame_);
    frame_ = around;
    framed_ = true;
    update(frame_);
}

void InputBar::MarkFocusField()
{
    if (focusIndex_ < 0)
        return;
    if (QWidget* field = fieldOfIndex(focusIndex_))
        DrawFocusFrame(field);
}

void InputBar::setFrameIndex(int n)
{
    // Must run before focusIndex_ changes, since it erases around the field the old index names.
    // The new frame follows the actual keyboard focus, not n.
    MarkFocusField();
    focusIndex_ = n;
    DrawFocusFrame();
}

void InputBar::setSurfaceColor(QColor color)
{
    surface_ = color;
    update();
}

platform::LRESULT InputBar::sendToHost(platform::UINT msg, platform::LPARAM lParam) const
{
    return platform::sendMessage(host_, msg, 0, lParam);
}

void InputBar::postToHost(platform::UINT msg) const
{
    platform::postMessage(host_, msg, 0, 0);
}

void InputBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), surface_);
    // Inverting needs the surface colour already painted. The field is a child widget drawn
    // afterwards on top, which leaves the margin around it as the visible frame.
    if (framed_) {
        platform::Dc dc(painter);
        platform::invertRect(dc, frame_);
    }
}

void InputBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setEnabled(true);
}

void InputBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Disabling the bar disables its child controls with it, until showEvent enables them again.
    setEnabled(false);
}

void InputBar::mousePressEvent(QMouseEvent* event)
{
    // Presses on a child control that handles them itself do not arrive here, so this reports
    // clicks on the bare surface.
    if (event->button() == Qt::LeftButton)
        onSurfacePressed();
    QWidget::mousePressEvent(event);
}

} // namespace ordaxis
