#pragma once
// The technical-analysis windows: up to five top-level chart windows, numbered 1 to 5, each in
// a slot of its own. A slot's template is made the first time its window is asked for and
// lives until the program ends; the window itself is made by the factory the window library
// plugs in, and is found again through the slot while it is open.
//
// Each window keeps its own screen layout: "Quote/Config/TechSeg[n].dat" below the data root
// (n = 0 to 4), read from "Quote/Config/TechSeg.dat" until the numbered file exists.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessel {

class TesselApp;

// One slot: the index of its window and the window while it is open.
struct TechTemplate {
    int index = 0;
    QPointer<QWidget> frame;
};

class TechFrames {
public:
    static constexpr int kSlots = 5;
    // Makes and shows window `index` (0 to 4); null when it cannot be made. It reads
    // currentIndex() and layoutPath() while it is built.
    using Factory = std::function<QWidget*(TesselApp&, int index)>;

    explicit TechFrames(TesselApp& app) : app_(app) {}

    Factory createFrame;

    // Opens window index + 1, or brings the open one forward and flashes it. Index -1 means
    // window 1 reloaded: an open window 1 is closed (saving its layout) and made again, so
    // that its views take the application's pending commodity. False for an index outside
    // 0 to 4 or a window that cannot be made.
    bool Open(int index);
    // Window 1 reopened on a chosen commodity: its views take it while they are built (a zero
    // handle opens nothing).
    bool OpenOn(std::int64_t symbol);
    // The slot of the window, or -1 (a window that is not a technical-analysis window).
    int Find(const QWidget* frame) const;
    // The open window of a slot, or null.
    QWidget* GetTemplateFrame(int index) const;
    // The slot's template, or null before its window was first asked for.
    const TechTemplate* slot(int index) const;
    // Closes every open window and frees the templates (the main frame's destruction).
    void CloseAll();

    // Layout file of window `index`: the quote windows' layout for -1, else the numbered file;
    // with `probe`, "TechSeg.dat" while the numbered file does not exist.
    QString GetTechSegPath(int index, bool probe) const;

    // Set before a window is made, read while it is built.
    int currentIndex() const { return currentIndex_; }
    const QString& layoutPath() const { return layoutPath_; }

private:
    QWidget* make(int index);

    TesselApp& app_;
    std::array<std::unique_ptr<TechTemplate>, kSlots> slots_;
    int currentIndex_ = -1;
    QString layoutPath_;
};

} // namespace tessel
