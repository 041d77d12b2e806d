/*
 * Draws and runs a bar for quick orders: side, securities or futures layout, order type and size.
 * The constructor makes the controls and create() must follow it, restoring the stored choices and
 * fixing the base sizes from which later layouts are computed. SaveSettings switches the layout,
 * storing the old one's size and type before loading the new one's. The spin control holds the
 * size that counts, and the edit mirrors it; side and size changes are sent to the owner window as
 * messages. Font steps and resizes go through LayoutItems, which scales the recorded places
 * instead of the current geometry.
 */
#include "tessel/watchwin/dlg_det.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "basic/qtext.h"
#include "platform/messagebox.h"
#include "quonda/drivers/quote_ctrl_calls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace tessel {

namespace {

// The order-type entries: the text number and the code the owner reads.
struct TypeEntry {
    // Row of the text table filled in the constructor; 1 with code "3" is the margin trading
    // entry.
    int text;
    const char* code;
};
constexpr TypeEntry kSecuritiesTypes[] = {{0, "0"}, {1, "3"}, {2, "4"}};
// Kept apart from the other securities types because it is offered only on the sell side. It must
// be the last entry of the list: sideStep looks for it there alone.
constexpr TypeEntry kDayTradeSell = {7, "7"};
constexpr TypeEntry kFuturesTypes[] = {{3, "ROD"}, {4, "IOC"}, {5, "FOK"}};

// The bar as laid out for its base font: two rows of controls in a 460 x 60 client area.
constexpr QSize kClient(460, 60);
constexpr int kRow1 = 6, kRow2 = 33, kRowHeight = 22;
// The right edge lies outside the control and the height is the same for all. Buy, from 4 to 64,
// is therefore 60 pixels wide.
struct Place {
    int id;
    int left, top, right;
};
constexpr Place kPlaces[] = {
    {Dlg_Det::IDC_BUY, 4, kRow1, 64},         {Dlg_Det::IDC_SECURITIES, 66, kRow1, 170},
    {Dlg_Det::IDC_TYPE, 174, kRow1, 276},     {Dlg_Det::IDC_PLUS5, 280, kRow1, 316},
    {Dlg_Det::IDC_PLUS10, 318, kRow1, 354},   {Dlg_Det::IDC_PLUS20, 356, kRow1, 392},
    {Dlg_Det::IDC_PLUS50, 394, kRow1, 430},   {Dlg_Det::IDC_SELL, 4, kRow2, 64},
    {Dlg_Det::IDC_FUTURES, 66, kRow2, 170},   {Dlg_Det::IDC_SIZE, 174, kRow2, 258},
    {Dlg_Det::IDC_SPIN, 258, kRow2, 276},     {Dlg_Det::IDC_MINUS5, 280, kRow2, 316},
    {Dlg_Det::IDC_MINUS10, 318, kRow2, 354},  {Dlg_Det::IDC_MINUS20, 356, kRow2, 392},
    {Dlg_Det::IDC_MINUS50, 394, kRow2, 430},
};
// The delta is both the caption and the amount of the step: 5 shows as "+5" and adds five.
constexpr int kSteps[][2] = {{Dlg_Det::IDC_PLUS5, 5},    {Dlg_Det::IDC_PLUS10, 10},  {Dlg_Det::IDC_PLUS20, 20},
                             {Dlg_Det::IDC_PLUS50, 50},  {Dlg_Det::IDC_MINUS5, -5},  {Dlg_Det::IDC_MINUS10, -10},
                             {Dlg_Det::IDC_MINUS20, -20}, {Dlg_Det::IDC_MINUS50, -50}};
constexpr int kIconSize = 20;
const QColor kBuyColour(246, 164, 164), kSellColour(136, 216, 108);

// Rounds to the nearest pixel: 64 in a bar grown from 460 to 476 becomes 66.
int scaled(int v, int base, int grown) { return int(std::lround(double(v) * grown / base)); }

using basic::q;

} // namespace

