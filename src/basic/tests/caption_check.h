#pragma once
// What a trader reads on a window, checked the same way by every window test: buttons that show
// nothing, captions their control cuts, captions in Chinese in the English interface, and
// captions one language has where another shows none. A caption is a control's fixed text: a
// button's, a label's, a group box's or a tab's, a column header, a menu's and its items, the
// window's title. The rows of lists and the contents of edit boxes are data and are not read.
// Header-only, so that a component's tests use it without linking more than the window itself.

#include "basic/controls/kt_headerctrl.h"
#include "basic/controls/wn_button.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace captioncheck {

inline bool hasHan(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF; });
}

// One caption on a window: where it sits (the class and object names of its control, with the
// section or item), its text, the width the text has and the width it needs (0, 0 where the
// control cannot cut it).
struct Caption {
    std::string where;
    QString text;
    int room = 0;
    int needed = 0;
};

namespace detail {

// A control's place: its class and name, then the class and rank among its siblings of each
// widget from the window down, so that the same control has the same place in every language.
inline std::string nameOf(const QObject& o)
{
    std::string path;
    for (const QObject* at = &o; at && at->parent() && !(at->isWidgetType() && static_cast<const QWidget*>(at)->isWindow());
         at = at->parent()) {
        int rank = 0;
        for (const QObject* sibling : at->parent()->children()) {
            if (sibling == at)
                break;
            rank += sibling->metaObject() == at->metaObject();
        }
        path = "/" + std::string(at->metaObject()->className()) + "#" + std::to_string(rank) + path;
    }
    return std::string(o.metaObject()->className()) + (o.objectName().isEmpty() ? "" : " " + o.objectName().toStdString()) +
           " [" + path.substr(path.empty() ? 0 : 1) + "]";
}

inline int longestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline QString plain(QString text)
{
    // A mnemonic's '&' is not drawn; "&&" draws one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

inline void addButton(const QAbstractButton& b, std::vector<Caption>& out)
{
    const QString text = plain(b.text());
    Caption c{nameOf(b), text};
    if (text.isEmpty()) {
        out.push_back(c);
        return;
    }
    if (const auto* drawn = qobject_cast<const basic::WnButton*>(&b)) {
        if (drawn->hasBitmap())
            return;   // the picture carries the caption
        c.room = drawn->kind() == basic::WnButton::PushButton ? drawn->width() : drawn->width() - drawn->boxWidth() - 3;
        c.needed = b.fontMetrics().horizontalAdvance(text);
    } else if (qobject_cast<const QRadioButton*>(&b) || qobject_cast<const QCheckBox*>(&b)) {
        c.room = b.width();
        c.needed = b.sizeHint().width();
    } else if (const auto* tool = qobject_cast<const QToolButton*>(&b);
               !tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly || b.icon().isNull()) {
        c.room = b.width();
        c.needed = b.fontMetrics().horizontalAdvance(text) + (b.icon().isNull() ? 0 : b.iconSize().width());
    }
    out.push_back(c);
}

inline void addLabel(const QLabel& l, std::vector<Caption>& out)
{
    if (l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text())))
        return;   // formatted text lays itself out
    // A label naming a field draws its mnemonic's '&' as an underline.
    const QString text = l.buddy() ? plain(l.text()) : l.text();
    Caption c{nameOf(l), text};
    if (!l.wordWrap()) {
        c.room = l.contentsRect().width() - 2 * l.margin() - std::max(0, l.indent());
        c.needed = longestLine(l.fontMetrics(), text);
    } else if (!l.text().isEmpty()) {
        // Wrapped lines: the label's height against the height its lines take at its width.
        c.room = l.height();
        c.needed = l.heightForWidth(l.width());
    }
    out.push_back(c);
}

inline void addHeader(const QHeaderView& h, std::vector<Caption>& out)
{
    if (h.isHidden() || !h.model() || h.orientation() != Qt::Horizontal)
        return;
    const int margin = h.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
    for (int i = 0; i < h.count(); ++i) {
        if (h.isSectionHidden(i) || h.sectionSize(i) <= 0)
            continue;
        const QString text = h.model()->headerData(i, Qt::Horizontal).toString();
        out.push_back({nameOf(h) + " column " + std::to_string(i), text, h.sectionSize(i),
                       text.isEmpty() ? 0 : h.fontMetrics().horizontalAdvance(text) + 2 * margin});
    }
}

