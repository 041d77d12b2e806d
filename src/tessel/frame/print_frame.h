#pragma once
// PrintFrame: the window of a print or print preview of a snapshot, with its status bar; it
// records the last command that reached it and, when destroyed, ends the print state.
//
// StartSnapshotPrint is what the print commands of the windows share: refuse while a print is
// under way, take the picture of the area, open the print frame.

#include <QMainWindow>
#include <QString>

#include <cstdint>

class QMdiArea;

namespace tessel {

class PrintView;
class SegView;
class TesselApp;

class PrintFrame : public QMainWindow {
public:
    explicit PrintFrame(TesselApp& app);
    ~PrintFrame() override;

    PrintView* view() const { return view_; }
    // Every command of the frame passes here first.
    void OnCommand(int id);

private:
    TesselApp& app_;
    PrintView* view_ = nullptr;
};

// Print command 35000 (print) or 35001 (preview) for the picture of `area`: while a print is
// under way shows `refusal` over `owner` (with a warning icon) and does nothing; without an
// area does nothing. Otherwise the print state becomes the command, the area's picture goes
// into the application's print surface and the print frame opens; returns that frame.
PrintFrame* StartSnapshotPrint(TesselApp& app, int command, QWidget* area, const QString& title, QWidget* owner,
                               const QString& refusal);

// The view of the window that had the focus last, else its first view; null without one.
SegView* ActiveSegView(QWidget* window);
// The area a print command takes a picture of: the parent of the window's active view (the view
// that had the focus last, else its first view); null when the window has no view.
QWidget* ActiveViewArea(QWidget* window);

// The area the main window's print commands take a picture of: the whole client area of the
// active quote window (else the newest), every pane as it shows; null without a quote window.
QWidget* QuoteWindowArea(QMdiArea* mdi);

// Print setup: refused with the application's text 0 while a print is under way; otherwise
// the page setup of the application's printer.
void OnFilePrintSetup(TesselApp& app, QWidget* owner);

} // namespace tessel
