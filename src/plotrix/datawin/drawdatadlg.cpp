/*
 * Shows the figures of one bar or one minute in a small tool window, as rows of text painted into
 * an off-screen image that paint events copy to the screen. OnInitDialog has to run first, since
 * it places the window and creates the image. ShowBarData and ShowTickData then read the state set
 * on the window, such as the colours, cycle mode and bar index, and write their rows through a
 * Writer, which repaints the background first and asks for a screen update when it goes out of
 * scope. SavePlacement stores the place under the name that OnInitDialog reads.
 */
#include "plotrix/datawin/drawdatadlg.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "basic/controls/dlg_items.h"
#include "basic/langtext_rows.h"
#include "platform/dc.h"
#include "platform/logfont.h"
#include "platform/registry.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>

namespace plotrix {

using platform::COLORREF;
using platform::Dc;

namespace {

// The client size of the dialog template (111 x 164 dialog units of an 8-point font).
constexpr QSize kTemplateSize(167, 266);

constexpr COLORREF kFirstTop = platform::rgb(255, 252, 242), kFirstBottom = platform::rgb(255, 241, 219);

// Colour list entries.
enum : size_t { Rise = 0, Fall = 1, Even = 2, Top = 3, DateColour = 4, VolumeColour = 5, Bottom = 11, Plain = 37 };

// Quote fields.
enum : int16_t { RefPrice = 5, UpperLimit = 43, LowerLimit = 44, PrevHigh = 46, PrevLow = 47, PrevVolume = 48 };


// The virtual geometry spans the whole desktop, not one screen. Without a screen, or with an empty
// one, 1920 by 1080 is used, so the image made from this size is not empty.
QSize desktopSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->virtualGeometry().size() : QSize();
    return size.isEmpty() ? QSize(1920, 1080) : size;
}

} // namespace

// Rows of text from the top of the image: each 3 pixels below the one before.
class DrawDataDlg::Writer {
public:
    // Making a Writer wipes the previous page, both the recorded lines and the background, so the
    // Show methods return on unusable input before they create one. The gradient covers the
    // window's own area, not the whole desktop-sized image.
    explicit Writer(DrawDataDlg& dlg) : dlg_(dlg), dc_(&dlg.m_PaintImage)
    {
        dlg.m_Lines.clear();
        dc_.setFont(platform::toQFont(PanelFont(16)));
        dc_.setBkMode(platform::BkMode::Transparent);
        FillGradientRect(dc_, dlg.rect(), dlg.colour(Bottom), dlg.colour(Top));
    }
    // Asking for the repaint here covers early returns too, such as the one in ShowBarData for a
    // missing amount.
    ~Writer() { dlg_.update(); }

    int width(const std::u16string& s) const { return dc_.textExtent(qs(s)).width(); }

    // A row of `label` and `value`; a box of colour `box` behind the value when given.
    void row(const std::u16string& label, const std::u16string& value, COLORREF c,
             std::optional<COLORREF> box = std::nullopt, int x = 3)
    {
        // The box is filled before the text, which is drawn with a transparent background over it.
        // On the first row, y = 3, a label 30 pixels wide in a text of 80 gives a box from x 32 to
        // 84 and y 5 to 21, both ends included.
        if (box)
            dc_.fillSolidRect(QRect(QPoint(width(label) + 2, y_ + 2), QPoint(width(label + value) + 5 - 1, y_ + 19 - 1)), *box);
        put(x, label + value, c);
        // The row is also kept as data. A missing box is stored as colour 0 with the flag false,
        // so the flag tells it from a black box.
        dlg_.m_Lines.push_back({label + value, c, box.value_or(0), box.has_value()});
        next(label + value);
    }
    // Two texts on one row, the second right after the first: drawn as one text, so that both
    // sit on one baseline (a part without Chinese has a lower line and would sit higher).
    void pair(const std::u16string& first, const std::u16string& second, COLORREF c)
    {
        put(1, first + second, c);
        dlg_.m_Lines.push_back({first + second, c, 0, false});
        next(first + second);
    }

private:
    void put(int x, const std::u16string& s, COLORREF c)
    {
        dc_.setTextColor(c);
        textOut(dc_, x, y_, s);
    }
    // The step follows the measured height of the text, so rows may differ in pitch.
    void next(const std::u16string& s) { y_ += dc_.textExtent(qs(s)).height() + 3; }