inline void addKtHeader(const basic::KtHeaderCtrl& h, std::vector<Caption>& out)
{
    for (int i = 0; i < h.GetItemCount(); ++i) {
        if (h.GetItemWidth(i) <= 0)
            continue;
        const QString text = h.GetItemText(i);
        out.push_back({nameOf(h) + " column " + std::to_string(i), text, h.GetItemWidth(i),
                       text.isEmpty() ? 0 : h.fontMetrics().horizontalAdvance(text) + 2 * basic::KtHeaderCtrl::kRecordTextInset});
    }
}

inline void addMenu(const QMenu& menu, const std::string& where, std::vector<Caption>& out)
{
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        out.push_back({where + " item", plain(a->text())});
        if (a->menu())
            addMenu(*a->menu(), where + " > " + plain(a->text()).toStdString(), out);
    }
}

// The part of a control its caption needs on screen, in the control's own coordinates (empty
// where it shows none): a label's text and a check box's indicator with its text where the
// control places them (such controls are often laid out wider than their text, and the blank
// rest may run under an edge unseen), a group box's title, and the whole of a button or a
// drop-down list, which reads as cut once its frame is.
inline QRect captionArea(const QWidget& w)
{
    const Qt::Alignment leftMiddle = QStyle::visualAlignment(w.layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter);
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull() || l->movie())
            return {};
        const int inset = l->margin() + std::max(0, l->indent());
        const QRect room = l->contentsRect().adjusted(inset, l->margin(), -inset, -l->margin());
        const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        const QString text = l->buddy() ? plain(l->text()) : l->text();
        const QFontMetrics metrics = l->fontMetrics();
        QRect line = metrics.boundingRect(room, int(align | (l->wordWrap() ? Qt::TextWordWrap : 0)), text);
        if (!l->wordWrap() && !text.contains(u'\n')) {
            // One line: the glyphs' own height, so that the blank under a line without
            // descenders may run under an edge while a Chinese glyph's foot may not.
            const QRect ink = metrics.tightBoundingRect(text);
            line.setTop(line.top() + metrics.ascent() + ink.top());
            line.setHeight(ink.height());
        }
        return line & l->rect();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        if (g->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.textAlignment = g->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | (g->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        if (g->isCheckable())
            title |= g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, g);
        return title;
    }
    if (const auto* box = qobject_cast<const QComboBox*>(&w))
        return box->currentText().isEmpty() ? QRect() : box->rect();
    const auto* b = qobject_cast<const QAbstractButton*>(&w);
    if (!b || (b->text().isEmpty() && b->icon().isNull()) || qobject_cast<const QAbstractItemView*>(b->parent()))
        return {};
    int drawn = 0;   // the width from the leading edge a box-and-text button draws
    if (const auto* wn = qobject_cast<const basic::WnButton*>(b); wn && wn->kind() != basic::WnButton::PushButton)
        drawn = wn->boxWidth() + 3 + b->fontMetrics().horizontalAdvance(plain(b->text()));
    else if (qobject_cast<const QRadioButton*>(b) || qobject_cast<const QCheckBox*>(b))
        drawn = b->sizeHint().width();
    if (drawn == 0)
        return b->rect();
    return QStyle::alignedRect(b->layoutDirection(), leftMiddle, QSize(std::min(drawn, b->width()), b->height()), b->rect());
}

// The window a control shows in: its top-level window, or the sub-window of a multi-document
// area that holds it (the area itself scrolls its sub-windows).
inline bool actsAsWindow(const QWidget& w)
{
    return w.isWindow() || qobject_cast<const QMdiSubWindow*>(&w);
}

// A scroll area's viewport: what lies past its edge the user scrolls to by design.
inline bool isViewport(const QWidget& w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w.parentWidget());
    return area && area->viewport() == &w;
}

// The first of `w`'s parents, up to its window or a scroll area's viewport, whose rectangle cuts
// `area` (in `w`'s coordinates) as Qt clips a child to its parent; null when the whole of it
// shows or scrolls into view. A pane inside the scrolled content still cuts what runs past its
// own edge: no scrolling reaches that.
inline const QWidget* cutterOf(const QWidget& w, QRect area)
{
    area.translate(w.pos());
    for (const QWidget* at = w.parentWidget(); at && !isViewport(*at); at = at->parentWidget()) {
        if (!at->rect().contains(area))
            return at;
        if (actsAsWindow(*at))
            return nullptr;
        area.translate(at->pos());
    }
    return nullptr;
}

inline std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

} // namespace detail