Dlg_Det::Dlg_Det(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Dlg_Det"));
    // Rows are addressed by position, from the type entries above, the constants below and the T_
    // numbers, so a new text belongs at the end. The columns are English, simplified and
    // traditional Chinese.
    KtFillTexts(texts_, {
        {u"Stock", u"现货", u"現貨"},
        {u"Margin trading", u"融资", u"融資"},
        {u"Short sales", u"融券", u"融券"},
        {u"ROD", u"ROD", u"ROD"},
        {u"IOC", u"IOC", u"IOC"},
        {u"FOK", u"FOK", u"FOK"},
        {u"Input Error", u"单量输入错误", u"單量輸入錯誤"},
        {u"Sell", u"现冲卖", u"現沖賣"},
        {u"Quick order trades only with the stock/futures account of the main account's order login", u"快速下单仅支援【主账号】下单登入后之证/期账号做为唯一交易账号",
         u"快速下單僅支援【主帳號】下單登入後之證/期帳號做為唯一交易帳號"},
        {u"Buy", u"买", u"買"},
        {u"Sell", u"卖", u"賣"},
        {u"Securities", u"证券", u"證券"},
        {u"Futures", u"期货", u"期貨"},
    });
    constexpr int kBuyText = 9, kSellText = 10, kSecuritiesText = 11, kFuturesText = 12;
    auto name = [](QWidget* w, int id) { w->setObjectName(QString::number(id)); };
    buy_ = new QRadioButton(q(texts_.GetText(kBuyText)), this);
    sell_ = new QRadioButton(q(texts_.GetText(kSellText)), this);
    name(buy_, IDC_BUY);
    name(sell_, IDC_SELL);
    // The group separates the side buttons from the two layout buttons. All four are
    // auto-exclusive children of the same parent, and without it checking a layout would uncheck
    // the side.
    auto* sides = new QButtonGroup(this);
    sides->addButton(buy_);
    sides->addButton(sell_);
    connect(buy_, &QRadioButton::clicked, this, [this] { sideStep(); });
    connect(sell_, &QRadioButton::clicked, this, [this] { sideStep(); });

    securitiesButton_ = new QPushButton(q(texts_.GetText(kSecuritiesText)), this);
    futuresButton_ = new QPushButton(q(texts_.GetText(kFuturesText)), this);
    name(securitiesButton_, IDC_SECURITIES);
    name(futuresButton_, IDC_FUTURES);
    for (QPushButton* b : {securitiesButton_, futuresButton_}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setEnabled(false);
    }
    connect(securitiesButton_, &QPushButton::clicked, this, [this] { SaveSettings(true, false, 0); });
    connect(futuresButton_, &QPushButton::clicked, this, [this] { SaveSettings(false, false, 0); });

    type_ = new QComboBox(this);
    name(type_, IDC_TYPE);
    edit_ = new QLineEdit(this);
    name(edit_, IDC_SIZE);
    // The pattern also accepts an empty edit, which onSizeEdited then has to turn into a valid
    // size.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, [this] { onSizeEdited(); });
    // The spin control: its arrows step the size by one, up for more.
    spin_ = new QScrollBar(Qt::Vertical, this);
    name(spin_, IDC_SPIN);
    spin_->setInvertedAppearance(true);
    spin_->setInvertedControls(true);
    spin_->setRange(1, kSecuritiesMax);
    // setText does not emit textEdited, so the size handler is called by hand; this is how arrow
    // and step button changes reach the owner.
    connect(spin_, &QScrollBar::valueChanged, this, [this](int value) {
        edit_->setText(QString::number(value));
        onSizeEdited();
    });

    icon_ = new QLabel(this);
    name(icon_, IDC_ICON);
    icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
    icon_->setScaledContents(true);

    std::size_t n = 0;
    for (const Place& p : kPlaces) {
        // Looks the control up by the number set as its object name. The step buttons do not exist
        // yet, so their widgets stay null until the loop below fills them in. QRect counts its
        // right and bottom pixels as inside, hence the minus one.
        QWidget* w = findChild<QWidget*>(QString::number(p.id), Qt::FindDirectChildrenOnly);
        placed_[n++] = {p.id, w, QRect(QPoint(p.left, p.top), QPoint(p.right - 1, p.top + kRowHeight - 1))};
    }
    // The icon takes the last slot with an empty rectangle: its position is worked out from its
    // neighbour in LayoutItems.
    placed_[n] = {IDC_ICON, icon_, QRect()};
    for (const auto& [id, delta] : kSteps) {
        auto* b = new QPushButton(QString::asprintf("%+d", delta), this);
        name(b, id);
        connect(b, &QPushButton::clicked, this, [this, d = delta] { step(d); });
        for (Placed& p : placed_)
            if (p.id == id)
                p.widget = b;
    }
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPixelSize(16);
    font_.setWeight(QFont::Normal);
    background_ = kBuyColour;
    resize(kClient);
}