    DrawDataDlg& dlg_;
    Dc dc_;
    int y_ = 3;
};

DrawDataDlg::DrawDataDlg(QWidget* parent, std::u16string regKey)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_RegKey(std::move(regKey))
{
    setWindowTitle(QStringLiteral("Dialog"));
    // Qt then leaves the background uncleared before a paint, as paintEvent copies an opaque
    // picture over the exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kTemplateSize);
    // The position in this list is the index passed to text(): 8 is the date label, 10 to 13 the
    // four prices, 17 to 21 the pivot labels. Inserting or reordering an entry would shift the
    // labels of the rows. The formats also fix the argument types: %d needs an int and %0.2f a
    // double.
    KtFillTexts(m_Texts, {
        {u"Open:%0.2f", u"开盘价:%0.2f", u"開盤價:%0.2f"},
        {u"High:%0.2f", u"最高价:%0.2f", u"最高價:%0.2f"},
        {u"Low:%0.2f", u"最低价:%0.2f", u"最低價:%0.2f"},
        {u"Close:%0.2f", u"收盘价:%0.2f", u"收盤價:%0.2f"},
        {u"Vol:%d×10K", u"成交量:%d万", u"成交量:%d萬"},
        {u"Vol:%d", u"成交量:%d", u"成交量:%d"},
        {u"Value:%0.1f×10K", u"成交金额:%0.1f万", u"成交金額:%0.1f萬"},
        {u"Value:%0.1f", u"成交金额:%0.1f", u"成交金額:%0.1f"},
        {u"Date:", u"日期:", u"日期:"},
        {u"Time:", u"时间:", u"時間:"},
        {u"Open:", u"开盘:", u"開盤:"},
        {u"High:", u"最高:", u"最高:"},
        {u"Low:", u"最低:", u"最低:"},
        {u"Close:", u"收盘:", u"收盤:"},
        {u"Vol:", u"成交量:", u"成交量:"},
        {u"Value:", u"成交金额:", u"成交金額:"},
        {u"Value:%0.1f×100M", u"成交金额:%0.1f亿", u"成交金額:%0.1f億"},
        {u"CDP:", u"CDP:", u"CDP:"},
        {u"AH:", u"AH:", u"AH:"},
        {u"AL:", u"AL:", u"AL:"},
        {u"NH:", u"NH:", u"NH:"},
        {u"NL:", u"NL:", u"NL:"},
        {u"Prev Vol:", u"昨量:", u"昨量:"},
        {u"Prev Close:", u"昨收:", u"昨收:"},
        {u"Avg:", u"均价:", u"均價:"},
        {u"Prev Vol:%.2f×10K", u"昨量:%.2f万", u"昨量:%.2f萬"},
        {u"Prev Vol:%d", u"昨量:%d", u"昨量:%d"},
        {u"Chg:", u"涨跌:", u"漲跌:"},
        {u"Vol/Cum:", u"量/累:", u"量/累:"},
        {u"%.2f×10K", u"%.2f万", u"%.2f萬"},
        {u"Prev Vol:%.2f×100M", u"昨量:%.2f亿", u"昨量:%.2f億"},
        {u"%.2f×100M", u"%.2f亿", u"%.2f億"},
    });
}

// The widget base is still alive while this body runs, so the geometry can still be read.
DrawDataDlg::~DrawDataDlg() { SavePlacement(); }

// The name contains m_KeyName, so that has to be the same at OnInitDialog and at SavePlacement for
// a place to be found again.
std::u16string DrawDataDlg::placementName() const { return u"FindWindowsRect[" + m_KeyName + u"]"; }

