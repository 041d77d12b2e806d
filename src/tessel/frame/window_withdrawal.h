#pragma once
// Hides the main window without minimising it first and brings it back as it was. A desktop that
// iconifies a window it is asked to map minimised keeps it unmapped when nothing on it can restore
// an icon, and one that withdraws it drops its maximised state: the state is kept here, not asked
// of the desktop on the way back. So are the docks: the desktop shows the window again at its
// normal size and maximises it only then, and docks squeezed into the smaller window would grow
// back by the layout's own rule (the Catalog bar above the List bar lost to it what the squeeze
// took); they are laid out again as they stood once the window is back at its former size.
#include <QByteArray>
#include <QObject>
#include <QSize>

class QMainWindow;

namespace tessel {

class WindowWithdrawal : public QObject {
public:
    explicit WindowWithdrawal(QMainWindow& window);
    void hide();
    // Shown as it was before it went: a maximised window comes back maximised, never mapped iconic.
    void restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Laid out after the layout took the new size, so the docks are sized in the window as large
    // as when they were saved; once, and not while hidden.
    void restoreBarsAtFormerSize();

    QMainWindow& window_;
    Qt::WindowStates state_ = Qt::WindowNoState;   // maximised or full screen, for the way back
    QByteArray bars_;
    QSize size_;
};

}   // namespace tessel
