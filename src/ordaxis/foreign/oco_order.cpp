// The OCO form of the foreign ticket: its controls, side colours, the count and price checks
// with its own messages, the ticket's steppers, the send and the stored window rectangle.
#include "ordaxis/foreign/oco_order.h"

#include "basic/controls/draw_button.h"
#include "basic/ktregistry.h"
#include "ordaxis/core/dialog_window.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/button_looks.h"
#include "ordaxis/foreign/field_checks.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/foreign/form_builder.h"
#include "ordaxis/foreign/price_rules.h"
#include "ordaxis/windows/dialog_frame.h"

#include "platform/messagebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace ordaxis {

using foreign::ButtonLook;
using foreign::EntryCheck;

namespace {

// The looks of the side that is not chosen; selectSide gives the other button kChosenSide.
constexpr ButtonLook kBuyOffered{platform::rgb(229, 237, 248), platform::rgb(164, 195, 238), platform::rgb(0, 0, 0),
                                 platform::edge::Raised, true};
constexpr ButtonLook kSellOffered{platform::rgb(255, 233, 255), platform::rgb(255, 167, 255), platform::rgb(0, 0, 0),
                                  platform::edge::Raised, true};

} // namespace

// The ticket is also the Qt parent, so it can delete this form while its own base class is being
// destroyed. The destructor therefore must not use ticket_.
OcoOrder::OcoOrder(DlgForeignOrder& ticket, bool normalSize)
    : QDialog(&ticket), ticket_(ticket), normal_(normalSize)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    // Filled before any field is written, because writing the quantity below runs the count check,
    // which may need a warning text.
    KtFillTexts(texts_, foreign::kOcoTexts);
    // The key code is the low word of the WM_COMMAND parameter; other messages are answered with 0
    // and otherwise ignored.
    wnd_ = std::make_unique<DialogWindow>(this, [this](platform::UINT msg, platform::WPARAM w, platform::LPARAM) {
        if (msg == WM_COMMAND)
            onKeyCommand(static_cast<std::uint32_t>(w & 0xFFFF));
        return platform::LRESULT(0);
    });
    // Must precede the fit calls, which need the fields, their widths and font_.
    buildControls();
    applyLogoIcon(this);

    // The ticket's texts: its accepted price, its quantity text, its commodity.
    writing_ = true;
    // fit writes with writing_ set, so onLimitChanged does not judge the ticket's text. A "--"
    // would otherwise be cleared with a warning, as a minus is accepted only as the first
    // character.
    fit(limit_, ticket_.priceText());
    quantity_->setText(ticket_.quantityText());
    writing_ = false;
    fit(code_, ticket_.codeText());
    fit(name_, ticket_.nameText());
    selectSide(true);
    ApplyLook(sendButton_, foreign::kSendLook);
}

