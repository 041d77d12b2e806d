/*
 * Draws the placeholder view for a pane without content: a hatched background with a centred red
 * message taken from a table of texts in four languages. On its first update it may also maximise
 * the MDI window around it.
 */
#include "tessel/shell/layout/noset_view.h"

#include "platform/gdi.h"

#include <QMdiSubWindow>
#include <QPainter>

namespace tessel {

NoSet::NoSet(QWidget* parent, const ViewContext& context) : SegView(parent, context)
{
    for (std::uint16_t lang : {1033, 2052, 1028, 3076})
        texts_.AddLanguage(lang);
    texts_.AddText(1033, u"No content");
    texts_.AddText(2052, u"没有设定内容");
    texts_.AddText(1028, u"沒有設定內容");
    texts_.AddText(3076, u"沒有設定內容");
    // The system font of the original has a single bold size; the application font in bold
    // stands in for it.
    font_ = font();
    font_.setBold(true);
    // Qt no longer clears the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString NoSet::text()
{
    const char16_t* t = texts_.GetText(0);
    return t ? QString::fromUtf16(t) : QString();
}

void NoSet::OnInitialUpdate()
{
    SegView::OnInitialUpdate();
    if (context_.techKey != -1)
        return;
    // The nearest enclosing MDI window is maximised and the walk stops there; without one, nothing
    // happens.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            sub->showMaximized();
            break;
        }
}

void NoSet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor menu = platform::toQColor(platform::sysColor(platform::SysColor::Menu));
    // The solid fill comes first because the hatch brush paints only its lines.
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.fillRect(rect(), QBrush(menu.darker(115), Qt::DiagCrossPattern));
    p.setFont(font_);
    p.setPen(QColor(255, 0, 0));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace tessel
