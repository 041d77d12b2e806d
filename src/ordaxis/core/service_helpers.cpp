/*
 * Supports the order windows with window placement, number text, cell drawing, a margin query over
 * HTTP, and the reading of combo boxes and variants. Placement is a pair: saving writes a
 * rectangle, frame size and flags to the registry, and restoring reads the same names back. The
 * margin query runs in one line from download through the answer file to the parsed value, and a
 * failed step ends it. The functions keep no variables between calls; what lasts is in the
 * registry, the answer file and the objects passed in.
 */
#include "ordaxis/core/service_helpers.h"

#include "quonda/drivers/aux_drivers.h"

#include "ordaxis/core/order_checks.h"

#include "basic/numberformat.h"

#include "ordaxis/core/ordaxis_ctrl.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace ordaxis {

namespace {

std::u16string placementKey(std::u16string_view name)
{
    std::u16string key = u"Order\\DlgSize\\";
    key += name;
    return key;
}

// The window rectangle as left, top, right, bottom (right and bottom exclusive).
struct StoredRect {
    std::int32_t left, top, right, bottom;
};
// The struct is written to and read from the registry as raw bytes, so its size and field order
// are the stored format.
static_assert(sizeof(StoredRect) == 16);

// One shared pixel with any screen is enough. A rectangle left on a monitor that is gone fails the
// test, and the window then keeps its current place.
bool touchesScreen(const QRect& rect)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* s) { return s->geometry().intersects(rect); });
}

// Commas at reversed positions start+4, start+8, ... (five at most), inside the text and not
// onto a '-'.
std::u16string insertSeparators(std::u16string_view text, std::ptrdiff_t start)
{
    // Reversing lets the groups be counted from the right. The step is 4 because each comma
    // already put in takes a place beside its three digits: "1234567" with start -1 becomes
    // "7654321", gets commas at 3 and 7 ("765,432,1") and turns back into "1,234,567".
    std::u16string reversed(text.rbegin(), text.rend());
    for (int i = 1; i <= 5; ++i) {
        const std::ptrdiff_t at = start + 4 * i;
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(reversed.size()))
            continue;
        // Without this, "-123" would become "-,123": its reversed text "321-" has the sign at
        // position 3.
        if (reversed[static_cast<std::size_t>(at)] == u'-')
            continue;
        reversed.insert(static_cast<std::size_t>(at), 1, u',');
    }
    return {reversed.rbegin(), reversed.rend()};
}

std::ptrdiff_t reversedPosition(std::u16string_view text, std::size_t forward)
{
    return static_cast<std::ptrdiff_t>(text.size() - 1 - forward);
}

// The reversed position of the first '.' of the reversed text (the text's last '.'), or -1.
std::ptrdiff_t reversedDot(std::u16string_view text)
{
    const std::size_t dot = text.rfind(u'.');
    return dot == std::u16string_view::npos ? -1 : reversedPosition(text, dot);
}

// A nonzero integer value at the start of the text (blanks allowed before it, as atoi reads).
bool hasNonzeroValue(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // from_chars takes a minus sign but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Reading stops at the first character that is no digit, so "1200.50" counts as 1200 and
    // "0.50" as zero. Text without a number and a value too large for long long count as having no
    // value.
    return ec == std::errc() && value != 0;
}

// Looks at the first occurrence of the key only, and cuts the entry at the next ';' before
// searching for '=', so a key without a value cannot pick up that of the next entry. From
// "cogtamt=1200;x=1" the result is "1200", copied as text. The result is left alone on failure.
bool readKey(std::string_view answer, std::string_view key, std::string& result)
{
    const std::size_t at = answer.find(key);
    if (at == std::string_view::npos)
        return false;
    std::string_view part = answer.substr(at);
    part = part.substr(0, part.find(';'));
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos)
        return false;
    const std::string_view value = part.substr(eq + 1);
    if (!hasNonzeroValue(value))
        return false;
    result.assign(value);
    return true;
}

} // namespace

