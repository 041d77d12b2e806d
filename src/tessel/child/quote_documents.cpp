#include "tessel/child/quote_documents.h"

#include "basic/ktregistry.h"
#include "platform/messagebox.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents_feature.h"
#include "tessel/child/seg_editor.h"
#include "tessel/frame/fade_window.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/main_frame.h"
#include "tessel/frame/menu_table.h"
#include "tessel/shell/layout/layout_files.h"
#include "platform/message_bus.h"
#include "quonda/drivers/aux_drivers.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/shell/watch_list_host.h"

#include <QActionGroup>
#include <algorithm>
#include <QDebug>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace tessel {

namespace {

constexpr int kUserLayoutCommands[] = {ID_LAYOUT_USER1, ID_LAYOUT_USER2, ID_LAYOUT_USER3, ID_LAYOUT_USER4};
constexpr int kRestoreQuestion = 35;
constexpr int kRestoreFailed = 36;
constexpr std::int16_t kWaitStep = 50;

} // namespace

ViewContext FrameViewContext(CMainFrame& frame)
{
    return frame.featureHost().viewContext();
}

QuoteDocuments* QuoteDocuments::attach(TesselApp& app, CMainFrame& frame)
{
    DocumentHost host;
    host.window = &frame;
    host.mdi = frame.mdiArea();
    host.busWindow = frame.busWindow();
    host.command = [&frame](int id) { frame.OnCommand(id); };
    host.userComIndex = [&app] { return app.watchHost ? app.watchHost->watchUserComIndex() : -1; };
    host.viewContext = [&frame] { return FrameViewContext(frame); };
    auto* docs = new QuoteDocuments(app, std::move(host));
    // The layout and page items can be chosen from now on.
    frame.plugFeature([docs](FeatureHost& featureHost) -> std::unique_ptr<Feature> {
        return std::make_unique<QuoteDocumentsFeature>(featureHost, *docs);
    });
    return docs;
}

QuoteDocuments::QuoteDocuments(TesselApp& app, DocumentHost host) : QObject(host.window), app_(app), host_(std::move(host))
{
    // The frame's layout and page menus are its own (made from its menu table, dropped from
    // its toolbars while a quote window hides the menu bar). A host window without them gets
    // both, and a button for each on its second toolbar.
    QMenuBar* bar = host_.window->menuBar();
    menu_ = bar->findChild<QMenu*>(QStringLiteral("menuLayout"));
    pageMenu_ = bar->findChild<QMenu*>(QStringLiteral("menuPage"));
    if (!menu_ || !pageMenu_) {
        const auto command = [this](int id) { host_.command(id); };
        menu_ = bar->addMenu(QString());
        menu_->setObjectName(QStringLiteral("menuLayout"));
        fillMenuFromTable(menu_, MenuPlace::Layout, command);
        pageMenu_ = bar->addMenu(QString());
        pageMenu_->setObjectName(QStringLiteral("menuPage"));
        fillMenuFromTable(pageMenu_, MenuPlace::Page, command);
        if (auto* tools = host_.window->findChild<QToolBar*>(QStringLiteral("toolBar2"))) {
            for (QMenu* menu : {menu_, pageMenu_}) {
                auto* button = new QToolButton(tools);
                button->setText(menu->title().remove(u'&'));
                button->setMenu(menu);
                button->setPopupMode(QToolButton::InstantPopup);
                tools->addWidget(button);
            }
        }
    }
    updateRadio();
}

QAction* QuoteDocuments::action(int id) const
{
    for (QAction* a : menu_->actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

ViewContext QuoteDocuments::viewContext() const
{
    ViewContext context = host_.viewContext ? host_.viewContext() : ViewContext();
    context.app = &app_;
    context.topWindow = host_.busWindow;
    return context;
}

CChildFrame* QuoteDocuments::activeChild() const
{
    QMdiArea* mdi = host_.mdi;
    if (!mdi)
        return nullptr;
    if (auto* child = dynamic_cast<CChildFrame*>(mdi->activeSubWindow()))
        return child;
    // Without a desktop the area may never have been activated: the newest window counts.
    const QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* child = dynamic_cast<CChildFrame*>(*it))
            return child;
    return nullptr;
}

void QuoteDocuments::nameActiveWindow(std::int64_t commodity)
{
    CChildFrame* child = activeChild();
    const ViewContext context = viewContext();
    if (!child || child->orderMode() || !context.symbolAux)
        return;
    const quonda::SymbolAuxDriver symbol(context.symbolAux);
    symbol.put_Handle(commodity);
    child->setWindowTitle(QString::fromStdU16String(symbol.get_Name()));
}

CChildFrame* QuoteDocuments::OnFileNew()
{
    QMdiArea* mdi = host_.mdi;
    if (!mdi)
        return nullptr;
    auto* child = new CChildFrame(app_, viewContext(), host_.window);
    child->setAttribute(Qt::WA_DeleteOnClose);
    // The document's own title first: a view that opens on a commodity names the window after it.
    child->setWindowTitle(quoteDocumentTitle());
    if (!child->OnCreateClient()) {
        delete child;
        return nullptr;
    }
    // Views ask for the maximised state as they are built, before the window has its area. The
    // window only records a state set then; left as it is, showMaximized() below would find
    // nothing to change, the area would never take the window as maximised, and the window
    // would keep its first size however the frame is resized later.
    child->overrideWindowState(child->windowState() & ~Qt::WindowMaximized);
    mdi->addSubWindow(child);
    child->showMaximized();
    mdi->setActiveSubWindow(child);
    // An area that is not on screen yet has no size to maximise into, and places the window
    // anew when it shows: the window is maximised again then.
    if (!mdi->isVisible()) {
        if (maximiseOnShow_.empty())
            mdi->installEventFilter(this);
        maximiseOnShow_.emplace_back(child);
    }
    return child;
}

bool QuoteDocuments::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_.mdi && event->type() == QEvent::Show && !maximiseOnShow_.empty()) {
        host_.mdi->removeEventFilter(this);
        const std::vector<QPointer<CChildFrame>> pending = std::move(maximiseOnShow_);
        maximiseOnShow_.clear();
        // After the area's own handling of its show, which places the windows it shows.
        QTimer::singleShot(0, this, [pending] {
            for (const QPointer<CChildFrame>& child : pending)
                if (child && !child->isMaximized())
                    child->showMaximized();
        });
    }
    return QObject::eventFilter(watched, event);
}

