// The quote window: creation from the layout file, saving on close, menu hand-over and the
// shares kept while resizing.
#include "tessel/child/child_frame.h"

#include "basic/ktregistry.h"
#include "tessel/child/view_types.h"
#include "tessel/shell/layout/layout_files.h"
#include "platform/message_bus.h"
#include "tessel/shell/tessel_app.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tessel {

CChildFrame::CChildFrame(TesselApp& app, const ViewContext& context, QMainWindow* mainFrame)
    : app_(app), context_(context), mainFrame_(mainFrame),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
    context_.app = &app;
    context_.layout = &layout_;
    context_.techKey = -1;
    if (!context_.defaultView)
        context_.defaultView = ViewTypeTable::process().classOf(VT_UNSET);
    app_.currentSegLayout = &layout_;
    client_ = new QWidget;
    client_->installEventFilter(this);
    setWidget(client_);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { OnMDIActivate(); });
}

CChildFrame::~CChildFrame()
{
    DestroyWindow();
    if (app_.currentSegLayout == &layout_)
        app_.currentSegLayout = nullptr;
}

bool CChildFrame::OnCreateClient()
{
    {
        KtRegistry config(u"Tessel\\Config");
        config.ReadByte(u"OrderMode", app_.settings().dedIndex);   // only a value of exactly 1 byte
    }
    orderMode_ = app_.settings().dedIndex;
    app_.addHWnd(wnd_.handle());
    auto* box = new QVBoxLayout(client_);
    box->setContentsMargins(0, 0, 0, 0);

    if (orderMode_) {
        const ViewClass dedicated = ViewTypeTable::process().dedicatedView;
        const ViewClass cls = dedicated ? dedicated : context_.defaultView;
        single_ = cls ? cls(client_, context_) : nullptr;
        if (!single_)
            return false;
        box->addWidget(single_);
        if (auto* view = dynamic_cast<SegView*>(single_.data()))
            view->OnInitialUpdate();
        return true;
    }

    layoutPath_ = QString::fromStdString(app_.settings().layoutFile);
    loaded_ = layout_.Load(layoutPath_);
    if (loaded_) {
        // The root splitter is placed by hand on every resize so that the shares are applied
        // to its final size at once.
        delete box;
        if (!layout_.CreateWindows(client_, context_, &ViewClassForType))
            return false;
        if (basic::KtSplitter* root = layout_.root())
            root->setGeometry(client_->rect());
        for (const QPointer<basic::KtSplitter>& s : layout_.splitters())
            if (s)
                s->installEventFilter(this);
        return true;
    }
    single_ = PlaceSingleView(client_, context_.defaultView, context_);
    return true;
}

SegView* CChildFrame::activeView() const
{
    // The focus child stays set when the focus leaves the window, so a view keeps its turn
    // while the user works in the class tree or a toolbar.
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* view = dynamic_cast<SegView*>(w))
            return view;
    if (!client_)
        return nullptr;
    for (QWidget* w : client_->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<SegView*>(w))
            return view;
    return nullptr;
}

bool CChildFrame::OnCmdMsg(int id)
{
    SegView* view = activeView();
    return view && view->OnCmdMsg(id);
}

void CChildFrame::DestroyWindow()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    KtRegistry user(u"Tessel\\UserData");
    app_.delHWnd(wnd_.handle());
    // A frame whose layout did not load has nothing of the user's to keep: writing its empty
    // table would wipe the file it failed to read.
    if (!orderMode_ && loaded_ && app_.layoutSaveArmed) {
        basic::KtSplitter* root = layout_.root();
        SaveLayoutFiles(layout_, layoutPath_, root && !isMinimized() && root->width() > 0 && root->height() > 0);
    }
    user.WriteByte(u"DedIndex", app_.settings().dedIndex);
    app_.layoutSaveArmed = true;
}

void CChildFrame::OnMDIActivate()
{
    if (mainFrame_ && !menu_) {
        QWidget* menu = mainFrame_->menuWidget();
        if (menu && !menu->isHidden()) {
            menu_ = menu;
            menu->hide();
        }
    }
    if (orderMode_ || !loaded_)
        return;
    if (!layout_.LoadProportions(layoutPath_ + QStringLiteral(".pt")))
        layout_.ComputeProportions(0);
    layout_.ApplyProportions();
}

void CChildFrame::OnFileClose()
{
    // The layout and its shares are kept as the user last saw them: the menu given back takes
    // room from the area, and this window, maximised, would shrink before it is saved.
    DestroyWindow();
    if (menu_ && mainFrame_) {
        menu_->show();
        menu_ = nullptr;
    }
    closing_ = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The close box and the system menu do nothing; only ID_FILE_CLOSE closes.
    if (!closing_) {
        event->ignore();
        return;
    }
    DestroyWindow();
    QMdiSubWindow::closeEvent(event);
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        if (basic::KtSplitter* root = layout_.root()) {
            root->setGeometry(client_->rect());
            layout_.ApplyProportions();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && layout_.IsSplitterWnd(watched) &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        wnd_.postMessage(WM_SEGPROPORTION);
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

platform::LRESULT CChildFrame::onMessage(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam)
{
    switch (msg) {
    case WM_SEGPROPORTION:
        layout_.ComputeProportions(0);
        return 0;
    case platform::WM_BUSEVENT:
        if (const auto* event = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam));
            event && event->Type == platform::BUS_LAYOUT)
            Relayout(0);
        return 1;
    default:
        return 0;
    }
}

} // namespace tessel
