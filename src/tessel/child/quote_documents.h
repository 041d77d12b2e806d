#pragma once
// The quote-window document of the main frame: opens quote windows (ID_FILE_NEW), closes the
// active one (ID_FILE_CLOSE), and runs the frame's layout commands: the layout editor,
// switching between the user layouts 1 to 4, restoring a layout from its default copy,
// fitting the panes, and reopening the quote window in order mode. Every other command goes first to the
// active quote window's active view (the page menu's paging, for one).

#include "platform/wnd.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;

namespace tessel {

class CChildFrame;
class CMainFrame;
class DlgPlvWait;
class TesselApp;

// What the quote windows need of the main frame.
struct DocumentHost {
    QMainWindow* window = nullptr;
    QMdiArea* mdi = nullptr;
    platform::HWND busWindow = nullptr;
    // Runs a command of the main frame (ID_FILE_CLOSE and ID_FILE_NEW come back here).
    std::function<void(int)> command;
    // The trading control as the panes see it.
    std::function<ViewContext()> viewContext;
    // The watch-list group shown (-1: none), kept with the layout switched to.
    std::function<std::int32_t()> userComIndex;
};

// The main frame's controls as the panes and the frame's tool windows see them: the trading
// control and its order object, the data-centre window and the application's SymbolAux.
ViewContext FrameViewContext(CMainFrame& frame);

// A new quote document is titled so.
inline QString quoteDocumentTitle() { return QStringLiteral("Morvanta"); }

class QuoteDocuments : public QObject {
public:
    // Adds the layout and page menus to the host window.
    QuoteDocuments(TesselApp& app, DocumentHost host);
    // Serves the main frame's document commands through the feature it plugs into the frame;
    // owned by the frame.
    static QuoteDocuments* attach(TesselApp& app, CMainFrame& frame);

    const DocumentHost& host() const { return host_; }

    bool OnCommand(int id);
    CChildFrame* OnFileNew();
    void OnFileClose();
    CChildFrame* activeChild() const;
    // A commodity chosen for the whole frame (the symbol search's pick, a quote list's row)
    // names the active quote window, whose panes follow it. The order-mode window keeps its
    // title: its order panes hold commodities of their own and follow no choice made elsewhere,
    // so the name would be of a commodity it does not show.
    void nameActiveWindow(std::int64_t commodity);

    // What the panes of a new quote window are given.
    ViewContext viewContext() const;
    QMenu* layoutMenu() const { return menu_; }
    QMenu* pageMenu() const { return pageMenu_; }
    QAction* action(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void switchLayout(int n);
    void restoreDefault();
    void autoLayout();
    void openOrderMode();
    void updateRadio();
    // The short fade over the frame while a quote window is rebuilt.
    void beginWait();
    void endWait();

    TesselApp& app_;
    DocumentHost host_;
    QMenu* menu_ = nullptr;
    QMenu* pageMenu_ = nullptr;
    QPointer<DlgPlvWait> wait_;
    // Windows opened while the area was hidden (the first one, before the main window shows):
    // maximised once the area is on screen.
    std::vector<QPointer<CChildFrame>> maximiseOnShow_;
};

} // namespace tessel