void QuoteDocuments::OnFileClose()
{
    CChildFrame* child = activeChild();
    if (!child)
        return;
    child->OnFileClose();
    // The views keep their lists, selections and commodities as they are destroyed. The window
    // goes now rather than at the next turn of the event loop, so that a window opened right
    // after it (the rebuild after an unclean start, a layout restored) finds what they kept.
    if (child->isHidden())
        delete child;
}

bool QuoteDocuments::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_NEW:
        OnFileNew();
        return true;
    case ID_FILE_CLOSE:
        OnFileClose();
        return true;
    case ID_LAYOUT_EDIT: {
        Dlg_SegMen editor(app_, host_, host_.window);
        editor.exec();
        updateRadio();
        return true;
    }
    case ID_LAYOUT_USER1:
    case ID_LAYOUT_USER2:
    case ID_LAYOUT_USER3:
    case ID_LAYOUT_USER4:
        switchLayout(int(std::find(std::begin(kUserLayoutCommands), std::end(kUserLayoutCommands), id) -
                         std::begin(kUserLayoutCommands)) + 1);
        return true;
    case ID_LAYOUT_RESTORE:
        restoreDefault();
        return true;
    case ID_LAYOUT_AUTO:
        autoLayout();
        return true;
    case ID_ORDER_MODE:
        openOrderMode();
        return true;
    default: {
        // As the frame's other commands, the active quote window's view sees it first.
        CChildFrame* child = activeChild();
        return child && child->OnCmdMsg(id);
    }
    }
}

void QuoteDocuments::beginWait()
{
    ShowWaitDlg(host_.window, true, kWaitStep);
    wait_ = currentWaitCover();
}

void QuoteDocuments::endWait()
{
    ShowWaitDlg(host_.window, false, 0);
}

void QuoteDocuments::switchLayout(int n)
{
    beginWait();
    OnFileClose();
    app_.settings().layoutFile = userLayoutPath(app_.paths().dataRoot, n).toStdString();
    app_.settings().saveLayoutFile(app_.paths().dataRoot);
    // The group shown goes with the layout switched to, as closing the program keeps it.
    if (host_.userComIndex)
        KtRegistry(u"Tessel\\UserData").WriteInt(lastUserIndexName(app_.settings().layoutFile), host_.userComIndex());
    OnFileNew();
    updateRadio();
    endWait();
}

void QuoteDocuments::restoreDefault()
{
    KtLangText texts;
    loadFrameFuncTexts(texts);
    if (platform::messageBox(host_.window, texts.GetText(kRestoreQuestion), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    QString why;
    if (!restoreDefaultLayout(QString::fromStdString(app_.settings().layoutFile), &why)) {
        qWarning().noquote() << "screen layout:" << why;
        platform::messageBox(host_.window, texts.GetText(kRestoreFailed), {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The closing window must not write its layout over the restored one.
    app_.layoutSaveArmed = false;
    OnFileClose();
    app_.layoutSaveArmed = true;
    OnFileNew();
}

void QuoteDocuments::autoLayout()
{
    beginWait();
    platform::BusEvent event;
    event.Type = platform::BUS_LAYOUT;
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(host_.busWindow)), nullptr);
    endWait();
}

// The quote window is made again as the order-mode window: one order view in place of the
// panes, until that view closes and clears the mark.
void QuoteDocuments::openOrderMode()
{
    OnFileClose();
    app_.settings().dedIndex = 1;
    OnFileNew();
}

void QuoteDocuments::updateRadio()
{
    const int n = userLayoutIndex(app_.paths().dataRoot, QString::fromStdString(app_.settings().layoutFile));
    for (int i = 1; i <= 4; ++i)
        if (QAction* a = action(kUserLayoutCommands[i - 1]))
            a->setChecked(i == n);
}

} // namespace tessel