OcoOrder::~OcoOrder()
{
    // The window rectangle, which nothing reads back.
    const QRect r = frameGeometry();
    // Right and bottom are computed because QRect::right() is left + width - 1: a window at 100
    // with width 300 is stored with the right edge 400, not 399.
    const std::int32_t stored[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    KtRegistry key;
    if (key.Open(u"Order\\Oco"))
        key.WriteBinary(u"Position", stored, sizeof stored);
}

platform::HWND OcoOrder::messageWindow() const
{
    return wnd_->handle();
}

void OcoOrder::buildControls()
{
    const foreign::FormBuilder form(this, normal_ ? 10 : 16);
    setFixedSize(form.at(0, 0, 148, 178).size());
    // Set before the edit fields are made, since the edit helper below gives them this font, and
    // fit later measures the limit price with it.
    font_ = foreign::FieldFont(normal_ ? 20 : 30);

    auto label = [&form](const QString& text, int x, int y, int width, int height, bool centred) {
        return form.label(text, x, y, width, height, centred);
    };
    auto pushButton = [&form](const QString& caption, int x, int y, int width, int height) {
        return form.pushButton(caption, x, y, width, height);
    };
    // Inside this method the name hides the member edit(int), which looks a field up by its id.
    auto edit = [&](int x, int y, int height) {
        auto* e = new QLineEdit(this);
        e->setFont(font_);
        e->setAlignment(Qt::AlignCenter);
        return form.place(e, x, y, 61, height);
    };
    auto drawButton = [&form](const QString& caption, int x, int y, int width, int height) {
        return form.drawButton(caption, x, y, width, height);
    };

    code_ = label(QString(), 8, 4, 49, 9, true);
    name_ = label(QString(), 79, 4, 61, 9, true);
    const char* counts[] = {"1", "5", "10", "100", "500"};
    // Parallel to counts: entry i of each array gives the position and width of button i. The
    // captions double as values, since a click copies the caption into the quantity field.
    const int countX[] = {8, 29, 50, 8, 40}, countY[] = {14, 14, 14, 29, 29}, countW[] = {19, 19, 19, 29, 29};
    for (int i = 0; i < 5; ++i)
        counts_[i] = pushButton(QString::fromLatin1(counts[i]), countX[i], countY[i], countW[i], 14);
    label(foreign::ByLanguage(u"Limit Price", u"限价", u"限價"), 79, 31, 61, 9, true);
    const QString up = QString::fromUtf16(u"▲"), down = QString::fromUtf16(u"▼");
    // Steppers come in pairs, even index up and odd index down: 0 and 1 quantity, 2 and 3 limit
    // price, 4 and 5 profit, 6 and 7 loss. The connections below rely on this.
    steppers_[0] = pushButton(up, 8, 43, 61, 11);
    steppers_[2] = pushButton(up, 79, 43, 61, 11);
    quantity_ = edit(8, 54, 14);
    limit_ = edit(79, 54, 14);
    steppers_[1] = pushButton(down, 8, 68, 61, 11);
    steppers_[3] = pushButton(down, 79, 68, 61, 11);
    label(foreign::ByLanguage(u"Stop Profit", u"停利", u"停利"), 8, 80, 61, 8, false);
    label(foreign::ByLanguage(u"Stiop", u"止损", u"止損"), 79, 80, 61, 8, false);
    steppers_[4] = pushButton(up, 8, 88, 61, 11);
    steppers_[6] = pushButton(up, 79, 88, 61, 11);
    profit_ = edit(8, 99, 15);
    loss_ = edit(79, 99, 15);
    steppers_[5] = pushButton(down, 8, 114, 61, 11);
    steppers_[7] = pushButton(down, 79, 114, 61, 11);
    buyButton_ = drawButton(foreign::ByLanguage(u"Buy", u"买进", u"買進"), 8, 126, 61, 23);
    sellButton_ = drawButton(foreign::ByLanguage(u"Sell", u"卖出", u"賣出"), 79, 126, 61, 23);
    sendButton_ = drawButton(foreign::ByLanguage(u"Send", u"送单", u"送單"), 8, 151, 131, 23);
    const QString unsent = foreign::ByLanguage(
        u"Checked and stepped; not sent with the order (whether it is a price, a distance or a tick count is not fixed)",
        u"只检查与增减，不随委托送出", u"只檢查與增減，不隨委託送出");
    profit_->setToolTip(unsent);
    loss_->setToolTip(unsent);

    for (int i = 0; i < 5; ++i)
        connect(counts_[i], &QPushButton::clicked, this, [this, i] { quantity_->setText(counts_[i]->text()); });
    connect(steppers_[0], &QPushButton::clicked, this, [this] { stepCount(IDC_QUANTITY, true); });
    connect(steppers_[1], &QPushButton::clicked, this, [this] { stepCount(IDC_QUANTITY, false); });
    connect(steppers_[2], &QPushButton::clicked, this, [this] { stepLimit(1); });
    connect(steppers_[3], &QPushButton::clicked, this, [this] { stepLimit(-1); });
    connect(steppers_[4], &QPushButton::clicked, this, [this] { stepCount(IDC_PROFIT, true); });
    connect(steppers_[5], &QPushButton::clicked, this, [this] { stepCount(IDC_PROFIT, false); });
    connect(steppers_[6], &QPushButton::clicked, this, [this] { stepCount(IDC_LOSS, true); });
    connect(steppers_[7], &QPushButton::clicked, this, [this] { stepCount(IDC_LOSS, false); });
    // textChanged also fires for setText, so values from the count buttons and the steppers pass
    // the same check as typed ones.
    for (QLineEdit* field : {quantity_, profit_, loss_})
        connect(field, &QLineEdit::textChanged, this, [this, field] { onCountChanged(field); });
    connect(limit_, &QLineEdit::textChanged, this, [this] { onLimitChanged(); });
    connect(buyButton_, &QAbstractButton::clicked, this, [this] { selectSide(true); });
    connect(sellButton_, &QAbstractButton::clicked, this, [this] { selectSide(false); });
    connect(sendButton_, &QAbstractButton::clicked, this, [this] { OnSend(); });
}

// Gives null for an id that is not one of the four entry fields.
QLineEdit* OcoOrder::edit(int control) const
{
    switch (control) {
    case IDC_QUANTITY: return quantity_;
    case IDC_LIMIT: return limit_;
    case IDC_PROFIT: return profit_;
    case IDC_LOSS: return loss_;
    default: return nullptr;
    }
}

QLabel* OcoOrder::label(int control) const
{
    return control == IDC_CODE ? code_ : control == IDC_NAME ? name_ : nullptr;
}

// Covers the side, send and count buttons; the stepper ids give null.
QAbstractButton* OcoOrder::button(int control) const
{
    switch (control) {
    case IDC_BUY: return buyButton_;
    case IDC_SELL: return sellButton_;
    case IDC_SEND: return sendButton_;
    case IDC_QTY_1: return counts_[0];
    case IDC_QTY_5: return counts_[1];
    case IDC_QTY_10: return counts_[2];
    case IDC_QTY_100: return counts_[3];
    case IDC_QTY_500: return counts_[4];
    default: return nullptr;
    }
}

void OcoOrder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), platform::toQColor(background()));
}