bool DrawDataDlg::OnInitDialog()
{
    const std::optional<platform::RegValue> saved = platform::registry::getValue(m_RegKey, placementName());
    // Only a value of exactly four 32-bit integers is accepted; another size is treated like none.
    if (saved && saved->data.size() == 16) {
        int32_t r[4];
        std::memcpy(r, saved->data.data(), sizeof r);
        // The stored right and bottom lie one past the window, while QRect's corners are
        // inclusive, hence the - 1: 10, 20, 177, 286 gives a window of 167 by 266.
        MoveWndToRect(this, QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)));
    } else if (const QWidget* owner = parentWidget()) {
        // Nothing remembered yet: the window opens on its chart, at the chart's top left corner
        // (as a dialog's own place counts from its owner), kept inside the screen's work area.
        // Left unplaced it would sit at the screen's origin, over the main window's toolbar.
        const QScreen* screen = owner->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        move(basic::KeptInside(QRect(owner->mapToGlobal(QPoint(0, 0)), size()), area));
    }
    // The image is as large as the desktop, so resizing the window needs no new one.
    m_PaintImage = QImage(desktopSize(), QImage::Format_RGB32);
    // Taken after the window is placed; SavePlacement uses its size for the K-line window.
    m_InitRect = geometry();
    Dc dc(&m_PaintImage);
    FillGradientRect(dc, m_PaintImage.rect(), kFirstBottom, kFirstTop);
    return true;
}

void DrawDataDlg::SavePlacement()
{
    if (m_PaintImage.isNull())
        return; // never initialised: nothing to remember
    m_Shown = 0;
    QRect r = geometry();
    // The K-line window remembers only its position: a size the user dragged is replaced by the
    // initial one.
    if (m_KeyName == kKLineKey)
        r.setSize(m_InitRect.size());
    // Right and bottom are computed as left + width and top + height because QRect's right() and
    // bottom() are one less, and the reader subtracts 1 itself.
    const int32_t place[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    if (platform::registry::createKey(m_RegKey))
        platform::registry::setValue(m_RegKey, placementName(), platform::REG_BINARY, place, sizeof place);
}

void DrawDataDlg::MoveWndToRect(QWidget* window, const QRect& rect)
{
    if (window)
        window->setGeometry(rect);
}

std::u16string DrawDataDlg::FormatBarTime(int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    // A negative or unconvertible time gives an empty string. Time 0 in a UTC zone gives
    // 1970/01/01(00:00).
    if (time < 0 || !localtime_r(&t, &local))
        return {};
    char out[128];
    const size_t n = std::strftime(out, sizeof out, "%Y/%m/%d(%H:%M)", &local);
    // The format yields only ASCII digits and signs, so widening char by char to UTF-16 is exact.
    return std::u16string(out, out + n);
}

// An index past the end of the list gives 0, black, so a short colour list does no harm to the
// reading.
COLORREF DrawDataDlg::colour(size_t i) const { return i < m_Colors.size() ? m_Colors[i] : 0; }

// Uses the format that the last Show call stored; without one, or when it yields no text, the
// result is "--".
std::u16string DrawDataDlg::price(double v) const
{
    const char16_t* s = m_PriceFormat ? FormatPriceValue(*m_PriceFormat, v) : nullptr;
    return s ? s : u"--";
}

// Picks the largest unit that leaves at least 1: in English 250000000 gives 2.50×100M, 12345 gives
// 1.23×10K and 9999 stays 9999. A negative volume counts as missing.
std::u16string DrawDataDlg::volumeText(double v)
{
    if (v < 0)
        return u"--";
    if (v / 100000000 >= 1)
        return formatText(text(31).c_str(), v / 100000000);
    if (v / 10000 >= 1)
        return formatText(text(29).c_str(), v / 10000);
    return formatText(u"%lld", (long long)v);
}

void DrawDataDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_PaintImage.isNull())
        return;
    // Image and window share one coordinate system, so the exposed rectangle is copied from the
    // same place without scaling.
    painter.drawImage(event->rect(), m_PaintImage, event->rect());
}

