/*
 * Hosts an order window inside a layout pane, or paints an icon and a text when there is no order
 * object. OnInitialUpdate picks the window by the pane's view type, registers its handle with the
 * application and puts its widget in a scroll area that follows the pane's size. The destructor
 * takes the handle off again, so the application object must outlive the view.
 */
#include "tessel/child/frm_view.h"

#include "ordaxis/drivers/order_drivers.h"
#include "tessel/child/view_types.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>

namespace tessel {

namespace {

constexpr int kProgramIconSize = 32;

QIcon programIcon(const QWidget* w)
{
    const QIcon icon = QApplication::windowIcon();
    return icon.isNull() ? w->style()->standardIcon(QStyle::SP_DesktopIcon) : icon;
}

} // namespace

FrmView::FrmView(QWidget* parent, const ViewContext& context) : SegView(parent, context), wnd_(this) {}

FrmView::~FrmView()
{
    if (embedded_ && context_.app)
        context_.app->delHWnd(embedded_);
}

void FrmView::OnInitialUpdate()
{
    SegView::OnInitialUpdate();
    // Stays unset when neither lookup below finds the pane, and then no order window is opened.
    int viewType = kSegUnset;
    if (context_.app && context_.layout == context_.app->currentSegLayout)
        viewType = context_.app->GetWndSegType(context_.techKey, this);
    else if (const _SEGITEM* s = context_.layout ? context_.layout->find(segId_) : nullptr)
        viewType = s->viewType;
    if (hasOrderObject()) {
        const ordaxis::ComOrderDriver order(context_.comOrder);
        const std::int64_t parent = platform::handleToInt(wnd_.handle());
        std::int64_t window = 0;
        if (viewType == VT_SIMPLE_ORDER)
            window = order.DlgNOrder(parent);
        else if (viewType == VT_REPORTS)
            window = order.DlgNReport(parent);
        if (window) {
            embedded_ = platform::intToHandle(window);
            if (context_.app)
                context_.app->addHWnd(embedded_);
        }
    }
    // Null when nothing was opened or the handle does not lead to a widget; the pane then has no
    // scroll area.
    if (QWidget* w = embeddedWidget()) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        // The scroll area takes ownership, so the order widget is destroyed together with this
        // pane.
        scroll_->setWidget(w);
        scroll_->setGeometry(rect());
        scroll_->show();
    }
    setAttribute(Qt::WA_OpaquePaintEvent, hasOrderObject());
}

QWidget* FrmView::widgetOfHandle(platform::HWND handle)
{
    // A window of the trading control is the message window of one of its widgets.
    platform::Wnd* wnd = platform::Wnd::fromHandle(handle);
    // qobject_cast also gives null for a message window without a parent or whose parent is not a
    // widget.
    return wnd ? qobject_cast<QWidget*>(wnd->parent()) : nullptr;
}

QWidget* FrmView::embeddedWidget() const
{
    return widgetOfHandle(embedded_);
}

QRect FrmView::textRect() const
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QRect text = metrics.boundingRect(offText());
    // The font's bounding box starts at the text baseline, not at the pane's corner, so it is
    // moved to the centre, where paintEvent draws the text in the same font.
    text.moveCenter(rect().center());
    return text;
}

void FrmView::paintEvent(QPaintEvent*)
{
    if (hasOrderObject())
        return;   // the embedded window covers the pane
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    programIcon(this).paint(&p, QRect(0, 0, kProgramIconSize, kProgramIconSize));
    p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, offText());
}

void FrmView::resizeEvent(QResizeEvent* event)
{
    SegView::resizeEvent(event);
    if (scroll_)
        scroll_->setGeometry(rect());
}

} // namespace tessel