// buy_ is the single record of the side: background() derives the form colour from it and OnSend
// passes it on. The repaint is requested here because the whole form changes colour.
void OcoOrder::selectSide(bool buy)
{
    buy_ = buy;
    ApplyLook(buyButton_, buy ? foreign::kChosenSide : kBuyOffered);
    ApplyLook(sellButton_, buy ? kSellOffered : foreign::kChosenSide);
    update();
}

// The field must be an id that edit() knows, as the result is used without a null test. Writing
// the new text runs onCountChanged.
void OcoOrder::stepCount(int field, bool up)
{
    QLineEdit* e = edit(field);
    e->setText(ticket_.StepCount(up, e->text()));
}

void OcoOrder::stepLimit(int step)
{
    const QString shown = limit_->text();
    // A field showing "--" holds no number to step from and is left alone.
    if (shown == QLatin1String("--"))
        return;
    // A price too wide for the field is shown as its first three characters and "...", so 12345.75
    // reads "123...". The step has to start from the kept full text.
    const QString full = foreign::IsShortened(shown) ? fullPriceText_ : shown;
    const QString next = ticket_.StepPriceText(step, full);
    // The flag keeps onLimitChanged out while the full new price is written; fit then records it
    // and shortens the display if needed.
    writing_ = true;
    limit_->setText(next);
    writing_ = false;
    fit(limit_, next);
}

void OcoOrder::fit(QWidget* field, const QString& full)
{
    // The limit field has its own larger or smaller font_, while the labels are measured with the
    // dialog's font. Measuring with the wrong one would shorten too early or too late.
    const QString shown = foreign::FittedText(full, QFontMetrics(field == limit_ ? font_ : font()), field->width());
    const bool shortened = shown != full;
    if (field == limit_)
        fullPriceText_ = full;
    // The tooltip carries the full text while the field is shortened and is removed once it fits
    // again.
    field->setToolTip(shortened ? full : QString());
    if (auto* l = qobject_cast<QLabel*>(field)) {
        l->setText(shown);
    } else if (auto* e = qobject_cast<QLineEdit*>(field); e && e->text() != shown) {
        // Reached only when the text differs, because setText moves the cursor to the end and
        // would disturb typing.
        writing_ = true;
        e->setText(shown);
        writing_ = false;
    }
}

void OcoOrder::warn(int textNo)
{
    platform::messageBox(this, std::u16string(texts_.GetText(textNo)), COrdaxisApp::instance().Text(0),
                         platform::MB_OK);
}

void OcoOrder::onCountChanged(QLineEdit* field)
{
    // The callback's flag selects the message. warned_ is shared with the limit price check.
    foreign::CheckCountField(*field, warned_, [this](bool range) { warn(range ? kCountRange : kBadNumber); });
}

void OcoOrder::onLimitChanged()
{
    if (writing_)
        return;
    // A change made while the field has focus starts afresh, so each new bad entry is reported.
    // Without focus, a bad character is reported only if no warning is outstanding.
    if (limit_->hasFocus())
        warned_ = false;
    const QString shown = limit_->text();
    // A display still ending in "..." stands for the kept price, so changing "123..." to "1234..."
    // brings the old price back. Typing behind the dots gives "123...4", which is checked as it
    // stands and fails at the second point.
    const QString full = foreign::IsShortened(shown) ? fullPriceText_ : shown;
    const EntryCheck check = foreign::CheckLimitPrice(full, shown.isEmpty() ? QChar() : shown[0]);
    if (check == EntryCheck::BadCharacter || check == EntryCheck::RejectedLayout) {
        // Clearing emits textChanged and enters this method again with an empty text. That is
        // accepted, and fit then empties fullPriceText_ too, so no old price survives behind the
        // empty field.
        limit_->clear();
        // A rejected layout is reported each time, a bad character only while warned_ is false.
        if (check == EntryCheck::RejectedLayout || !warned_) {
            warned_ = true;
            warn(kBadNumber);
        }
        return;
    }
    fit(limit_, full);
}

void OcoOrder::OnSend()
{
    // The shortened display must not reach the order, so the kept full price replaces it.
    const QString shown = limit_->text();
    ticket_.sendOrder(buy_, quantity_->text(), foreign::IsShortened(shown) ? fullPriceText_ : shown, std::nan(""));
}

void OcoOrder::onKeyCommand(std::uint32_t key)
{
    // The side keys are offered first; the focus keys below are tried only when SideKey does not
    // take the key.
    if (foreign::SideKey(key, *buyButton_, *sellButton_, [this](bool buy) { selectSide(buy); }))
        return;
    switch (key) {
    case 'O': loss_->setFocus(); break;
    case 'P': limit_->setFocus(); break;
    case 'Q': quantity_->setFocus(); break;
    default: break;
    }
}

} // namespace ordaxis
