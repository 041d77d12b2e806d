/*
 * Shows a stored picture and sends it to a printer directly or through a preview dialog.
 * OnInitialUpdate posts the first command, which comes back through onMessage to OnCommand once
 * the event loop runs. Both routes draw with printPages and finish in OnEndPrinting, which
 * normally posts ID_PRINT_CLOSE; that command clears the application's print state and disposes of
 * the frame.
 */
#include "tessel/frame/print_view.h"

#include "tessel/shell/tessel_app.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace tessel {

namespace {

constexpr platform::UINT WM_PRINTCOMMAND = platform::WM_USER + 0x111;   // a command posted to itself

} // namespace

QRect FitInProportion(const QSize& picture, const QRect& room)
{
    // An empty size has no proportions to keep, so the room is returned unchanged.
    if (picture.isEmpty() || room.isEmpty())
        return room;
    const QSize fitted = picture.scaled(room.size(), Qt::KeepAspectRatio);
    // A 400 by 800 picture in a 600 by 600 room at the origin becomes 300 by 600 and starts at x
    // (600 - 300) / 2 = 150.
    return QRect(QPoint(room.left() + (room.width() - fitted.width()) / 2, room.top()), fitted);
}

std::function<bool(QPrinter&)>& PrintView::printDialogHook()
{
    static std::function<bool(QPrinter&)> hook;
    return hook;
}

PrintView::PrintView(TesselApp& app, QWidget* parent)
    : QWidget(parent), app_(app),
      wnd_(this, [this](platform::UINT m, platform::WPARAM w, platform::LPARAM l) { return onMessage(m, w, l); })
{
}

PrintView::~PrintView()
{
    // The pointer is null if no preview was opened or it is already gone, and deleting null does
    // nothing. Clearing the state here also covers a frame closed without ID_PRINT_CLOSE.
    delete preview_.data();
    app_.printPreviewState = 0;
}

void PrintView::OnInitialUpdate()
{
    int command = ID_PRINT_CLOSE;
    if (app_.printPreviewState == ID_PRINT_SNAPSHOT) {
        app_.lastPrintCommand = 0;
        command = ID_FILE_PRINT;
    } else if (app_.printPreviewState == ID_PREVIEW_SNAPSHOT) {
        command = ID_FILE_PRINT_PREVIEW;
    }
    // Posting only queues the command, so the picture and margins set below are in place before it
    // is carried out.
    wnd_.postMessage(WM_PRINTCOMMAND, static_cast<platform::WPARAM>(command));
    source_ = QRect(QPoint(0, 0), app_.printArea.size());
    picture_ = app_.printSurface.copy(source_);
    margins_ = QMargins();
    if (QWidget* frame = window())
        frame->setWindowTitle(app_.printTitle);
}

platform::LRESULT PrintView::onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM)
{
    if (msg == WM_PRINTCOMMAND)
        OnCommand(static_cast<int>(wParam));
    return 0;
}

void PrintView::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        printDocument();
        break;
    case ID_FILE_PRINT_PREVIEW:
        previewDocument();
        break;
    case ID_PRINT_CLOSE:
        // The next print may start at once; the frame goes with the next turn of the loop.
        app_.printPreviewState = 0;
        if (QWidget* frame = window())
            frame->deleteLater();
        break;
    default:
        break;
    }
}

void PrintView::paintEvent(QPaintEvent*)
{
    // While pages are being printed the widget skips its own drawing.
    if (printing_ || picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FitInProportion(picture_.size(), rect()), picture_);
}

bool PrintView::OnPreparePrinting(QPrinter& printer)
{
    bool ok = false;
    if (printDialogHook()) {
        ok = printDialogHook()(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        ok = dialog.exec() == QDialog::Accepted;
    }
    // A cancelled dialog posts the close itself, which is why printDocument returns without
    // calling OnEndPrinting.
    if (!ok)
        wnd_.postMessage(WM_PRINTCOMMAND, ID_PRINT_CLOSE);
    app_.lastPrintCommand = 0;
    return ok;
}

void PrintView::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    // Only the page layout is taken over; what the user picks in the print dialog stays with this
    // local printer.
    printer.setPageLayout(ApplicationPrinter().pageLayout());
    if (!OnPreparePrinting(printer))
        return;
    printPages(printer);
    OnEndPrinting();
}

// The preview prints through its own Print button (a print dialog of its own first); leaving
// it any way ends the print.
void PrintView::previewDocument()
{
    // The dialog does not own the printer and open() returns at once, so the printer has to
    // outlive this method; the finished handler deletes it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setPageLayout(ApplicationPrinter().pageLayout());
    preview_ = new QPrintPreviewDialog(printer, this);
    // The dialog can ask for the pages more than once, and each request draws them afresh.
    connect(preview_, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { printPages(*p); });
    connect(preview_, &QDialog::finished, this, [this, printer] {
        delete printer;
        OnEndPrinting();
    });
    app_.lastPrintCommand = 0;
    preview_->open();
}

void PrintView::printPages(QPrinter& printer)
{
    printing_ = true;
    QPainter painter;
    if (painter.begin(&printer)) {
        // The painter's origin is the corner of the printable area, so the rectangle is moved to
        // start at 0,0: one at 100,100 sized 4000 by 6000 becomes 0,0 with the same size.
        OnPrint(painter, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                             -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
        painter.end();
    }
    // Reset outside the test, so a printer that could not be started does not leave the widget
    // blank.
    printing_ = false;
}

void PrintView::OnPrint(QPainter& painter, const QRect& rectDraw) const
{
    if (picture_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(FitInProportion(picture_.size(), rectDraw.marginsRemoved(margins_)), picture_);
}

void PrintView::OnEndPrinting()
{
    // The frame stays open only if AFX_ID_PREVIEW_PRINT was the last command recorded; after the
    // resets to 0 above, the close is posted.
    if (app_.lastPrintCommand != AFX_ID_PREVIEW_PRINT)
        wnd_.postMessage(WM_PRINTCOMMAND, ID_PRINT_CLOSE);
}

} // namespace tessel