Dlg_Det::~Dlg_Det()
{
    // A bar that was never created has not read its settings, so saving it would overwrite the
    // stored ones with defaults.
    if (created_)
        saveAll();
}

// Settings are read and written under this key throughout, so suffix_ needs its final value before
// create() runs.
std::u16string Dlg_Det::key() const { return u"Tessel\\UserData\\Detail" + suffix_; }

// The side is restored before SaveSettings, which offers the day-trade entry only while sell is
// checked. If both sides are stored as set, sell wins because it is read last; if neither is, buy
// stays.
void Dlg_Det::create()
{
    KtRegistry reg(key());
    buy_->setChecked(true);
    std::int32_t value = 0;
    if (reg.ReadInt(u"DlgDetRBuy", value) && value != 0)
        buy_->setChecked(true);
    if (reg.ReadInt(u"DlgDetRSell", value) && value != 0)
        sell_->setChecked(true);
    std::uint8_t sec = 1, opt = 0;
    // With no stored layout the bar opens in the securities layout.
    if (!reg.ReadByte(u"DlgDetTypeSec", sec) || sec != 0)
        SaveSettings(true, false, 0);
    else
        SaveSettings(false, reg.ReadByte(u"DlgDetTypeOpt", opt) && opt != 0, 0);
    // setChecked does not emit clicked, so the owner and the background learn the restored side
    // from this call.
    sideStep();

    // The base height is what the font measures for the step buttons' text.
    fontHeight_ = baseHeight_ = QFontMetrics(font_).boundingRect(QStringLiteral("+5")).height();
    applyFont();
    // Widening needs the base font in place and may resize the bar, so the base client size is
    // taken after it. LayoutItems does nothing until created_ is set, which keeps resize events
    // during these steps from using unfinished base values.
    widenForCaptions();
    baseClient_ = size();
    icon_->setToolTip(QStringLiteral("<html><body><p style='white-space:pre'>%1</p></body></html>")
                          .arg(q(texts_.GetText(T_HELP)).toHtmlEscaped()));
    icon_->setVisible(true);
    created_ = true;
    ApplyLayout();
}

QWidget* Dlg_Det::control(int id) const
{
    for (const Placed& p : placed_)
        if (p.id == id)
            return p.widget;
    return nullptr;
}

QRect Dlg_Det::recordedRect(int id) const
{
    for (const Placed& p : placed_)
        if (p.id == id)
            return p.rect;
    return {};
}

// The size comes from the spin control, which stays within its range even while the edit shows
// something else. The type is a position in the current list; orderTypeData turns it into the
// stored code.
ClickOrderBar::Defaults Dlg_Det::GetOrderDefaults() const
{
    Defaults d;
    d.buy = buy_->isChecked();
    d.futuresLayout = !securities_;
    d.typeIndex = type_->currentIndex();
    d.size = std::uint32_t(spin_->value());
    return d;
}

std::string Dlg_Det::orderTypeData(int index) const
{
    if (index < 0 || index >= type_->count())
        return {};
    return type_->itemData(index).toString().toStdString();
}