void SaveDlgPlacement(QWidget* window, std::u16string_view name)
{
    if (window == nullptr)
        return;
    KtRegistry reg;
    if (!reg.Open(placementKey(name)))
        return;
    const QRect r = window->frameGeometry();
    // Right and bottom are computed from the size because QRect::right() and bottom() lie one
    // pixel inside the exclusive edge.
    const StoredRect stored{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    reg.WriteBinary(u"Size", &stored, sizeof stored);
    // The frame's share of that rectangle, for a restore before the window has a frame.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    reg.WriteInt(u"FrameWidth", frame.width());
    reg.WriteInt(u"FrameHeight", frame.height());
    reg.WriteInt(u"Zoomed", window->isMaximized() ? 1 : 0);
    reg.WriteInt(u"Iconic", window->isMinimized() ? 1 : 0);
    // Always stored as 0, so a restore from these values ends with the window hidden.
    reg.WriteInt(u"Visible", 0);
}

void RestoreDlgPlacement(QWidget* window, std::u16string_view name)
{
    if (window == nullptr)
        return;
    KtRegistry reg;
    if (!reg.Open(placementKey(name)))
        return;
    StoredRect stored{};
    if (reg.ReadBinary(u"Size", &stored, sizeof stored)) {
        const QRect rect(QPoint(stored.left, stored.top), QSize(stored.right - stored.left, stored.bottom - stored.top));
        // A rectangle without positive width and height, such as one of all zeros, is passed over;
        // the flags below are still applied.
        if (rect.isValid() && touchesScreen(rect)) {
            // The stored rectangle includes the frame; the widget's own geometry does not. A
            // window not yet shown has no frame: the one it had when it was stored stands in
            // (taking the whole rectangle would grow the window by its title bar every time).
            QSize frame = window->frameGeometry().size() - window->geometry().size();
            std::int32_t frameWidth = 0, frameHeight = 0;
            // The stored frame is used only if the window has none of its own and both values are
            // present, not negative and smaller than the rectangle, so that the subtraction below
            // leaves a real size.
            if (frame.isNull() && reg.ReadInt(u"FrameWidth", frameWidth) && reg.ReadInt(u"FrameHeight", frameHeight)
                && frameWidth >= 0 && frameHeight >= 0 && frameWidth < rect.width() && frameHeight < rect.height())
                frame = QSize(frameWidth, frameHeight);
            // move places the outer frame while resize sets the inner area, so only the size is
            // reduced: 800 x 600 with a frame of 16 x 39 gives 784 x 561.
            window->move(rect.topLeft());
            window->resize((rect.size() - frame).expandedTo(QSize(1, 1)));
        }
    }
    std::int32_t zoomed = 0;
    // Comes after move and resize, so the restored rectangle is the one the window returns to when
    // it is no longer maximized.
    if (reg.ReadInt(u"Zoomed", zoomed) && zoomed != 0)
        window->showMaximized();
    std::int32_t visible = 0;
    if (reg.ReadInt(u"Visible", visible))
        window->setVisible(visible != 0);
}

// Groups the digits left of the last '.'; without one, and without a '/', those left of the last
// blank; otherwise from the end of the text. "1234.56" becomes "1,234.56" and "12345 67" becomes
// "12,345 67".
std::u16string AddThousandSep(std::u16string_view text)
{
    const bool hasDot = text.find(u'.') != std::u16string_view::npos;
    const bool hasSlash = text.find(u'/') != std::u16string_view::npos;
    std::ptrdiff_t start = -1;
    if (hasDot) {
        start = reversedDot(text);
    } else if (!hasSlash) {
        const std::size_t blank = text.rfind(u' ');
        if (blank != std::u16string_view::npos)
            start = reversedPosition(text, blank);
    }
    return insertSeparators(text, start);
}

// Unlike AddThousandSep, gives a blank no special role: text without a '.' is grouped from its
// end.
std::u16string AddThousandSep2(std::u16string_view text)
{
    return insertSeparators(text, reversedDot(text));
}

std::u16string FormatNumber(int decimals, std::u16string_view number)
{
    return FormatNumberGrouped(decimals, 3, number);
}

// Lowers the font one unit at a time until the text fits or the size reaches 1; it never enlarges
// it. The caller's font object keeps the reduced size, while the painter gets its earlier font
// back.
void FitFontToRect(const QRect& rect, QFont& font, QPainter& painter, const QString& text, int flags)
{
    const QFont remembered = painter.font();
    // A font set in points reports a pixel size of -1, so this picks the unit that is really in
    // use and keeps to it.
    const bool byPixels = font.pixelSize() > 0;
    for (;;) {
        // Measured without word wrap, so lines break only where the text itself breaks them; the
        // drawing below still uses the caller's flags.
        const QSize extent = QFontMetrics(font).size(flags & ~Qt::TextWordWrap, text);
        const bool tooBig = extent.width() > rect.width() - 1 || extent.height() > rect.height() - 1;
        const int size = byPixels ? font.pixelSize() : font.pointSize();
        if (!tooBig || size <= 1)
            break;
        if (byPixels)
            font.setPixelSize(size - 1);
        else
            font.setPointSize(size - 1);
    }
    painter.setFont(font);
    painter.drawText(rect, flags, text);
    painter.setFont(remembered);
}

void DrawCellButton(QWidget* window, QPainter& painter, const QString& text, const QRect& rect, bool pressed)
{
    QStyle* style = window != nullptr ? window->style() : nullptr;
    const QPalette palette = window != nullptr ? window->palette() : QPalette();
    // Painted first so that the cell has a button background even without a window, when there is
    // no style to draw the bevel.
    painter.fillRect(rect, palette.color(QPalette::Button));
    if (style != nullptr) {
        QStyleOptionButton option;
        if (window != nullptr)
            option.initFrom(window);
        // initFrom fills in the whole widget's rectangle and state, so both are replaced by those
        // of the cell afterwards.
        option.rect = rect;
        option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, window);
    }
    painter.setPen(palette.color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

bool ReadMarginAnswer(std::string_view answer, std::string& result)
{
    // The second key is tried when the first is absent or zero: "optpremium=0;cogtamt=1200" gives
    // "1200".
    return readKey(answer, "optpremium", result) || readKey(answer, "cogtamt", result);
}

// Here true means that a key with '=' was found, not that its value is nonzero. For
// "optpremium=0;cogtamt=0" the name ends as "cogtamt", the value stays as the caller passed it,
// and the result is true. A nonzero value ends the search at once.
bool ReadMarginAnswer(std::string_view answer, std::string& name, std::string& value)
{
    bool named = false;
    for (std::string_view key : {std::string_view("optpremium"), std::string_view("cogtamt")}) {
        const std::size_t at = answer.find(key);
        if (at == std::string_view::npos)
            continue;
        std::string_view entry = answer.substr(at);
        entry = entry.substr(0, entry.find(';'));
        const std::size_t eq = entry.find('=');
        if (eq == std::string_view::npos)
            continue;
        name.assign(entry.substr(0, eq));
        named = true;
        if (hasNonzeroValue(entry.substr(eq + 1))) {
            value.assign(entry.substr(eq + 1));
            return true;
        }
    }
    return named;
}

bool ReadBoundedAnswer(QNetworkReply* reply, QByteArray& body)
{
    // Asks for one byte more than the limit allows, since that extra byte is what tells an answer
    // that is too long from one that just fits.
    body += reply->read(kMarginAnswerLimit + 1 - body.size());
    if (body.size() <= kMarginAnswerLimit)
        return true;
    reply->abort();
    return false;
}

bool StoreMarginAnswer(const std::string& answerFile, const QByteArray& body)
{
    const QString path = QString::fromStdString(answerFile);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves an earlier answer file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        qWarning("margin query: cannot write %s", qUtf8Printable(path));
        return false;
    }
    return true;
}

// Blocks the caller until the answer is in, the time is up or the request fails. The whole answer
// is stored before it is parsed, so the file is also written when no value is found in it and the
// function returns false.
bool GetMarginFromUrl(std::string& result, const std::string& answerFile, std::u16string_view url, int timeoutMs)
{
    const QUrl address(QString::fromUtf16(url.data(), static_cast<qsizetype>(url.size())));
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning("margin query: refused a non-web address");
        return false;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    // The answer is read as it comes, never beyond kMarginAnswerLimit bytes.
    QByteArray body;
    bool bounded = true;
    // Once the limit has been passed, bounded stays false and later data is not read.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] { bounded = bounded && ReadBoundedAnswer(reply, body); });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Limits the whole wait: the transfer timeout above starts again whenever data moves, so a
    // slow trickle could outlast it.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit finished again, and the loop would wait for
    // the timer. User input is held back meanwhile, but timers and other events still run, so
    // other code can be entered during the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Reached when the timer ended the wait; abort sets an error on the reply, so the check below
    // takes the timeout for a failure.
    if (!reply->isFinished())
        reply->abort();
    bool ok = bounded && reply->error() == QNetworkReply::NoError;
    // Collects bytes that arrived after the last readyRead was handled, under the same limit.
    if (ok)
        ok = ReadBoundedAnswer(reply, body);
    if (!ok)
        qWarning("margin query failed: %s", bounded ? qUtf8Printable(reply->errorString()) : "answer too long");
    // Deleted only after errorString has been used, and while body and bounded, which the
    // readyRead handler refers to, still exist.
    delete reply;
    if (!ok || !StoreMarginAnswer(answerFile, body))
        return false;
    if (body.isEmpty())
        return false;
    return ReadMarginAnswer(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), result);
}

