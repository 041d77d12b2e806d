#pragma once
// CChildFrame: an MDI quote window. It is cut into the nested splitter panes of the current
// screen-layout file, each pane holding the view of its view type; it keeps the panes' shares
// of the window while it is resized, saves the layout and the shares when it closes, and fits
// its rows and columns to the set and unset panes when the layout editor changes the screen
// (bus type 22). In dedicated-order mode it shows one dedicated view instead of a layout.
//
// Its close box does nothing: a quote window closes only through ID_FILE_CLOSE of the main
// frame, which also gives the main frame back the menu the active quote window holds.

#include "tessel/frame/msg_wnd.h"
#include "tessel/shell/layout/seg_layout.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>

#include <array>

class QMainWindow;

namespace tessel {

class TesselApp;

constexpr platform::UINT WM_SEGPROPORTION = 0x4F0;   // WM_USER + 240

class CChildFrame : public QMdiSubWindow {
public:
    // `context` carries what the views need (the trading control, the default view); the
    // frame's layout becomes the application's current one.
    CChildFrame(TesselApp& app, const ViewContext& context, QMainWindow* mainFrame);
    ~CChildFrame() override;

    // Builds the panes; false when the layout's windows could not be built (the caller drops
    // the frame).
    bool OnCreateClient();
    // ID_FILE_CLOSE: gives the main frame its menu back and closes the window.
    void OnFileClose();
    // Fits the rows and columns below segment `a` to the set and unset panes.
    void Relayout(std::int32_t a);
    // The view that gets the main frame's view commands: the pane view that last had the
    // focus in this window (a click on a chart gives it), else the window's first view.
    SegView* activeView() const;
    // Offers a main-frame command to the active view; true when the view handled it.
    bool OnCmdMsg(int id);

    SegLayout& layout() { return layout_; }
    const QString& layoutPath() const { return layoutPath_; }
    platform::HWND busWindow() const { return wnd_.handle(); }
    QWidget* client() const { return client_; }
    bool orderMode() const { return orderMode_ != 0; }
    bool layoutLoaded() const { return loaded_; }
    bool holdsMenu() const { return menu_ != nullptr; }
    std::array<bool, 3> bandFlags() const { return bands_; }
    bool allUnset() const { return allUnset_; }
    platform::LRESULT sendMessage(platform::UINT msg, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0)
    {
        return wnd_.sendMessage(msg, wParam, lParam);
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnMDIActivate();
    void DestroyWindow();
    void fitBandRows(std::int32_t band);
    bool paneUnset(std::int32_t id) const;

    TesselApp& app_;
    ViewContext context_;
    QPointer<QMainWindow> mainFrame_;
    SegLayout layout_;
    QString layoutPath_;
    QRect work_;
    std::array<bool, 3> bands_{};
    bool allUnset_ = false;
    std::uint8_t orderMode_ = 0;
    bool loaded_ = false;
    bool closing_ = false;
    bool destroyed_ = false;
    QPointer<QWidget> menu_;
    QWidget* client_ = nullptr;
    QPointer<QWidget> single_;   // the one view of order mode or of a frame without a layout
    MsgWnd wnd_;
};

} // namespace tessel