int Dlg_Det::sizeMaximum() const { return spin_->maximum(); }

// Each layout has its own value names, with options sharing those of futures. An empty type list
// has no current index, so none is written.
void Dlg_Det::saveMode()
{
    KtRegistry reg(key());
    const std::int32_t size = spin_->value();
    reg.WriteInt(securities_ ? u"DlgDetSize" : u"DlgDetSizeFUT", size);
    if (type_->count() > 0)
        reg.WriteInt(securities_ ? u"DlgDetType" : u"DlgDetTypeFUT", type_->currentIndex());
}

void Dlg_Det::SaveSettings(bool securities, bool options, int lockType)
{
    // Runs while securities_ still names the layout being left, so its values go under the right
    // names. On the first call from create() the list is empty and nothing is saved, which
    // protects the stored values about to be read.
    if (type_->count() > 0 || created_)
        saveMode();
    // Changing range and value would otherwise announce passing sizes to the owner and rewrite the
    // edit; the edit is set by hand at the end instead.
    const QSignalBlocker quiet(spin_);
    type_->clear();
    options_ = options;
    const auto add = [this](const TypeEntry& e) { type_->addItem(q(texts_.GetText(e.text)), QString::fromLatin1(e.code)); };
    KtRegistry reg(key());
    std::int32_t size = 1, index = 0;
    if (securities) {
        securitiesButton_->setChecked(true);
        for (const TypeEntry& e : kSecuritiesTypes)
            add(e);
        // A non-zero lockType fixes the order type, in the securities layout only.
        type_->setEnabled(lockType == 0);
        if (sell_->isChecked())
            add(kDayTradeSell);
        securities_ = true;
        spin_->setRange(1, kSecuritiesMax);
        reg.ReadInt(u"DlgDetSize", size);
        reg.ReadInt(u"DlgDetType", index);
    } else {
        type_->setEnabled(true);
        futuresButton_->setChecked(true);
        for (const TypeEntry& e : kFuturesTypes)
            add(e);
        securities_ = false;
        spin_->setRange(1, options ? kOptionsMax : kFuturesMax);
        reg.ReadInt(u"DlgDetSizeFUT", size);
        reg.ReadInt(u"DlgDetTypeFUT", index);
    }
    // Only the low 16 bits count, read as signed, and the spin control then limits them to its
    // range: 70000 becomes 4464 before that limit, and 40000 turns negative and ends at 1.
    spin_->setValue(std::int16_t(size & 0xFFFF));
    edit_->setText(QString::number(spin_->value()));
    // A stored index may not fit the list: 3, the day-trade entry, does not exist on the buy side
    // with its three types, so the first type is chosen.
    type_->setCurrentIndex(index >= 0 && index < type_->count() ? index : 0);
}

// Rebuilds the part of the type list that depends on the side, then tells the owner and recolours
// the bar. The day-trade entry is removed first and added again for sell, so repeated clicks on
// sell never leave two of them.
void Dlg_Det::sideStep()
{
    if (securities_) {
        const int last = type_->count() - 1;
        if (last >= 0 && type_->itemData(last).toString() == QLatin1String(kDayTradeSell.code)) {
            // Moves the choice to the first type before the chosen entry is removed, so the combo
            // box does not pick a neighbour itself.
            if (type_->currentIndex() == last)
                type_->setCurrentIndex(0);
            type_->removeItem(last);
        }
        if (sell_->isChecked())
            type_->addItem(q(texts_.GetText(kDayTradeSell.text)), QString::fromLatin1(kDayTradeSell.code));
    }
    const bool buy = buy_->isChecked();
    if (owner_)
        platform::sendMessage(owner_, WM_DETSIDE, buy ? 1 : 0, 0);
    background_ = buy ? kBuyColour : kSellColour;
    update();
}

void Dlg_Det::step(int delta)
{
    // The spin control takes a 16-bit position and keeps it inside its range.
    spin_->setValue(std::int16_t(spin_->value() + delta));
}