// The shown controls whose caption their parent's or their window's edge cuts: a button, a
// drop-down list or a group box title half under the dialog's edge, a label under the panel's,
// the way a window too small for its content in one language shows them. Controls in a scroll
// area are cut only by the panes inside it, not by its viewport: the user scrolls to them; a
// sub-window of a multi-document area is read as the window it is, whatever the area scrolls.
inline std::vector<std::string> clippedCaptions(const QWidget& window)
{
    std::vector<std::string> found;
    if (qobject_cast<const QMenu*>(&window))
        return found;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->window() != window.window() || w->isWindow())
            continue;
        const QRect area = detail::captionArea(*w);
        if (area.isEmpty())
            continue;
        const QWidget* cutter = detail::cutterOf(*w, area);
        if (!cutter)
            continue;
        const QRect inWindow(w->mapTo(w->window(), area.topLeft()), area.size());
        const QString text = qobject_cast<const QComboBox*>(w)   ? static_cast<const QComboBox*>(w)->currentText()
                             : qobject_cast<const QLabel*>(w)    ? static_cast<const QLabel*>(w)->text()
                             : qobject_cast<const QGroupBox*>(w) ? static_cast<const QGroupBox*>(w)->title()
                                                                 : detail::plain(static_cast<const QAbstractButton*>(w)->text());
        found.push_back(detail::nameOf(*w) + " \"" + text.toStdString() + "\" at " + detail::rectText(inWindow) +
                        " cut by " + (detail::actsAsWindow(*cutter) ? std::string("the window's edge ") : detail::nameOf(*cutter) + " ") +
                        detail::rectText(QRect(cutter->mapTo(w->window(), QPoint(0, 0)), cutter->size())));
    }
    return found;
}

// Every caption a trader can see on the window now (hidden controls show nothing), with the
// items of its menu bar and of the menus its buttons drop.
inline std::vector<Caption> captionsOf(const QWidget& window)
{
    std::vector<Caption> out;
    if (const auto* menu = qobject_cast<const QMenu*>(&window))
        detail::addMenu(*menu, "menu", out);
    else if (window.isWindow())
        out.push_back({"window title", window.windowTitle()});
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || (w->isWindow() && !qobject_cast<const QMenu*>(w)))
            continue;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (!qobject_cast<const QAbstractItemView*>(b->parent()))
                detail::addButton(*b, out);
            if (const auto* tool = qobject_cast<const QToolButton*>(w); tool && tool->menu())
                detail::addMenu(*tool->menu(), detail::nameOf(*tool), out);
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->pixmap().isNull() && !l->movie())
                detail::addLabel(*l, out);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            out.push_back({detail::nameOf(*g), detail::plain(g->title())});
        } else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.push_back({detail::nameOf(*t) + " tab " + std::to_string(i), detail::plain(t->tabText(i))});
        } else if (const auto* h = qobject_cast<const QHeaderView*>(w)) {
            detail::addHeader(*h, out);
        } else if (const auto* k = qobject_cast<const basic::KtHeaderCtrl*>(w)) {
            detail::addKtHeader(*k, out);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* a : bar->actions())
                if (a->isVisible() && a->menu()) {
                    out.push_back({"menu bar", detail::plain(a->text())});
                    detail::addMenu(*a->menu(), "menu " + detail::plain(a->text()).toStdString(), out);
                }
        }
    }
    return out;
}

// The buttons that show a trader nothing to read: no caption and no picture (an icon, or an
// owner-drawn button's bitmap). Arrow buttons that scroll a tab row carry their arrow instead; a
// table's corner button belongs to its table.
inline std::vector<std::string> uncaptionedButtons(const QWidget& window)
{
    std::vector<std::string> found;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<const QToolButton*>(b);
        if (!b->text().trimmed().isEmpty() || !b->icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow) ||
            qobject_cast<const QAbstractItemView*>(b->parent()))
            continue;
        if (const auto* drawn = qobject_cast<const basic::WnButton*>(b); drawn && drawn->hasBitmap())
            continue;
        const QRect at(b->mapTo(&window, QPoint(0, 0)), b->size());
        found.push_back(detail::nameOf(*b) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
                        std::to_string(at.width()) + "x" + std::to_string(at.height()));
    }
    return found;
}

// The window's captions that hold a Chinese character; `allowed` passes texts that are data (a
// commodity's name, an account holder's).
inline std::vector<std::string> chineseCaptions(const QWidget& window,
                                                const std::function<bool(const QString&)>& allowed = {})
{
    std::vector<std::string> found;
    for (const Caption& c : captionsOf(window))
        if (hasHan(c.text) && !(allowed && allowed(c.text)))
            found.push_back(c.where + " \"" + c.text.toStdString() + "\"");
    return found;
}