void DrawDataDlg::ShowBarData(const _KLINEDATA* bar, KtNumberFormat* format)
{
    if (!bar)
        return;
    // Stored before the rows are written, because price() reads it.
    m_PriceFormat = format;
    Writer w(*this);
    const BarTime& t = bar->Time;
    w.row(text(8), m_Texts.FormatDate(QDate(t.Year, t.Month, t.Day)), colour(DateColour));
    if (m_CycleMode == 5)
        w.row(text(9), m_Texts.FormatTime(QTime(t.Hour, t.Minute, t.Second)), colour(DateColour));
    // The bar before is reached by pointer, so `bar` must point into an array and m_BarIndex must
    // be set to its index there; at index 0 nothing is read.
    const _KLINEDATA* before = m_BarIndex > 0 ? bar - 1 : nullptr;
    int n = 10;
    for (double v : {bar->Open, bar->High, bar->Low, bar->Close}) {
        // After a close of 10 a price of 10 counts as a rise and 9.9 as a fall. The negated test
        // also sends a NaN on either side to the fall colour; the first bar, with nothing before
        // it, uses the rise colour.
        const COLORREF c = before && !(before->Close <= v) ? colour(Fall) : colour(Rise);
        w.row(text(n++), v >= 0 ? price(v) : u"--", c);
    }
    // The change and its percentage are tested for NaN separately, so one can show "--" beside a
    // real value of the other.
    const std::u16string percent =
        u"(" + (std::isnan(m_ChangePct) ? u"--%" : formatText(u"%.2f%%", m_ChangePct)) + u")";
    if (std::isnan(m_Change))
        w.row(text(27), u"--" + percent, colour(Even));
    else
        w.row(text(27), (m_Change >= 0 ? u"+" : u"") + price(m_Change) + percent,
              m_Change >= 0 ? colour(Rise) : colour(Fall));
    if (m_NotIndex) {
        // The format of text 5 takes %d, so the volume is passed as a 32-bit integer.
        const int32_t volume = int32_t(bar->Volume);
        w.row(volume >= 0 ? formatText(text(5).c_str(), volume) : text(14) + u"--", u"", colour(VolumeColour));
    }
    const double amount = bar->Amount;
    // The amount needs more than its own value: a missing volume, or a unit of 0 on something that
    // is not an index, also turns the row into "--".
    if (std::isnan(amount) || amount < 0 || bar->Volume == kMissingVolume || (m_NotIndex && m_Unit == 0)) {
        w.row(text(15), u"--", colour(VolumeColour));
        return;
    }
    // For an index the amount is multiplied by 1000, except in cycle mode 5.
    const double v = !m_NotIndex && m_CycleMode != 5 ? amount * 1000 : amount;
    std::u16string value;
    if (v / 100000000 >= 1)
        value = formatText(text(16).c_str(), v / 100000000);
    else if (amount / 10000 >= 1)
        value = formatText(text(6).c_str(), v / 10000);
    else
        value = formatText(text(7).c_str(), v);
    w.row(value, u"", colour(VolumeColour));
}

void DrawDataDlg::ShowTickData(_HISDATA* minute, KtNumberFormat* format)
{
    if (!minute)
        return;
    const std::time_t start = static_cast<std::time_t>(minute->Time);
    std::tm local{};
    // A time that cannot be converted returns before a Writer exists, so the window keeps what it
    // showed.
    if (minute->Time < 0 || !localtime_r(&start, &local))
        return;
    m_PriceFormat = format;
    Writer w(*this);
    // Every minute shows its time, midnight's too: a night session's 00:00 minute is a minute
    // of the day like any other, and the chart's time strip names it.
    w.row(text(9), FormatBarTime(minute->Time), colour(Plain));
    _HISDATA& m = *minute;
    // A minute with only a close gets it as open, high and low too. This writes into the caller's
    // own record, so the filled values remain there after the call.
    if (!std::isnan(m.Close) && std::isnan(m.Open))
        m.Open = m.High = m.Low = m.Close;
    // The minute before is read only inside the day, after its first minute.
    const _HISDATA* before = m_DayStart != 0 && m.Time > m_DayStart ? minute - 1 : nullptr;
    tickPrices(w, m, before);
    tickVolumes(w, m);
    pivots(w);
}