void Dlg_Det::onSizeEdited()
{
    bool ok = false;
    int value = edit_->text().toInt(&ok);
    // An empty edit, or a number too large for an int, counts as 0; the clamp lifts it to 1 and
    // the user sees the warning.
    if (!ok)
        value = 0;
    const int clamped = std::clamp(value, spin_->minimum(), spin_->maximum());
    if (clamped != value) {
        platform::messageBox(this, texts_.GetText(T_INPUT_ERROR), {}, platform::MB_OK | platform::MB_ICONWARNING);
        edit_->setText(QString::number(clamped));
    }
    {
        // Without the blocker valueChanged would call this method again from inside itself and
        // send the owner the size twice.
        const QSignalBlocker quiet(spin_);
        spin_->setValue(clamped);
    }
    if (owner_)
        platform::sendMessage(owner_, WM_DETSIZE, platform::WPARAM(spin_->value()), 0);
}

void Dlg_Det::saveAll()
{
    KtRegistry reg(key());
    reg.WriteInt(u"DlgDetRBuy", buy_->isChecked() ? 1 : 0);
    reg.WriteInt(u"DlgDetRSell", sell_->isChecked() ? 1 : 0);
    reg.WriteByte(u"DlgDetTypeSec", securities_ ? 1 : 0);
    reg.WriteByte(u"DlgDetTypeOpt", options_ ? 1 : 0);
    saveMode();
}

// Only shows or hides the step buttons; the caller has to lay out the rest afterwards.
void Dlg_Det::setCompact(bool compact)
{
    compact_ = compact;
    for (const auto& [id, delta] : kSteps)
        control(id)->setVisible(!compact);
}

void Dlg_Det::applyFont()
{
    font_.setPixelSize(fontHeight_);
    for (const Placed& p : placed_)
        p.widget->setFont(font_);
}

// The places were drawn for a narrower face: where a caption needs more room than its place at
// the base font, every place and the bar widen by one factor, so the rows keep their order and
// no caption is cut.
void Dlg_Det::widenForCaptions()
{
    double factor = 1.0;
    const QFontMetrics metrics(font_);
    for (const Placed& p : placed_) {
        const auto* b = qobject_cast<const QAbstractButton*>(p.widget);
        if (!b || b->text().isEmpty() || p.rect.width() <= 0)
            continue;
        // A radio button needs room for its indicator too, so its size hint is used; other buttons
        // need their text plus 8 pixels.
        const int need = qobject_cast<const QRadioButton*>(b) ? b->sizeHint().width() : metrics.horizontalAdvance(b->text()) + 8;
        factor = std::max(factor, double(need) / p.rect.width());
    }
    if (factor <= 1.0)
        return;
    // A caption needing 75 pixels in a place of 60 gives a factor of 1.25: the place from 4 to 64
    // becomes 5 to 80 and a 460 pixel bar 575. Edges are rounded, not widths, so controls that
    // share an edge still touch.
    const auto x = [factor](int v) { return int(std::ceil(v * factor)); };
    for (Placed& p : placed_)
        if (p.id != IDC_ICON)
            p.rect = QRect(QPoint(x(p.rect.left()), p.rect.top()), QPoint(x(p.rect.right() + 1) - 1, p.rect.bottom()));
    resize(x(width()), height());
}

void Dlg_Det::FontLarger()
{
    if (fontHeight_ > kMaxFontHeight)
        return;
    // Only the font height changes here. LayoutItems computes from the recorded places each time,
    // so stepping up and down does not pile up rounding errors.
    ++fontHeight_;
    applyFont();
    LayoutItems();
}

void Dlg_Det::FontSmaller()
{
    if (fontHeight_ <= kMinFontHeight)
        return;
    --fontHeight_;
    applyFont();
    LayoutItems();
}

// Returns to the base font and the recorded places, undoing earlier font steps.
void Dlg_Det::ApplyLayout()
{
    for (const Placed& p : placed_)
        if (p.id != IDC_ICON)
            p.widget->setGeometry(p.rect);
    fontHeight_ = baseHeight_;
    applyFont();
    LayoutItems();
}

