#pragma once
// The main frame as its features see it: the application, the controls' drivers, the frame's
// bus window, the frame as parent, the quote login and its user, the views' context, the skin,
// the toolbar buttons, its texts and menus, the main window's going and coming back, the tray
// icon's balloon, the places of the features' bars, its commands and its toolbar buttons'
// drop-down menus. It is the frame's
// friend and the only way a feature reaches the frame.

#include "tessel/frame/feature.h"

namespace tessel {

class CMainFrame;

class FrameFeatureHost final : public FeatureHost {
public:
    explicit FrameFeatureHost(CMainFrame& frame) : frame_(frame) {}

    TesselApp& app() override;
    quonda::CDQuonda* quote() override;
    ordaxis::CDOrdaxis* order() override;
    platform::DispatchDriver& orderObject() override;
    void sendBus(platform::BusEvent& event, bool toFrame = true) override;
    QWidget* parentWidget() override;
    int messageBox(std::u16string_view text, unsigned type, std::u16string_view caption = {}) override;
    bool quoteLoggedIn() override;
    std::u16string quoteUser() override;
    ViewContext viewContext() override;
    int skin() override;
    void swapButtonCommand(int from, int to) override;
    QString text(TextFrom from, int number) override;
    QMenu* menu(MenuPlace place) override;
    void showMainWindow(bool show) override;
    bool trayAvailable() override;
    void showTrayBalloon(const QString& title, const QString& text) override;
    void placeDock(QDockWidget* dock, DockPlace place, QDockWidget* below = nullptr) override;
    void command(int id) override;
    void dropMenu(int id, QMenu* menu) override;

private:
    CMainFrame& frame_;
};

} // namespace tessel