void DrawDataDlg::tickPrices(Writer& w, _HISDATA& m, const _HISDATA* before)
{
    // Without quote fields the limits are NaN; comparisons with NaN are false, so no price gets a
    // box.
    const double lower = m_TickAux ? m_TickAux->GetData(LowerLimit) : std::nan("");
    const double upper = m_TickAux ? m_TickAux->GetData(UpperLimit) : std::nan("");
    // A NaN on either side fails both tests and ends in the even colour.
    const auto compare = [this](double base, double v) {
        return base < v ? colour(Rise) : base > v ? colour(Fall) : colour(Even);
    };
    int n = 10;
    for (double v : {m.Open, m.High, m.Low, m.Close}) {
        const int label = n++;
        if (std::isnan(v)) {
            w.row(text(label), u"--", colour(Plain));
            continue;
        }
        // The close is compared with the minute's own open, the other three with the close of the
        // minute before. Without such a minute they take the rise colour.
        COLORREF c = label == 13 ? compare(m.Open, m.Close) : before ? compare(before->Close, v) : colour(Rise);
        std::optional<COLORREF> box;
        // A price at or beyond a limit gets a coloured box and plain text. The upper limit is
        // tested second, so it wins if both hold.
        if (lower >= v)
            box = colour(Fall), c = colour(Plain);
        if (upper <= v)
            box = colour(Rise), c = colour(Plain);
        w.row(text(label), price(v), c, box);
    }
}

void DrawDataDlg::tickVolumes(Writer& w, const _HISDATA& m)
{
    // Index volumes are scaled by 1000: a previous volume of 15000 becomes 15000000 and shows as
    // 1500.00×10K.
    const double scale = m_NotIndex ? 1 : 1000;
    const double b = m_TickAux ? m_TickAux->GetData(PrevVolume) * scale : std::nan("");
    // Written as a negation so that NaN, the value without quote fields, is caught along with
    // negative numbers.
    if (!(b >= 0))
        w.row(text(22), u"--", colour(Plain));
    else if (b / 100000000 >= 1)
        w.row(formatText(text(30).c_str(), b / 100000000), u"", colour(Plain));
    else if (b / 10000 >= 1)
        w.row(formatText(text(25).c_str(), b / 10000), u"", colour(Plain));
    else
        w.row(text(22), formatText(u"%lld", (long long)b), colour(Plain));
    w.row(text(23), price(m_TickAux ? m_TickAux->GetData(RefPrice) : std::nan("")), colour(Plain));
    w.row(text(24), price(m_Average), colour(Plain));
    // A missing volume counts as 0 here instead of showing "--".
    const double v = (m.Volume == kMissingVolume ? 0.0 : double(m.Volume)) * scale;
    w.pair(text(28) + volumeText(v), u"/" + volumeText(m_TotalVol), colour(Plain));
}

void DrawDataDlg::pivots(Writer& w)
{
    const double c = m_TickAux ? m_TickAux->GetData(RefPrice) : std::nan("");
    double h = m_TickAux ? m_TickAux->GetData(PrevHigh) : std::nan("");
    double l = m_TickAux ? m_TickAux->GetData(PrevLow) : std::nan("");
    // A missing high or low falls back to the reference price. With both missing the five levels
    // all equal that price.
    if (std::isnan(h))
        h = c;
    if (std::isnan(l))
        l = c;
    // With h = 11, l = 9 and c = 10.5 this is (20 + 21) / 4 = 10.25, and the rows below read
    // 12.25, 11.5, 10.25, 8.25 and 9.5.
    const double cdp = (h + l + 2 * c) / 4;
    const std::pair<int, double> rows[] = {
        {18, cdp + (h - l)}, {20, 2 * cdp - l}, {17, cdp}, {19, cdp - (h - l)}, {21, 2 * cdp - h},
    };
    for (const auto& [label, value] : rows)
        w.row(text(label), price(value), colour(Even));
}

} // namespace plotrix
