/*
 * Keeps the technical-analysis windows in fixed slots and opens, reloads, finds and closes them.
 * Open picks the slot and decides between raising the existing window and building one; make
 * publishes the layout path and calls the plugged-in factory. While it builds, the factory reads
 * currentIndex_, layoutPath_ and the application's pending symbol, so these are set before the
 * call. Slots hold guarded pointers, which turn null when a window is deleted elsewhere.
 */
#include "tessel/shell/tech_frames.h"

#include "tessel/shell/tessel_app.h"

#include <QApplication>
#include <QFileInfo>

namespace tessel {

namespace {

// A window that was closed waits for its deferred deletion hidden: it counts as gone.
bool isOpen(const QWidget* frame)
{
    return frame && !frame->isHidden();
}

} // namespace

bool TechFrames::Open(int index)
{
    // Reload is always about slot 0: Open(-1) replaces window 1, while Open(0) just brings it
    // forward if it is open.
    const bool reload = index == -1;
    if (reload)
        index = 0;
    currentIndex_ = index;
    if (index < 0 || index >= kSlots)
        return false;
    std::unique_ptr<TechTemplate>& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot) {
        if (!createFrame)
            return false;
        slot = std::make_unique<TechTemplate>();
        slot->index = index;
    }
    QWidget* frame = isOpen(slot->frame) ? slot->frame.data() : nullptr;
    if (frame && !reload) {
        frame->raise();
        frame->activateWindow();
        QApplication::alert(frame, 1);
        return true;
    }
    // Reached with an open window only on a reload; otherwise the slot is empty or its window
    // hidden.
    if (frame) {
        // The window saves its layout as it closes; the new one reads it back.
        frame->close();
        // The closed window may still await deletion, so the slot lets go of it before the new one
        // is built.
        slot->frame = nullptr;
    }
    frame = make(index);
    if (frame && reload) {
        frame->raise();
        frame->activateWindow();
    }
    return frame != nullptr;
}

bool TechFrames::OpenOn(std::int64_t symbol)
{
    if (!symbol)
        return false;
    // Set only around this one call: left in place, it would also steer windows opened later.
    app_.pendingTechSymbol = symbol;
    const bool opened = Open(-1);
    app_.pendingTechSymbol = 0;
    return opened;
}

QWidget* TechFrames::make(int index)
{
    // Needs the slot that Open has created. The slot learns of the window only when the factory
    // returns, so Find gives -1 for it during its construction.
    layoutPath_ = GetTechSegPath(index, true);
    QWidget* frame = createFrame(app_, index);
    slots_[static_cast<std::size_t>(index)]->frame = frame;
    return frame;
}

int TechFrames::Find(const QWidget* frame) const
{
    if (!frame)
        return -1;
    // Matches hidden windows too, unlike GetTemplateFrame, so a window that is closing still finds
    // its index.
    for (int i = 0; i < kSlots; ++i)
        if (slots_[static_cast<std::size_t>(i)] && slots_[static_cast<std::size_t>(i)]->frame == frame)
            return i;
    return -1;
}

QWidget* TechFrames::GetTemplateFrame(int index) const
{
    const TechTemplate* t = slot(index);
    return t && isOpen(t->frame) ? t->frame.data() : nullptr;
}

const TechTemplate* TechFrames::slot(int index) const
{
    return index >= 0 && index < kSlots ? slots_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TechFrames::CloseAll()
{
    // close() lets each window run its close handling; the delete then takes effect at once,
    // without waiting for the event loop.
    for (std::unique_ptr<TechTemplate>& slot : slots_) {
        if (slot && slot->frame) {
            QWidget* frame = slot->frame;
            frame->close();
            delete frame;
        }
        slot.reset();
    }
}

QString TechFrames::GetTechSegPath(int index, bool probe) const
{
    if (index == -1)
        return QString::fromStdString(app_.settings().layoutFile);
    // For index 2 with probe the result is TechSeg[2].dat if that file exists, else TechSeg.dat;
    // without probe it is TechSeg[2].dat either way.
    const QString folder = QString::fromStdString(app_.paths().dataRoot) + QStringLiteral("Quote/Config/");
    const QString numbered = folder + QStringLiteral("TechSeg[%1].dat").arg(index);
    if (probe && !QFileInfo::exists(numbered))
        return folder + QStringLiteral("TechSeg.dat");
    return numbered;
}

} // namespace tessel