// For a base of 460 pixels at height 18, height 20 gives 492 by the fixed step and 511 by
// proportion, so 511 is used. At height 16 the values are 428 and 409, and the fixed step decides.
int Dlg_Det::fullWidth() const
{
    // 16 px of width per font step, but never less than the font grows, or the captions would
    // be cut.
    const int w0 = baseClient_.width();
    return std::max(w0 + 16 * (fontHeight_ - baseHeight_), int(std::lround(double(w0) * fontHeight_ / std::max(baseHeight_, 1))));
}

// The least width is that of the compact bar: up to the type box, then the gap, the icon and a
// margin. With unwidened places this is 276 + 5 + 20 + 4 = 305 at the base font.
QSize Dlg_Det::minimumSizeHint() const
{
    if (!created_ || baseClient_.width() <= 0)
        return QWidget::minimumSizeHint();
    const int needed = recordedRect(IDC_TYPE).right() + 1 + 5 + kIconSize + 4;
    return {needed * fullWidth() / baseClient_.width(), fullHeight()};
}

int Dlg_Det::fullHeight() const
{
    return baseClient_.height() + 5 * (fontHeight_ - baseHeight_);   // 5 px per font step
}

void Dlg_Det::LayoutItems()
{
    if (!created_)
        return;
    // Switches form only when the available width and the current form disagree, so the buttons
    // are not shown or hidden on each resize.
    if (fitToWidth_ && (width() < fullWidth()) != compact_)
        setCompact(!compact_);
    const int w0 = baseClient_.width(), h0 = baseClient_.height();
    int w1 = fullWidth();
    const int h1 = fullHeight();
    // The compact bar has no step buttons: what is left is narrowed to the bar's width.
    if (compact_) {
        const int needed = recordedRect(IDC_TYPE).right() + 1 + 5 + kIconSize + 4;
        // Lowers the width used for scaling, not the bar itself. With 305 needed of 460 and only
        // 244 available, w1 becomes 368 and the places shrink to four fifths.
        if (width() > 0 && needed * w1 / w0 > width())
            w1 = std::max(1, width() * w0 / needed);
    }
    for (const Placed& p : placed_) {
        if (p.id == IDC_ICON)
            continue;
        const QRect& r = p.rect;
        // Rectangles as left, top, right, bottom with the right and bottom edges outside.
        const int left = scaled(r.left(), w0, w1), top = scaled(r.top(), h0, h1);
        // Scaling both edges rather than a width keeps the size edit and its spin control, which
        // meet at 258, joined at any font.
        const int right = scaled(r.right() + 1, w0, w1), bottom = scaled(r.bottom() + 1, h0, h1);
        p.widget->setGeometry(left, top, right - left, bottom - top);
    }
    QWidget* plus5 = control(IDC_PLUS5);
    const QRect under = control(compact_ ? IDC_MINUS10 : IDC_MINUS5)->geometry();
    plus5->setGeometry(under.left(), plus5->y(), under.width(), plus5->height());
    // The icon follows the last visible control of the upper row and keeps its size at every font.
    const QRect beside = control(compact_ ? IDC_TYPE : IDC_PLUS50)->geometry();
    icon_->setGeometry(beside.right() + 1 + 5, beside.top() + 1, kIconSize, kIconSize);
}

void Dlg_Det::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Otherwise the geometry depends on the font alone, and a new width changes nothing.
    if (compact_ || fitToWidth_)
        LayoutItems();
}

void Dlg_Det::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
}

bool Dlg_Det::eventFilter(QObject* watched, QEvent* event)
{
    // Digits typed into the size must not start the data centre's keyboard search.
    if (watched == edit_ && dataCentre_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        quonda::QuoteCtrlPauseHook(dataCentre_, event->type() == QEvent::FocusIn);
    // The focus event is passed on, so the edit still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace tessel
