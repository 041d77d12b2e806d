#pragma once
// Whether the window thread is answering the trader's own press of a button: a click released on
// a button, or Enter, Return or Space typed into one of the program's windows, together with what
// its handling queued (an order window that clicks its Send button by a queued call). A
// confirmation opened meanwhile answers the trader's own Confirm; one opened by anything else (a
// spreadsheet row, a script, a timer, a double click on a price) comes up under whatever the
// trader is doing, and the form then holds its confirm button for longer.
//
// The gesture ends with a posted event of the lowest priority: Qt delivers posted events by
// priority, so everything the gesture's handling posted at the normal priority is delivered
// before it ends; a nested event loop inside the handling ends it early, which only errs on the
// side of the longer hold.

#include <QObject>

namespace ordaxis {

class TraderGesture : public QObject {
public:
    // Starts watching the application's input (once; later calls do nothing; nothing without an
    // application).
    static void watch();
    // Whether a gesture is being answered now.
    static bool underway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    TraderGesture() = default;
    static TraderGesture* instance_;
    int open_ = 0;   // gestures begun and not yet ended
};

} // namespace ordaxis
