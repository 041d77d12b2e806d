/*
 * Takes a picture of a window area, opens a frame to print or preview it, and finds the area to
 * picture. The application object carries the state: a nonzero printPreviewState marks a print
 * under way and blocks both another print and the page setup. StartSnapshotPrint fills that state
 * first, and the frame's view then reads it in OnInitialUpdate.
 */
#include "tessel/frame/print_frame.h"

#include "basic/langtext_rows.h"
#include "platform/messagebox.h"
#include "tessel/frame/print_view.h"
#include "tessel/shell/layout/seg_layout.h"
#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStatusBar>

namespace tessel {

QPrinter& ApplicationPrinter()
{
    // Created at the first call and shared from then on, so the page setup made in
    // OnFilePrintSetup is what later prints read.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

PrintFrame::PrintFrame(TesselApp& app) : app_(app)
{
    // The frame deletes itself once closed, so a caller must not delete the pointer it was given
    // or count on it staying valid.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PrintFrame"));
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    view_ = new PrintView(app_, this);
    setCentralWidget(view_);
    // A separator pane and the caps-lock, num-lock and scroll-lock indicators.
    auto* bar = new QStatusBar(this);
    // The empty label takes the spare width through its stretch of 1.
    bar->addWidget(new QLabel(bar), 1);
    KtLangText indicators;
    KtFillTexts(indicators, {{u"CAP", u"大写", u"大寫"}, {u"NUM", u"数字", u"數字"}, {u"SCRL", u"滚动", u"捲動"}});
    for (int n = 0; n < 3; ++n)
        bar->addPermanentWidget(new QLabel(QString::fromUtf16(indicators.GetText(n)), bar));
    setStatusBar(bar);
    resize(640, 480);
}

// The view is a child and is destroyed with the frame; its destructor is what sets
// printPreviewState back to 0.
PrintFrame::~PrintFrame() = default;

void PrintFrame::OnCommand(int id)
{
    // Recorded before the view acts, because the view reads lastPrintCommand when printing ends.
    // Commands the view posts to itself do not pass here and are not recorded.
    app_.lastPrintCommand = id;
    view_->OnCommand(id);
}

PrintFrame* StartSnapshotPrint(TesselApp& app, int command, QWidget* area, const QString& title, QWidget* owner,
                               const QString& refusal)
{
    // This test comes before the one for the area, so the refusal appears even when there is
    // nothing to picture.
    if (app.printPreviewState != 0) {
        platform::messageBox(owner, refusal.toStdU16String(), {}, platform::MB_OK | platform::MB_ICONWARNING);
        return nullptr;
    }
    if (!area)
        return nullptr;
    app.printPreviewState = command;
    app.printArea = area->rect();
    // The picture is taken before the print frame is shown, and everything OnInitialUpdate reads
    // is set by then.
    app.printSurface = area->grab().toImage();
    app.printTitle = title;
    auto* frame = new PrintFrame(app);
    frame->show();
    frame->view()->OnInitialUpdate();
    return frame;
}

SegView* ActiveSegView(QWidget* window)
{
    if (!window)
        return nullptr;
    // The focus child stays set when the focus leaves the window.
    for (QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget())
        if (auto* view = dynamic_cast<SegView*>(w))
            return view;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<SegView*>(w))
            return view;
    return nullptr;
}

QWidget* ActiveViewArea(QWidget* window)
{
    SegView* view = ActiveSegView(window);
    return view ? view->parentWidget() : nullptr;
}

QWidget* QuoteWindowArea(QMdiArea* mdi)
{
    if (!mdi)
        return nullptr;
    QMdiSubWindow* window = mdi->activeSubWindow();
    if (!window) {
        // Without a desktop the area may never have been activated: the newest window counts.
        const QList<QMdiSubWindow*> windows = mdi->subWindowList(QMdiArea::CreationOrder);
        // Creation order puts the oldest first, so the last entry is the newest.
        window = windows.isEmpty() ? nullptr : windows.back();
    }
    return window ? window->widget() : nullptr;
}

void OnFilePrintSetup(TesselApp& app, QWidget* owner)
{
    if (app.printPreviewState != 0) {
        platform::messageBox(owner, app.texts().GetText(0), {}, platform::MB_OK);
        return;
    }
    // The dialog works on the shared printer itself, so an accepted layout needs no copying back.
    QPageSetupDialog dialog(&ApplicationPrinter(), owner);
    dialog.exec();
}

} // namespace tessel