// The captions narrower than their text needs: those a window's controls show, or those a
// control draws itself (a ladder's row buttons), each given with its room and need.
inline std::vector<std::string> cutOf(const std::vector<Caption>& captions)
{
    std::vector<std::string> found;
    for (const Caption& c : captions)
        if (c.room < c.needed)
            found.push_back(c.where + " \"" + c.text.toStdString() + "\" " + std::to_string(c.room) + " < " +
                            std::to_string(c.needed));
    return found;
}

// The shown captions a trader sees cut: a radio or check box narrower than its indicator and
// text need, a button, label or column narrower than its text, and a control its parent's or its
// window's edge cuts.
inline std::vector<std::string> cutCaptions(const QWidget& window)
{
    std::vector<std::string> found = cutOf(captionsOf(window));
    const std::vector<std::string> clipped = clippedCaptions(window);
    found.insert(found.end(), clipped.begin(), clipped.end());
    return found;
}

// The drop-down lists whose chosen item their field cuts. What such a list shows is read like a
// caption, though its items may be data (an account, a commodity), so it is checked for fit only.
// A typed-into list is read when its text is one of its items (an entry chosen into it, a
// commodity's code and name); a text typed into it is data.
inline std::vector<std::string> cutChoices(const QWidget& window)
{
    std::vector<std::string> found;
    for (const QComboBox* box : window.findChildren<QComboBox*>()) {
        const QString text = box->currentText();
        if (!box->isVisibleTo(&window) || text.isEmpty() || (box->isEditable() && box->findText(text) < 0))
            continue;
        int room = 0;
        if (const QLineEdit* edit = box->lineEdit()) {
            // A line edit keeps two pixels from each side of its text, inside its margins.
            const QMargins margins = edit->textMargins();
            room = edit->contentsRect().width() - margins.left() - margins.right() - 2 * 2;
        } else {
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.editable = false;
            // The style draws the item one pixel in from each side of its field.
            room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
        }
        // A closed list draws the item's icon inside its field, a typed-into one beside its edit.
        const bool iconInField = !box->lineEdit() && !box->itemIcon(box->currentIndex()).isNull();
        const int needed = box->fontMetrics().horizontalAdvance(text) + (iconInField ? box->iconSize().width() + 4 : 0);
        if (room < needed)
            found.push_back(detail::nameOf(*box) + " \"" + text.toStdString() + "\" " + std::to_string(room) + " < " +
                            std::to_string(needed));
    }
    return found;
}

// The shown controls of `form` (its direct children) set off the row they sit in: two controls
// side by side, neither more than twice the other's height, whose middles lie more than two
// pixels apart, as a row title set half a row lower than the field it names reads as the title
// of the row under it. A control spanning several rows (a tall button beside them) is no part of
// any one row.
inline std::vector<std::string> offRowControls(const QWidget& form)
{
    constexpr int kSlack = 2;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(&form) && !w->size().isEmpty())
            shown.push_back(w);
    std::vector<std::string> found;
    for (const QWidget* a : shown)
        for (const QWidget* b : shown) {
            const QRect ra = a->geometry(), rb = b->geometry();
            const bool beside = ra.right() < rb.left() && ra.top() <= rb.bottom() && rb.top() <= ra.bottom();
            const bool oneRow = ra.height() <= 2 * rb.height() && rb.height() <= 2 * ra.height();
            // Twice the middles, so that odd heights compare without rounding.
            const int apart = std::abs((ra.top() + ra.bottom()) - (rb.top() + rb.bottom()));
            if (beside && oneRow && apart > 2 * kSlack)
                found.push_back(detail::nameOf(*a) + " at " + detail::rectText(ra) + " beside " + detail::nameOf(*b) +
                                " at " + detail::rectText(rb));
        }
    return found;
}

// Where one language shows a caption and another an empty one: `shown` maps each caption's place
// to whether it has text, for the windows of one language; compare it with another's.
inline std::map<std::string, bool> captionPlaces(const QWidget& window)
{
    std::map<std::string, bool> places;
    for (const Caption& c : captionsOf(window))
        places[c.where] = places[c.where] || !c.text.trimmed().isEmpty();
    return places;
}

inline std::vector<std::string> emptyWhereOtherHasText(const std::map<std::string, bool>& language,
                                                      const std::map<std::string, bool>& other)
{
    std::vector<std::string> found;
    for (const auto& [where, hasText] : language)
        if (!hasText) {
            const auto o = other.find(where);
            if (o != other.end() && o->second)
                found.push_back(where);
        }
    return found;
}

} // namespace captioncheck
