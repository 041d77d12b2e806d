#pragma once
// PrintView: shows the picture a print command took of a window, then prints it or previews it
// as the command asked, as large as the page's drawing rectangle allows in the window's own
// proportions (stretched to the page, a wide window would come out unreadable). Its frame
// closes when printing ends, which lets the next print start.

#include "tessel/frame/msg_wnd.h"
#include "tessel/shell/frame_commands.h"

#include <QImage>
#include <QMargins>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QPainter;
class QPrinter;

namespace tessel {

class TesselApp;

// The application's printer: the page the print setup chose, which every print uses.
QPrinter& ApplicationPrinter();

// The largest rectangle of the picture's proportions inside `room`, at its top and centred
// across it.
QRect FitInProportion(const QSize& picture, const QRect& room);

// The print window's own commands (the frame's print commands are frame commands).
enum PrintCommand : int {
    ID_PRINT_CLOSE = 35003,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    AFX_ID_PREVIEW_PRINT = 58116,
};

class PrintView : public QWidget {
public:
    PrintView(TesselApp& app, QWidget* parent);
    ~PrintView() override;

    // Takes the picture and the title from the application and posts itself the command of
    // the print state (print, preview, or close for any other state).
    void OnInitialUpdate();
    // Draws the picture in proportion into the page's drawing rectangle less the margins.
    void OnPrint(QPainter& painter, const QRect& rectDraw) const;
    void OnCommand(int id);

    const QImage& picture() const { return picture_; }
    QPrintPreviewDialog* previewDialog() const { return preview_; }

    // Tests answer the print dialog here instead of the user: true prints to the printer as
    // the hook set it up (a PDF file, say), false cancels.
    static std::function<bool(QPrinter&)>& printDialogHook();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    bool OnPreparePrinting(QPrinter& printer);
    void OnEndPrinting();
    void printDocument();
    void previewDocument();
    void printPages(QPrinter& printer);

    TesselApp& app_;
    QImage picture_;
    QRect source_;
    QMargins margins_;
    bool printing_ = false;
    QPointer<QPrintPreviewDialog> preview_;
    MsgWnd wnd_;
};

} // namespace tessel
