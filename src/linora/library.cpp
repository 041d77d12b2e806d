/*
 * Holds one current line record and the defaults for new ones, and runs a record's life: create or
 * load it, draw it, delete it. The record's type picks its size and layout, and its ready byte
 * tells whether its ids refer to objects in this process's table. Records made here come from
 * calloc with their defaults or stored bytes filled in first; only then are the drawing objects
 * built from those fields. Drawing goes to paintLine, and deleting releases the objects before the
 * memory.
 */
#include "linora/library.h"

#include "linora/handles.h"
#include "linora/painters.h"

#include "basic/langtext.h"
#include "basic/langtext_rows.h"
#include "platform/language.h"
#include "platform/logfont.h"

#include <QFontMetrics>
#include <QString>

#include <cstdlib>
#include <cstring>

namespace linora {

namespace {

// Not owned: installed dialogs must stay alive until another pointer, or null for the library's
// own, replaces them.
LineDialogs* g_dialogs = nullptr;

// Tool names by index, and the default text of a new label.
KtLangText& toolNames()
{
    static KtLangText table;
    // The initializer of this static runs once, on the first call, and fills the table. Row order
    // matters: row n names the tool of type n + 1.
    static const bool filled = [] {
        KtFillTexts(table, {{u"Text", u"文字工具", u"文字工具"},
                            {u"Section line", u"线段", u"線段"},
                            {u"Straight line", u"直线", u"直線"},
                            {u"Trend line", u"射线", u"射線"},
                            {u"Arrow line", u"箭头线", u"箭頭線"},
                            {u"Parallel line", u"单平行线", u"單平行線"},
                            {u"Double parallel", u"双平行线", u"雙平行線"},
                            {u"Gann Fan", u"江恩线", u"江恩線"},
                            {u"Fibonacci line", u"黄金分割线", u"黃金分割線"}});
        return true;
    }();
    (void)filled;
    return table;
}

KtLangText& defaultTexts()
{
    static KtLangText table;
    static const bool filled = [] {
        KtFillTexts(table, {{u"Click to change the text", u"点击可改变文字", u"點擊可改變文字"}});
        return true;
    }();
    (void)filled;
    return table;
}

// The text of the user's interface language as it is now, else the English one.
const char16_t* uiText(KtLangText& table, int n)
{
    // The language is asked for on every call, so a changed setting shows in the next name
    // fetched.
    if (const char16_t* text = table.GetTextOf(platform::userUiLanguage(), n))
        return text;
    return table.GetTextOf(platform::kLangEnglish, n);
}

// A null record counts as type 0, whose record size is 0, so callers need only test the size.
std::uint32_t typeOf(const void* record)
{
    return record ? static_cast<const LineHeader*>(record)->type : 0;
}

} // namespace

void setLineDialogs(LineDialogs* dialogs)
{
    g_dialogs = dialogs;
}

LineDialogs* lineDialogs()
{
    return g_dialogs ? g_dialogs : ownLineDialogs();
}

// Overwrites the id slots without releasing what they name, so it is meant for a record whose
// ready byte is 0. The ids in a stored record come from another process and must not be removed
// here.
void createResources(void* record)
{
    auto* h = static_cast<LineHeader*>(record);
    Handles& handles = Handles::process();
    if (h->type == kText) {
        auto* t = static_cast<TextLine*>(record);
        const QFont font = platform::toQFont(t->font);
        t->hFont = handles.add(font);
        const QFontMetrics metrics(font);
        const QString text = QString::fromUtf16(t->text);
        // The label's extent is measured once from its text and font; both must be filled in
        // before this call.
        t->extentCx = metrics.horizontalAdvance(text);
        t->extentCy = metrics.height();
        t->focusX = t->focusY = -1;
        t->hDc = t->hBitmap = 0;
    } else {
        auto* l = static_cast<Line*>(record);
        l->hPen = handles.add(Pen{l->color, l->width});
        // A loaded record can still carry the coordinates of its last rubber band; -1 marks that
        // nothing is on screen to be erased.
        std::fill(std::begin(l->rb), std::end(l->rb), -1);
        l->grabX = l->grabY = kNotGrabbed;
        if (h->type == kParallel || h->type == kDoubleParallel) {
            auto* p = static_cast<ParallelLine*>(record);
            std::fill(std::begin(p->rb2), std::end(p->rb2), -1);
            std::fill(std::begin(p->rb3), std::end(p->rb3), -1);
            p->hWork = 0;
        } else if (h->type == kGannFan) {
            auto* g = static_cast<GannLine*>(record);
            std::fill(std::begin(g->ends), std::end(g->ends), -1);
            g->hWork = 0;
        } else if (h->type == kFibonacci) {
            auto* f = static_cast<FibonacciLine*>(record);
            std::fill(std::begin(f->rb100), std::end(f->rb100), -1);
            std::fill(std::begin(f->levelRb), std::end(f->levelRb), -1);
            f->hWork = 0;
        }
    }
    h->hRgn = 0;
    h->ready = 1;
}

// Handles::remove ignores 0 and ids no longer in use, so a record that was never painted or has no
// working region passes through without special cases.
void releaseResources(void* record)
{
    auto* h = static_cast<LineHeader*>(record);
    Handles& handles = Handles::process();
    handles.remove(h->hRgn);
    h->hRgn = 0;
    switch (h->type) {
    case kText: {
        auto* t = static_cast<TextLine*>(record);
        handles.remove(t->hFont);
        t->hFont = 0;
        break;
    }
    case kParallel:
    // Parallel lines give up their working region first, then fall through to the pen that every
    // type except text has.
    case kDoubleParallel: handles.remove(static_cast<ParallelLine*>(record)->hWork); [[fallthrough]];
    default: {
        auto* l = static_cast<Line*>(record);
        handles.remove(l->hPen);
        l->hPen = 0;
        break;
    }
    }
    // Gann and Fibonacci records took the default branch above for their pen. Their working
    // regions are released here, each through its own type, because the slot lies at a different
    // offset in the two layouts.
    if (h->type == kGannFan)
        handles.remove(static_cast<GannLine*>(record)->hWork);
    if (h->type == kFibonacci)
        handles.remove(static_cast<FibonacciLine*>(record)->hWork);
    h->ready = 0;
}

Library& Library::instance()
{
    static Library library;
    return library;
}

Library::Library()
{
    defaults_.font.lfHeight = 16;
    defaults_.font.lfWeight = 400;
    defaults_.font.lfCharSet = 100;
    platform::setFaceName(defaults_.font, QStringLiteral("arial"));
}

const char16_t* Library::getLineName(int index)
{
    if (index < 0 || index >= getCount())
        return nullptr;
    return uiText(toolNames(), index);
}

// A record of unknown type leaves nothing current, unlike setInfo, which keeps the pointer with
// size 0.
void Library::makeCurrent(void* record)
{
    current_ = record;
    size_ = recordSize(typeOf(record));
    if (size_ == 0) {
        current_ = nullptr;
        return;
    }
    if (static_cast<LineHeader*>(record)->ready == 0)
        createResources(record);
}

// With size 0 getInfo still returns the caller's pointer, but drawLine and deleteLine leave the
// record alone. A record that may later reach deleteLine must come from malloc or calloc, since it
// is freed there.
void Library::setInfo(void* record)
{
    current_ = record;
    size_ = recordSize(typeOf(record));
    if (record && size_ != 0 && static_cast<LineHeader*>(record)->ready == 0)
        createResources(record);
}

int Library::drawLine(DrawContext* context)
{
    if (!current_ || size_ == 0 || !context || !context->bars || context->count <= 0 || !context->dc)
        return -1;
    return paintLine(*context, current_);
}

// Returns a heap copy that becomes the current line; the stored block stays the caller's, though
// its region id and ready byte are cleared.
void* Library::initDrawRes(void* stored)
{
    const std::int32_t size = recordSize(typeOf(stored));
    if (size == 0)
        return nullptr;
    auto* h = static_cast<LineHeader*>(stored);
    h->hRgn = 0;
    // Clearing ready before the copy makes makeCurrent build new objects instead of trusting ids
    // saved by another process.
    h->ready = 0;
    void* record = std::calloc(1, std::size_t(size));
    std::memcpy(record, stored, std::size_t(size));
    makeCurrent(record);
    return record;
}

void Library::createLine(int index)
{
    if (index < 0 || index >= getCount())
        return;
    const std::uint32_t type = std::uint32_t(index + 1);
    void* record = std::calloc(1, std::size_t(recordSize(type)));
    auto* h = static_cast<LineHeader*>(record);
    h->type = type;
    h->state = kPlacing;
    if (type == kText) {
        auto* t = static_cast<TextLine*>(record);
        t->font = defaults_.font;
        t->textColor = defaults_.textColor;
        const std::u16string_view text = uiText(defaultTexts(), 0);
        // At most 49 of the 50 characters are copied, so the zero from calloc always ends the
        // text. The English default has 24 characters and copies 48 bytes.
        const std::size_t n = std::min<std::size_t>(text.size(), 49);
        std::memcpy(t->text, text.data(), n * sizeof(char16_t));
    } else {
        auto* l = static_cast<Line*>(record);
        l->color = defaults_.color;
        l->width = defaults_.width;
    }
    // Comes last because the pen or font is built from the defaults just stored.
    makeCurrent(record);
}

void Library::deleteLine()
{
    if (current_ && size_ != 0) {
        releaseResources(current_);
        std::free(current_);
    }
    current_ = nullptr;
    size_ = 0;
}

// Changes only lines created afterwards; existing records carry their own width and colour.
void Library::setWidthCol(std::int32_t width, COLORREF color)
{
    defaults_.width = width;
    defaults_.color = color;
}

void Library::getWidthCol(std::int32_t* width, COLORREF* color) const
{
    if (width)
        *width = defaults_.width;
    if (color)
        *color = defaults_.color;
}

void Library::setFont(const platform::LOGFONTW& font, COLORREF color)
{
    defaults_.font = font;
    defaults_.textColor = color;
}

void Library::getFont(platform::LOGFONTW* font, COLORREF* color) const
{
    if (font)
        *font = defaults_.font;
    if (color)
        *color = defaults_.textColor;
}

void Library::setTypeCol(std::uint8_t kind, COLORREF color)
{
    defaults_.colorKind = kind;
    defaults_.background = color;
}

COLORREF Library::labelColor(COLORREF color) const
{
    // Brightness in thousandths of a level (0 to 255,000), weighted as the eye sees red, green
    // and blue; labels closer than about a fifth of the range to the background are unreadable.
    constexpr int kLeastDifference = 48 * 1000;
    const auto brightness = [](COLORREF c) {
        return 299 * int(c & 0xFF) + 587 * int((c >> 8) & 0xFF) + 114 * int((c >> 16) & 0xFF);
    };
    color &= 0xFFFFFFu;
    const COLORREF background = defaults_.background & 0xFFFFFFu;
    // Yellow on white: 886 x 255 = 225,930 against 255,000 differs by 29,070, below 48,000, so the
    // label turns black, the inverse of white.
    return std::abs(brightness(color) - brightness(background)) < kLeastDifference ? background ^ 0xFFFFFFu : color;
}

COLORREF Library::rubberBandColor(COLORREF lineColor) const
{
    if (defaults_.colorKind == 0)
        return lineColor;
    return (lineColor ^ defaults_.background ^ 0xFFFFFFu) & 0xFFFFFFu;
}

} // namespace linora