bool GetMarginFromUrl(std::string& result, const COrdaxisCtrl& control, std::u16string_view url)
{
    return GetMarginFromUrl(result, control.dataRoot() + "Order/QuickSym/URL.txt", url);
}

std::int32_t LinkChecksumWeight()
{
    std::int32_t weight = 0;
    // Read from the registry at each call, so a changed weight takes effect at the next checksum;
    // a stored 0 is used as it is.
    return KtRegistry(u"Order\\Link").ReadInt(u"ChksumWeight", weight) ? weight : kLinkChecksumFactor;
}

std::u16string MakeLinkChksum(std::u16string_view text)
{
    std::uint32_t sum = 0;
    for (char16_t unit : text)
        sum += unit;
    // Sum and product are unsigned so that overflow wraps modulo 2^32 instead of being undefined.
    // The signed result can therefore be negative and its text begin with '-'. With weight 10,
    // "AB" gives (65 + 66) * 10, hence "1310".
    const auto value = static_cast<std::int32_t>(sum * static_cast<std::uint32_t>(LinkChecksumWeight()));
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

int FindComboText(const QComboBox* combo)
{
    if (combo == nullptr)
        return -1;
    const QString own = combo->currentText().left(199);
    for (int i = 0; i < combo->count(); ++i) {
        // The item has to begin with the typed text, and the first such item wins. Empty text is a
        // prefix of everything, so it finds item 0 of a filled list.
        if (combo->itemText(i).startsWith(own, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

std::int64_t ReportedCommodity(platform::Dispatch* quoteSite, std::uint16_t mExch, std::uint16_t sExch,
                               std::u16string_view symbol)
{
    if (!quoteSite)
        return 0;
    const std::u16string code(symbol);
    const std::int64_t exact = quonda::QuoteCtrlGetHInfo(quoteSite, mExch, sExch, code);
    // Zero counts as no answer: the code is then asked for again with 0xFFFF as sExch, unless that
    // was the value just tried.
    return exact != 0 || sExch == 0xFFFF ? exact : quonda::QuoteCtrlGetHInfo(quoteSite, mExch, 0xFFFF, code);
}

// Stricter than FindComboText: the typed text must equal the whole item or its first word. "txf"
// finds "TXF Index" but not "TXFA Index", and blank text finds nothing.
int FindComboItem(const QComboBox* combo)
{
    if (combo == nullptr)
        return -1;
    const QString own = combo->currentText().trimmed();
    if (own.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.compare(own, Qt::CaseInsensitive) == 0 ||
            item.section(QLatin1Char(' '), 0, 0).compare(own, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::int64_t TypedQuantity(const QString& text)
{
    std::int64_t lots = 0;
    return ReadLots(text.toStdU16String(), lots) ? lots : 0;
}

// Looks at floating-point variants only: 2.5 has a fraction, 2.0 has none, and infinity, NaN and
// other types answer false.
bool HasFraction(const platform::Variant& value)
{
    if (value.type() != platform::VT_R4 && value.type() != platform::VT_R8)
        return false;
    const double d = value.toDouble();
    return std::isfinite(d) && d != std::trunc(d);
}

std::int64_t WholeQuantity(const platform::Variant& value)
{
    // A fractional quantity becomes 0 rather than being rounded to a number nobody entered.
    return HasFraction(value) ? 0 : value.toInt64();
}

// Returns 1 with a terminated text in the buffer, or 0 with the buffer untouched. An empty variant
// succeeds with an empty text.
int VariantToUpperText(const platform::Variant& value, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::u16string text;
    switch (value.type()) {
    case platform::VT_EMPTY:
        break;
    case platform::VT_BSTR:
        text = value.toBstr();
        break;
    case platform::VT_BOOL:
        text = value.toBool() ? u"True" : u"False";
        break;
    case platform::VT_R4:
    case platform::VT_R8: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return 0;
        // Limited to the digits each type holds reliably, so a float of 0.1 reads "0.1" and not
        // "0.100000001".
        text = QString::number(d, 'g', value.type() == platform::VT_R4 ? 7 : 15).toStdU16String();
        break;
    }
    default: {
        bool ok = false;
        const std::int64_t n = value.toInt64(&ok);
        // These types are refused even if toInt64 reports success for them, so no object, date,
        // null or array is passed off as a number.
        if (!ok || value.type() == platform::VT_DISPATCH || value.type() == platform::VT_DATE ||
            value.type() == platform::VT_NULL || value.isArray())
            return 0;
        // An unsigned 64-bit value above the signed range comes back negative from toInt64; the
        // cast restores it before printing.
        const std::string digits = value.type() == platform::VT_UI8 ? std::to_string(static_cast<std::uint64_t>(n))
                                                                     : std::to_string(n);
        text.assign(digits.begin(), digits.end());
        break;
    }
    }
    // Only ASCII letters change case: upper-casing the narrow bytes could change the trail
    // byte of a double-byte character.
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    }
    const std::string narrow = platform::toNarrow(text);
    // The limit counts bytes of the narrow text, not characters, and keeps one for the terminator;
    // longer text is cut and still returns 1.
    const std::size_t n = std::min(narrow.size(), size - 1);
    std::memcpy(buffer, narrow.data(), n);
    buffer[n] = '\0';
    return 1;
}

} // namespace ordaxis
